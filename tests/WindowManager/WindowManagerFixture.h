#pragma once

#include "KeloSystem.h"
#include "SettingsStore.h"
#include "TestHome.h"
#include "WindowList.h"
#include "WindowManager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// A window manager on its own state hub and settings file, in a temporary home, with a model tester
// that fails the test on any inconsistent row signal, and spies that catch a reset or a move (either
// would recreate every window's view).
struct WindowManagerFixture
{
    TestHome home;
    SettingsStore store { home.configHome() + QStringLiteral("/keloos/defaults.json") };
    KeloSystem system { store, nullptr };
    WindowManager wm { system };
    QAbstractItemModelTester tester { wm.windows(), QAbstractItemModelTester::FailureReportingMode::QtTest };
    QSignalSpy resets { wm.windows(), &QAbstractItemModel::modelReset };
    QSignalSpy moves { wm.windows(), &QAbstractItemModel::rowsMoved };
    QSignalSpy layouts { wm.windows(), &QAbstractItemModel::layoutChanged };

    bool rowsStayed() const { return resets.isEmpty() && moves.isEmpty() && layouts.isEmpty(); }

    const WinState &at(qsizetype i) const { return wm.windowStates().at(i); }
    WinState of(const QUuid &id) const { return wm.windowStates().at(*wm.index(id)); }
};

// Records the manager's transaction at the moment each published change arrives, which is what a
// view's Behavior sees.
class TransactionRecorder
{
public:
    explicit TransactionRecorder(WindowManager &wm)
        : m_wm(wm)
    {
        WindowList *list = wm.windows();
        auto note = [this](const char *what) { m_seen.append({ QString::fromLatin1(what), m_wm.transaction() }); };
        QObject::connect(list, &QAbstractItemModel::rowsInserted, &m_context, [note] { note("insert"); });
        QObject::connect(list, &QAbstractItemModel::rowsRemoved, &m_context, [note] { note("remove"); });
        QObject::connect(list, &QAbstractItemModel::dataChanged, &m_context, [note] { note("change"); });
        QObject::connect(&wm, &WindowManager::focusedIDChanged, &m_context, [note] { note("focus"); });
        QObject::connect(&wm, &WindowManager::snapPreviewChanged, &m_context, [note] { note("preview"); });
    }

    struct Seen
    {
        QString what;
        Transaction transaction;
    };
    const QList<Seen> &seen() const { return m_seen; }
    void clear() { m_seen.clear(); }

    // Whether every change seen so far carried t (and at least one was seen).
    bool allCarried(const Transaction &t) const
    {
        if (m_seen.isEmpty())
            return false;
        for (const Seen &s : m_seen) {
            if (!(s.transaction == t))
                return false;
        }
        return true;
    }

    // The transactions seen for one kind of change, in order.
    QList<Transaction> of(const QString &what) const
    {
        QList<Transaction> out;
        for (const Seen &s : m_seen) {
            if (s.what == what)
                out.append(s.transaction);
        }
        return out;
    }

private:
    WindowManager &m_wm;
    QObject m_context;
    QList<Seen> m_seen;
};

namespace QTest {
template <> inline char *toString(const Transaction &t)
{
    return qstrdup(QStringLiteral("Transaction(%1, %2, %3, %4)")
                       .arg(int(t.kind))
                       .arg(t.response)
                       .arg(t.damping)
                       .arg(t.duration)
                       .toUtf8()
                       .constData());
}
} // namespace QTest
