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
        TestHome home;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQml\n"
                          "import Kelo.Apps.Terminal\n"
                          "TerminalSession {\n"
                          "    startDirectory: \"file:///tmp\"\n"
                          "    property int infoKind: TerminalSession.Info\n"
                          "    property int banner: lines.count\n"
                          "}\n",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *session = qobject_cast<TerminalSession *>(object.get());
        QVERIFY(session);
        QCOMPARE(session->cwd(), QStringLiteral("/tmp"));
        QCOMPARE(object->property("banner").toInt(), 2);
        QCOMPARE(object->property("infoKind").toInt(), int(TerminalText::Info));
        QCOMPARE(session->lines()->roleNames().value(TranscriptModel::KindRole), QByteArray("kind"));
    }
};

QTEST_GUILESS_MAIN(TerminalQmlTest)
#include "tst_TerminalQml.moc"
