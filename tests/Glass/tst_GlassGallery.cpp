#include "GlassBackdrop.h"
#include "KeloSystem.h"
#include "RenderMode.h"
#include "TestHome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Screenshots of the gallery in every theme and both render modes, probed where the glass is.
class TestGlassGallery : public QObject
{
    Q_OBJECT

    TestHome home;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *gallery = nullptr;

    QImage grab()
    {
        gallery->update();
        window->update();
        return window->grabWindow();
    }
    QQuickItem *item(const char *name) { return gallery->findChild<QQuickItem *>(QLatin1String(name)); }
    QPoint centreOf(const char *name)
    {
        QQuickItem *i = item(name);
        return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
    }

private Q_SLOTS:
    void initTestCase()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(KELO_GALLERY)));
        QObject *root = component.create();
        QVERIFY2(root, qPrintable(component.errorString()));
        gallery = qobject_cast<QQuickItem *>(root);
        window = std::make_unique<QQuickWindow>();
        window->resize(int(gallery->width()), int(gallery->height()));
        gallery->setParentItem(window->contentItem());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void surfacesAreDrawn_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("reduced");
        for (bool reduced : {false, true}) {
            for (GlassTheme::Value t : GlassTheme::allCases())
                QTest::addRow("%s %s", qPrintable(GlassTheme::rawValue(t)), reduced ? "reduced" : "full")
                    << int(t) << reduced;
        }
    }
    void surfacesAreDrawn()
    {
        QFETCH(int, theme);
        QFETCH(bool, reduced);
        KeloSystem::shared().setTheme(GlassTheme::Value(theme));
        RenderMode::shared()->setReduced(reduced);
        const QImage shot = grab();
        if (qEnvironmentVariableIsSet("KELO_SAVE_SHOTS"))
            shot.save(QStringLiteral("%1/gallery-%2-%3.png")
                          .arg(qEnvironmentVariable("KELO_SAVE_SHOTS"), GlassTheme::rawValue(GlassTheme::Value(theme)),
                               reduced ? QStringLiteral("reduced") : QStringLiteral("full")));
        for (const char *name : {"window", "panel", "panel2", "dock", "blur"}) {
            const QColor c = shot.pixelColor(item(name)->mapToScene(QPointF(item(name)->width() - 8, 8)).toPoint());
            QVERIFY2(c.alpha() == 255, name);
            QVERIFY2(c.lightness() > 8, name); // not opaque black
        }
    }

private:
};

QTEST_MAIN(TestGlassGallery)
#include "tst_GlassGallery.moc"
