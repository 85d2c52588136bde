#pragma once

#include "KeloSystem.h"
#include "QmlHarness.h"
#include "TestHome.h"
#include "WindowManager.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <memory>

// A scene from this folder's data holding the window layer, shown in a view of its own on the
// shared window manager at 1440 × 900 in a temporary home, with the lookups its tests share. The
// scene's root exposes the layer as `windowLayer`.
class WindowLayerScene : public QObject
{
protected:
    std::unique_ptr<TestHome> home;
    std::unique_ptr<QmlHarness::View> view;
    QQuickItem *root = nullptr;

    WindowManager &wm() { return WindowManager::shared(); }
    QQuickItem *layer() const { return root->property("windowLayer").value<QQuickItem *>(); }

    // Fails the running test when the scene does not load or show.
    void showScene(const QString &file)
    {
        home = std::make_unique<TestHome>();
        wm().setDesktopSize(QSizeF(1440, 900));
        view = std::make_unique<QmlHarness::View>();
        const QString error = view->load(QmlHarness::dataFile(file));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(view->showExposed());
        root = view->rootObject();
    }
    void hideScene()
    {
        view.reset();
        home.reset();
    }

    // Closes every window and waits until the layer's views have left.
    void closeAllWindows()
    {
        wm().closeAll();
        auto *rows = layer()->property("rows").value<QAbstractItemModel *>();
        QTRY_COMPARE_WITH_TIMEOUT(rows->rowCount(), 0, 3000);
    }

    static QQuickItem *findNamed(QQuickItem *in, const QString &name) { return QmlHarness::findNamed(in, name); }

    QQuickItem *chromeFor(const QUuid &id) const
    {
        auto *host = layer()->property("windowsHost").value<QQuickItem *>();
        const QString text = id.toString(QUuid::WithoutBraces);
        for (QQuickItem *c : host->childItems())
            if (c->property("windowId").toString() == text)
                return c;
        return nullptr;
    }

    // Opens a window at a known frame and waits until it has grown in: a window is hit-tested and
    // drawn at the scale it has.
    QQuickItem *openAt(KeloAppKind::Value kind, const QRectF &frame, QUuid *id, const QUrl &payload = {})
    {
        *id = wm().open(kind, payload, true);
        wm().setFrame(*id, frame);
        QQuickItem *chrome = nullptr;
        [&] { QTRY_VERIFY((chrome = chromeFor(*id)) != nullptr); }();
        QQuickItem *appear = chrome ? findNamed(chrome, QStringLiteral("appear")) : nullptr;
        if (appear)
            [&] { QTRY_COMPARE(appear->scale(), 1.0); }();
        return chrome;
    }
};
