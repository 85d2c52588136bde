#include "AppCatalog.h"
#include "HardwareControls.h"
#include "HardwareInfo.h"
#include "KeloSystem.h"
#include "MediaMonitor.h"
#include "QmlHarness.h"
#include "Scheduler.h"
#include "SystemMonitor.h"
#include "TestHome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// The views read the catalogue and the host facts as QML singletons; this guards their registration
// and the value type of the apps.
class TestHostModelsQml : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void singletonsReadFromQml();
    void everySharedModelIsOneInstance();
};

// A singleton type that QML can build by itself (a public default constructor) would give the views a
// second, idle instance; each must be the one C++ uses.
void TestHostModelsQml::everySharedModelIsOneInstance()
{
    TestHome home;
    ScopedManualClock clock;
    QmlHarness::Engine engine;
    QString error;
    std::unique_ptr<QObject> object(QmlHarness::create(engine, R"(
        import QtQml
        import Kelo.Core
        QtObject {
            property QtObject system: KeloSystem
            property QtObject monitor: SystemMonitor
            property QtObject hardware: HardwareControls
            property QtObject media: MediaMonitor
        })",
        QUrl(QStringLiteral("singletons.qml")), {}, &error));
    QVERIFY2(object, qPrintable(error));
    QCOMPARE(object->property("system").value<QObject *>(), &KeloSystem::shared());
    QCOMPARE(object->property("monitor").value<QObject *>(), &SystemMonitor::shared());
    QCOMPARE(object->property("hardware").value<QObject *>(), &HardwareControls::shared());
    QCOMPARE(object->property("media").value<QObject *>(), &MediaMonitor::shared());
}

void TestHostModelsQml::singletonsReadFromQml()
{
    TestHome home;
    ScopedManualClock clock;
    home.write(QStringLiteral(".local/share/applications/kelo-probe.desktop"),
        "[Desktop Entry]\nType=Application\nName=Kelo Probe\nExec=/nonexistent/kelo-probe\n");
    QmlHarness::Engine engine;
    QString error;
    std::unique_ptr<QObject> object(QmlHarness::create(engine, R"(
        import QtQml
        import Kelo.Core
        QtObject {
            property string cores: HardwareInfo.cores
            property string disk: HardwareInfo.disk
            property int count: AppCatalog.apps.length
            property QtObject catalog: AppCatalog
            property QtObject facts: HardwareInfo
            property string probe: {
                const apps = AppCatalog.apps
                for (let i = 0; i < apps.length; ++i)
                    if (apps[i].desktopId === "kelo-probe")
                        return apps[i].name + "|" + AppCatalog.iconSource(apps[i].desktopId)
                return ""
            }
        })",
        QUrl(QStringLiteral("inline.qml")), {}, &error));
    QVERIFY2(object, qPrintable(error));
    // The facts are read on a worker and published; the bindings follow the published ones.
    HardwareInfo::shared().waitForFacts();
    QCOMPARE(object->property("cores").toString(), HardwareInfo::read().cores);
    QCOMPARE(object->property("disk").toString(), HardwareInfo::shared().disk());
    // One instance each, the same as C++ uses.
    QCOMPARE(object->property("catalog").value<QObject *>(), &AppCatalog::shared());
    QCOMPARE(object->property("facts").value<QObject *>(), &HardwareInfo::shared());
    QCOMPARE(object->property("count").toInt(), 0); // nothing before the scan ends
    AppCatalog::shared().scan();
    QTRY_VERIFY_WITH_TIMEOUT(!AppCatalog::shared().isScanning(), 10000);
    QCOMPARE(object->property("probe").toString(), QStringLiteral("Kelo Probe|image://appicon/kelo-probe"));
}

QTEST_MAIN(TestHostModelsQml)
#include "tst_HostModelsQml.moc"
