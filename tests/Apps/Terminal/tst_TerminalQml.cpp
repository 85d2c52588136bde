/*
 * Creates a terminal session from QML text, as the window does, and checks that its start folder,
 * line count, line kinds and role names arrive on both sides.
 */
#include "QmlHarness.h"
#include "TerminalSession.h"
#include "TestHome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <memory>

// The window creates its session in QML with the window's payload as start folder.
class TerminalQmlTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createdFromQml()
    {
        // Made before the engine and the session, so that it is also destroyed after them.
        TestHome home;
        QmlHarness::Engine engine;
        QString error;
        std::unique_ptr<QObject> object(QmlHarness::create(engine,
            "import QtQml\n"
            "import Kelo.Apps.Terminal\n"
            "TerminalSession {\n"
            "    startDirectory: \"file:///tmp\"\n"
            "    property int infoKind: TerminalSession.Info\n"
            "    property int banner: lines.count\n"
            "}\n",
            QUrl(), {}, &error));
        QVERIFY2(object, qPrintable(error));
        auto *session = qobject_cast<TerminalSession *>(object.get());
        QVERIFY(session);
        // The file URL has become a plain local path.
        QCOMPARE(session->cwd(), QStringLiteral("/tmp"));
        // Read through a QML binding, so lines.count must be usable from QML.
        QCOMPARE(object->property("banner").toInt(), 2);
        QCOMPARE(object->property("infoKind").toInt(), int(TerminalText::Info));
        QCOMPARE(session->lines()->roleNames().value(TranscriptModel::KindRole), QByteArray("kind"));
    }
};

QTEST_GUILESS_MAIN(TerminalQmlTest)
#include "tst_TerminalQml.moc"
