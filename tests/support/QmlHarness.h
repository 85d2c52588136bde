#pragma once

#include <QByteArray>
#include <QPoint>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QString>
#include <QStringView>
#include <QTest>
#include <QUrl>
#include <QVariantMap>
#include <memory>

// What a test that loads the app's QML needs, and every room wrote for itself: an engine that finds
// the app's static QML modules, a component made from a file or inline text with initial
// properties, lookups in the visual tree, a click at an item's centre and a wait for a frame.
namespace QmlHarness {

// Where the app's static QML modules are; the program imports from the same place.
inline QString importPath()
{
    return QStringLiteral("qrc:/qt/qml");
}

// An engine, and a view, that import the app's modules.
class Engine : public QQmlEngine
{
public:
    Engine() { addImportPath(importPath()); }
};

class View : public QQuickView
{
public:
    View() { engine()->addImportPath(importPath()); }

    // Loads the file with the given initial properties; the first error, or empty when it loaded.
    QString load(const QUrl &url, const QVariantMap &initial = {})
    {
        if (!initial.isEmpty())
            setInitialProperties(initial);
        setSource(url);
        if (status() == QQuickView::Ready)
            return {};
        return errors().isEmpty() ? QStringLiteral("%1 did not load").arg(url.toString()) : errors().first().toString();
    }
    // Shows the view and waits until the platform has exposed it.
    bool showExposed()
    {
        show();
        return QTest::qWaitForWindowExposed(this);
    }
};

// A file of the test's data folder (KELO_TEST_DATA).
inline QUrl dataFile(const QString &name)
{
    return QUrl::fromLocalFile(qEnvironmentVariable("KELO_TEST_DATA") + QLatin1Char('/') + name);
}

// The object the component makes, when it is a T; the component's errors in *error when given.
template <typename T> T *createFrom(QQmlComponent &component, const QVariantMap &initial, QString *error)
{
    QObject *object = component.createWithInitialProperties(initial);
    T *typed = qobject_cast<T *>(object);
    if (!typed)
        delete object;
    if (error)
        *error = component.errorString();
    return typed;
}

// Makes the object of inline QML text, or of a file. Null on failure.
template <typename T = QObject>
T *create(QQmlEngine &engine, const QByteArray &qml, const QUrl &url, const QVariantMap &initial = {},
    QString *error = nullptr)
{
    QQmlComponent component(&engine);
    component.setData(qml, url);
    return createFrom<T>(component, initial, error);
}
template <typename T = QObject>
T *create(QQmlEngine &engine, const QUrl &url, const QVariantMap &initial = {}, QString *error = nullptr)
{
    QQmlComponent component(&engine, url);
    return createFrom<T>(component, initial, error);
}

// Puts an item into a window of its own of the given size, which owns it, and shows it. Null when
// there was no item.
inline std::unique_ptr<QQuickWindow> showInWindow(QQuickItem *item, QSize size)
{
    auto window = std::make_unique<QQuickWindow>();
    window->resize(size);
    if (item) {
        item->setParent(window.get());
        item->setParentItem(window->contentItem());
    }
    window->show();
    return window;
}

// The first item, depth first through the visual children and `in` itself, that matches.
template <typename Matches> QQuickItem *findFirst(QQuickItem *in, const Matches &matches)
{
    if (!in)
        return nullptr;
    if (matches(in))
        return in;
    for (QQuickItem *child : in->childItems()) {
        if (QQuickItem *found = findFirst(child, matches))
            return found;
    }
    return nullptr;
}

// The first item with this objectName.
inline QQuickItem *findNamed(QQuickItem *in, QStringView name)
{
    return findFirst(in, [name](QQuickItem *item) { return item->objectName() == name; });
}
inline QQuickItem *findNamed(QQuickItem *in, const char *name)
{
    return findNamed(in, QString::fromLatin1(name));
}
// The same, among the items that are visible.
inline QQuickItem *findVisibleNamed(QQuickItem *in, QStringView name)
{
    return findFirst(in, [name](QQuickItem *item) { return item->objectName() == name && item->isVisible(); });
}
// The first item whose type inherits the named class (a QML or C++ class name).
inline QQuickItem *findType(QQuickItem *in, const char *className)
{
    return findFirst(in, [className](QQuickItem *item) { return item->inherits(className); });
}

// Every item with this objectName, `in` and those below it, in tree order.
inline QList<QQuickItem *> allNamed(QQuickItem *in, QStringView name)
{
    QList<QQuickItem *> out;
    if (!in)
        return out;
    if (in->objectName() == name)
        out << in;
    for (QQuickItem *child : in->childItems())
        out << allNamed(child, name);
    return out;
}

// An item's centre in its window.
inline QPointF centreF(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}
inline QPoint centre(const QQuickItem *item)
{
    return centreF(item).toPoint();
}

// A click, a press and a release at an item's centre, sent to its window.
inline void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(item->window(), button, modifiers, centre(item));
}
inline void press(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(item->window(), button, modifiers, centre(item));
}
inline void release(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseRelease(item->window(), button, modifiers, centre(item));
}

// Asks the window for a frame and waits until one has been drawn.
inline bool waitForFrame(QQuickWindow *window, int timeout = 5000)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.wait(timeout) || !swapped.isEmpty();
}

} // namespace QmlHarness
