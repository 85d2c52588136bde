#pragma once

#include "KeloSystem.h"
#include "QmlHarness.h"
#include "TestHome.h"
#include "WindowList.h"
#include "WindowManager.h"

#include <QAbstractItemModel>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <memory>

// The real desktop root at 1440 × 900 on the shared state hub and window manager, in a temporary
// home, with the lookups its tests share.
class DesktopHarness
{
public:
    // Loads the root view; check ready() before use.
    DesktopHarness()
    {
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1440, 900);
        // The surfaces no first frame shows come after it: the tests open them at once.
        if (view->load(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Desktop/DesktopView.qml"))).isEmpty()
            && view->showExposed()
            && QTest::qWaitFor([this] { return view->rootObject()->property("surfacesReady").toBool(); }, 10000))
            root = view->rootObject();
    }

    bool ready() const { return root != nullptr; }
    QString errors() const { return view->errors().isEmpty() ? QString() : view->errors().first().toString(); }

    static QQuickItem *findNamed(QQuickItem *in, const QString &name) { return QmlHarness::findNamed(in, name); }
    QQuickItem *named(const QString &name) const { return findNamed(root, name); }

    QQuickItem *windowLayer() const { return root->property("windowLayer").value<QQuickItem *>(); }
    QQuickItem *chromeFor(const QUuid &id) const
    {
        auto *host = windowLayer()->property("windowsHost").value<QQuickItem *>();
        const QString text = id.toString(QUuid::WithoutBraces);
        for (QQuickItem *c : host->childItems()) {
            if (c->property("windowId").toString() == text)
                return c;
        }
        return nullptr;
    }
    // The app view inside a window's chrome.
    static QQuickItem *appViewOf(QQuickItem *chrome)
    {
        auto *content = chrome->property("content").value<QQuickItem *>();
        return content ? content->property("item").value<QQuickItem *>() : nullptr;
    }

    // Opens a window at a known frame and waits until it has grown in: a window is hit-tested at the
    // scale it is drawn at. Null when it never appeared.
    QQuickItem *openAt(KeloAppKind::Value kind, const QRectF &frame, QUuid *id, const QUrl &payload = {})
    {
        WindowManager &wm = WindowManager::shared();
        *id = wm.open(kind, payload, true);
        wm.setFrame(*id, frame);
        if (!QTest::qWaitFor([&] { return chromeFor(*id) != nullptr; }))
            return nullptr;
        QQuickItem *chrome = chromeFor(*id);
        QQuickItem *appear = findNamed(chrome, QStringLiteral("appear"));
        if (!appear || !QTest::qWaitFor([&] { return appear->scale() == 1.0; }))
            return nullptr;
        return chrome;
    }

    // Waits until every window has grown in.
    bool windowsSettled() const
    {
        auto *host = windowLayer()->property("windowsHost").value<QQuickItem *>();
        for (QQuickItem *c : host->childItems()) {
            QQuickItem *appear = findNamed(c, QStringLiteral("appear"));
            if (appear && !QTest::qWaitFor([&] { return appear->scale() == 1.0; }))
                return false;
        }
        return true;
    }

    // Closes every window and overlay and waits until the windows' views have left.
    bool closeEverything() const
    {
        WindowManager::shared().closeAll();
        KeloSystem::shared().closeOverlays();
        auto *rows = windowLayer()->property("rows").value<QAbstractItemModel *>();
        return QTest::qWaitFor([rows] { return rows->rowCount() == 0; }, 3000);
    }

    // Before the view: the shared objects read their settings from it.
    std::unique_ptr<TestHome> home = std::make_unique<TestHome>();
    std::unique_ptr<QmlHarness::View> view = std::make_unique<QmlHarness::View>();
    QQuickItem *root = nullptr;
};
