// Usage: bench_browser [rounds]. Run with QT_QPA_PLATFORM=offscreen and
// QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" when there is no display.
#include "BrowserModel.h"
#include "BrowserTab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <algorithm>
#include <cstdio>

namespace {

// Times the loading of small local pages by two routes: an address typed into the browser window,
// and the url property set on a bare WebEngineView. main writes the pages to a temporary folder,
// then drives two scenes in turn on one shared QML engine. The window gets synthetic mouse and key
// events at the item findNamed locates, and its model tells when the page is there; the bare view
// is driven and read through its properties. A timeout on either side ends the run with exit code
// 1 before a ratio is printed.
QQuickItem *findNamed(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        // A hidden item with the right name is passed over, but the search still goes on among its
        // children.
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

struct Scene
{
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    QQuickItem *root = nullptr;
    bool make(QQmlEngine &engine, const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        root = qobject_cast<QQuickItem *>(component.create());
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        window->resize(1000, 700);
        root->setParentItem(window->contentItem());
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // The destructor body runs before the members are destroyed, so root goes while its window
    // still exists. setParentItem sets only the visual parent, so the window would not delete root
    // itself.
    ~Scene() { delete root; }
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    // With an even count this takes the upper of the two middle values: four samples give index 2,
    // five also give index 2.
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Qt WebEngine has to be initialised before the application object is constructed.
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and max raises that to one round, so the medians
    // have a sample.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QTemporaryDir dir;
    // One untimed page per side first, then the timed ones: each side pays its first page (the
    // view's renderer starting, the first layout) before it is measured.
    const auto writePage = [&](const QString &name, const QString &title) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("<html><head><title>%1</title></head><body>%1</body></html>").arg(title).toUtf8());
        return QUrl::fromLocalFile(f.fileName()).toString();
    };
    const QString warmUp = writePage(QStringLiteral("warm-up.html"), QStringLiteral("Warm-up"));
    QList<QString> pages;
    for (int i = 0; i < rounds; ++i)
        pages << writePage(QStringLiteral("page%1.html").arg(i), QStringLiteral("Page %1").arg(i));

    // Declared before both scenes, so it is destroyed after the items it created.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<double> window, bare;

    Scene browser;
    if (!browser.make(engine, "import Kelo.Apps.Browser\nBrowserAppView { width: 1000; height: 700; startUrl: \"\" }"))
        return 1;
    auto *model = browser.root->property("model").value<BrowserModel *>();
    // The address typed into the window's field, then Return until the page has loaded: the time
    // from Return, or -1.
    const auto typed = [&](const QString &page, const QString &title) -> double {
        QQuickItem *field = findNamed(browser.root, QStringLiteral("addressField"));
        QTest::mouseClick(browser.window.get(), Qt::LeftButton, Qt::KeyboardModifiers(),
            field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint());
        // Selects what the field already holds, so that the typed address replaces it.
        QTest::keyClick(browser.window.get(), Qt::Key_A, Qt::ControlModifier);
        for (QChar c : page)
            QTest::keyClick(browser.window.get(), c.toLatin1());
        // Started after the typing, so the synthetic keystrokes stay out of the figure.
        QElapsedTimer t;
        t.start();
        QTest::keyClick(browser.window.get(), Qt::Key_Return);
        // The title is checked too because isLoading can still be false just after Return, with
        // the previous page showing. Each page has its own title, so an old page cannot end the
        // wait.
        if (!QTest::qWaitFor(
                [&] { return !model->selected()->isLoading() && model->selected()->title() == title; }, 30000))
            return -1;
        return t.nsecsElapsed() / 1e6;
    };
    if (typed(warmUp, QStringLiteral("Warm-up")) < 0)
        return 1;
    for (int i = 0; i < rounds; ++i) {
        const double ms = typed(pages.at(i), QStringLiteral("Page %1").arg(i));
        if (ms < 0)
            return 1;
        window << ms;
    }

    Scene plain;
    if (!plain.make(engine, "import QtWebEngine\nWebEngineView { width: 1000; height: 700 }"))
        return 1;
    // The page set as the bare view's url, until it has loaded: the time from the setting, or -1.
    const auto direct = [&](const QString &page, const QString &title) -> double {
        // Unlike in typed, nothing comes before the clock here: setting the url is the whole
        // action.
        QElapsedTimer t;
        t.start();
        plain.root->setProperty("url", QUrl(page));
        if (!QTest::qWaitFor(
                [&] {
                    return !plain.root->property("loading").toBool()
                        && plain.root->property("title").toString() == title;
                },
                30000))
            return -1;
        return t.nsecsElapsed() / 1e6;
    };
    if (direct(warmUp, QStringLiteral("Warm-up")) < 0)
        return 1;
    for (int i = 0; i < rounds; ++i) {
        const double ms = direct(pages.at(i), QStringLiteral("Page %1").arg(i));
        if (ms < 0)
            return 1;
        bare << ms;
    }

    const double w = median(window), b = median(bare);
    std::printf("browser window: address and Return to a loaded local page, median of %d: %.1f ms\n", rounds, w);
    std::printf("bare web view: the same page, median of %d: %.1f ms\n", rounds, b);
    std::printf("ratio window / bare: %.2f\n", b > 0 ? w / b : 0.0);
    return 0;
}
