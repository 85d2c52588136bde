#include "KeloSystem.h"
#include "QmlHarness.h"
#include "TestHome.h"

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// The clocks' time in the text face: each digit in a cell as wide as the face's widest digit.
class TestClockDigits : public QObject
{
    Q_OBJECT
    TestHome m_home;
    QmlHarness::Engine m_engine;

    QQuickWindow m_window;

    QQuickItem *make(int pixelSize, const QString &weight)
    {
        QString error;
        auto *item = QmlHarness::create<QQuickItem>(m_engine,
            QStringLiteral("import QtQuick\nimport Kelo.Glass\n"
                           "ClockDigits { font.family: Tokens.textFamily; font.pixelSize: %1; "
                           "font.weight: Font.%2 }")
                .arg(pixelSize)
                .arg(weight)
                .toUtf8(),
            QUrl::fromLocalFile(QStringLiteral("/clock.qml")), {}, &error);
        if (!item) {
            qWarning() << error;
            return nullptr;
        }
        // In a window, so that its row lays the cells out.
        item->setParent(&m_window);
        item->setParentItem(m_window.contentItem());
        return item;
    }
    static QList<QQuickItem *> cells(QQuickItem *clock)
    {
        QList<QQuickItem *> out;
        for (QQuickItem *row : clock->childItems())
            for (QQuickItem *c : row->childItems())
                if (c->objectName() == QLatin1String("clockDigit") || c->objectName() == QLatin1String("clockMark"))
                    out << c;
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_window.resize(800, 200);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // The lock's 120 px thin time, the island's 20 px and the bar's 13 px medium ones.
    void everyTimeTakesTheSameWidth_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QString>("weight");
        QTest::newRow("lock") << 120 << QStringLiteral("Thin");
        QTest::newRow("island") << 20 << QStringLiteral("Medium");
        QTest::newRow("menu bar") << 13 << QStringLiteral("Medium");
    }
    void everyTimeTakesTheSameWidth()
    {
        QFETCH(int, pixelSize);
        QFETCH(QString, weight);
        std::unique_ptr<QQuickItem> clock(make(pixelSize, weight));
        QVERIFY(clock);
        const QFont font = clock->property("font").value<QFont>();
        // The text face itself, not a monospaced one, in the weight asked for.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Inter"));
        QCOMPARE(font.weight(), weight == QLatin1String("Thin") ? QFont::Thin : QFont::Medium);
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        qreal narrowest = 1e9;
        for (QChar d = u'0'; d <= u'9'; d = QChar(d.unicode() + 1)) {
            widest = std::max(widest, metrics.horizontalAdvance(d));
            narrowest = std::min(narrowest, metrics.horizontalAdvance(d));
        }
        // Inter's own digits differ in width: without cells "11:11" would be narrower than "00:00".
        QVERIFY(widest - narrowest > 0.5);
        qreal width = -1;
        for (const char *time : { "00:00", "11:11", "09:47", "23:58", "10:01" }) {
            clock->setProperty("text", QString::fromLatin1(time));
            QVERIFY(QQuickTest::qWaitForPolish(&m_window));
            const QList<QQuickItem *> shown = cells(clock.get());
            QCOMPARE(shown.size(), 5);
            if (width < 0)
                width = clock->implicitWidth();
            QVERIFY2(qAbs(clock->implicitWidth() - width) < 0.01, time);
            QVERIFY(width > 4 * widest);
            for (int i : { 0, 1, 3, 4 }) {
                QCOMPARE(shown.at(i)->objectName(), QStringLiteral("clockDigit"));
                QVERIFY2(qAbs(shown.at(i)->width() - widest) < 0.01, time);
            }
            // The colon keeps its own width, at the same place in every time.
            QCOMPARE(shown.at(2)->objectName(), QStringLiteral("clockMark"));
            QVERIFY(qAbs(shown.at(2)->x() - 2 * widest) < 0.01);
            QVERIFY(qAbs(shown.at(2)->width() - metrics.horizontalAdvance(u':')) < 0.5);
        }
    }
};

QTEST_MAIN(TestClockDigits)
#include "tst_ClockDigits.moc"
