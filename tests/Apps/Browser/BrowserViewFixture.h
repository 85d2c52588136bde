#pragma once

#include "BookmarkStore.h"
#include "BrowserModel.h"
#include "BrowserTab.h"
#include "FakeMenuPresenter.h"
#include "QmlHarness.h"
#include "SettingsStore.h"
#include "TestHome.h"

#include <QApplication>
#include <QJsonArray>
#include <QMessageBox>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

// Real browser windows for the view tests: a fresh home, settings and bookmark store per test, and
// windows made from the real QML, driven by real keys and pointer. A window can sit in a frame of a
// larger scene, as it does on the desktop.
class BrowserViewFixture : public QObject
{
protected:
    std::unique_ptr<TestHome> home;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<BookmarkStore> bookmarks;
    std::unique_ptr<FakeMenuPresenter> menus;
    std::unique_ptr<QmlHarness::Engine> engine;
    struct Window
    {
        std::unique_ptr<QQuickWindow> window;
        QQuickItem *view = nullptr;
        QQuickItem *scene = nullptr; // what the window shows: the view itself, or the scene around it
    };
    std::vector<Window> windows;

    static QMessageBox *shownDialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

    QQuickWindow *win(int i = 0) { return windows.at(i).window.get(); }
    QQuickItem *view(int i = 0) { return windows.at(i).view; }
    BrowserModel *model(int i = 0) { return view(i)->property("model").value<BrowserModel *>(); }
    BrowserTab *tab(int i = 0) { return model(i)->selected(); }
    QQuickItem *webView(BrowserTab *t) { return static_cast<QQuickItem *>(t->view()); }
    QList<QQuickItem *> all(const QString &name, int i = 0)
    {
        return QmlHarness::allNamed(win(i)->contentItem(), name);
    }
    QQuickItem *item(const QString &name, int i = 0)
    {
        for (QQuickItem *found : all(name, i))
            if (found->isVisible())
                return found;
        return nullptr;
    }
    QString text(const QString &name, int i = 0)
    {
        QQuickItem *found = item(name, i);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    static QPoint centre(QQuickItem *i) { return QmlHarness::centre(i); }
    static QRectF sceneRect(QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }
    void click(QQuickItem *i, int w = 0, Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(i);
        QTest::mouseClick(win(w), button, Qt::KeyboardModifiers(), centre(i));
    }
    void typeAddress(const QString &address, int w = 0)
    {
        QQuickItem *field = item("addressField", w);
        QVERIFY(field);
        win(w)->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(win(w)));
        click(field, w);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(win(w), Qt::Key_A, Qt::ControlModifier);
        for (QChar c : address)
            QTest::keyClick(win(w), c.toLatin1());
        QTest::keyClick(win(w), Qt::Key_Return);
    }
    // A page takes the pointer only once it has drawn a frame: click the point until it answers.
    bool clickUntil(QPoint point, const std::function<bool()> &answered, int w = 0)
    {
        for (int i = 0; i < 40 && !answered(); ++i) {
            QTest::mouseMove(win(w), point);
            QTest::mouseClick(win(w), Qt::LeftButton, Qt::KeyboardModifiers(), point);
            (void)QTest::qWaitFor(answered, 500);
        }
        return answered();
    }
    bool clickPageUntil(const std::function<bool()> &answered, int w = 0)
    {
        QQuickItem *page = item("pageArea", w);
        return page && clickUntil(centre(page), answered, w);
    }
    // A window of 900 × 640 showing a browser window, filling it or in the given frame of a scene
    // whose other item, named "desktopCover", lies above the frame as the dock does.
    bool open(const QString &startUrl = {}, const QRect &frame = {})
    {
        if (!engine)
            engine = std::make_unique<QmlHarness::Engine>();
        QString browser = QStringLiteral("BrowserAppView { x: %1; y: %2; width: %3; height: %4; startUrl: \"%5\" }")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.isNull() ? 900 : frame.width())
                              .arg(frame.isNull() ? 640 : frame.height())
                              .arg(startUrl);
        const QString qml = frame.isNull()
            ? QStringLiteral("import Kelo.Apps.Browser\n") + browser
            : QStringLiteral("import QtQuick\nimport Kelo.Apps.Browser\nItem { width: 900; height: 640\n"
                             "property Item browser: b\n"
                             "Rectangle { objectName: \"desktopCover\"; z: 100; width: 900; height: 40; "
                             "color: \"gray\" }\n")
                + browser.replace(QStringLiteral("BrowserAppView {"), QStringLiteral("BrowserAppView { id: b;"))
                + QStringLiteral("\n}");
        QString error;
        auto *scene = QmlHarness::create<QQuickItem>(*engine, qml.toUtf8(), QUrl(), {}, &error);
        if (!scene) {
            qWarning() << error;
            return false;
        }
        QQuickItem *item = frame.isNull() ? scene : scene->property("browser").value<QQuickItem *>();
        Window w { std::make_unique<QQuickWindow>(), item, scene };
        w.window->resize(900, 640);
        scene->setParentItem(w.window->contentItem());
        w.window->show();
        windows.push_back(std::move(w));
        return QTest::qWaitForWindowExposed(windows.back().window.get());
    }

    // A fresh home for each test, unless the last one was kept.
    void setUpHome()
    {
        if (!home)
            home = std::make_unique<TestHome>();
        settings = std::make_unique<SettingsStore>(home->configHome() + "/keloos/defaults.json");
        settings->setValue(BookmarkStore::kKey, QJsonArray());
        bookmarks = std::make_unique<BookmarkStore>(*settings);
        BookmarkStore::setInstance(bookmarks.get());
        menus = std::make_unique<FakeMenuPresenter>();
    }
    // Bookmarks as stored before any window reads them.
    void storeBookmarks(const QJsonArray &list)
    {
        settings->setValue(BookmarkStore::kKey, list);
        BookmarkStore::setInstance(nullptr);
        bookmarks = std::make_unique<BookmarkStore>(*settings);
        BookmarkStore::setInstance(bookmarks.get());
    }
    // The web profile and the engine's own folders live as long as the process and stay in the
    // home they were first used in: a test of what reaches the disk keeps that one home.
    void tearDownHome(bool keepHome = false)
    {
        for (Window &w : windows)
            delete w.scene;
        windows.clear();
        BookmarkStore::setInstance(nullptr);
        menus.reset();
        bookmarks.reset();
        settings.reset();
        if (!keepHome)
            home.reset();
    }
};
