#include "MenuAnchors.h"

#include <QSignalSpy>
#include <QTest>

// The menu-title frames that the drop-downs are placed under.
class TestShellLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anchorsApplyOnTheNextTurn()
    {
        MenuAnchors anchors;
        QSignalSpy changed(&anchors, &MenuAnchors::framesChanged);
        anchors.report(QStringLiteral("file"), QRectF(2, 6, 40, 20));
        anchors.report(QStringLiteral("edit"), QRectF(50, 6, 40, 20));
        // Not inside the update that reported them.
        QVERIFY(anchors.frames().isEmpty());
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(anchors.frames().value(QStringLiteral("file")).toRectF(), QRectF(2, 6, 40, 20));
        QCOMPARE(anchors.frames().value(QStringLiteral("edit")).toRectF(), QRectF(50, 6, 40, 20));

        // The same frames reported again change nothing.
        anchors.report(QStringLiteral("file"), QRectF(2, 6, 40, 20));
        QCoreApplication::sendPostedEvents(&anchors, QEvent::MetaCall);
        QCOMPARE(changed.size(), 1);

        // A title that goes away takes its frame with it; a moved one reports its new frame.
        anchors.remove(QStringLiteral("edit"));
        anchors.report(QStringLiteral("file"), QRectF(4, 6, 40, 20));
        QCoreApplication::sendPostedEvents(&anchors, QEvent::MetaCall);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(anchors.frames().keys(), QStringList { QStringLiteral("file") });
        QCOMPARE(anchors.frames().value(QStringLiteral("file")).toRectF(), QRectF(4, 6, 40, 20));
    }
};

QTEST_GUILESS_MAIN(TestShellLayout)
#include "tst_ShellLayout.moc"
