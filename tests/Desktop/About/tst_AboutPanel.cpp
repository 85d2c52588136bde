#include "../DesktopHarness.h"
#include "HardwareInfo.h"
#include "OffThread.h"
#include "Theme.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>

// The about panel in the real desktop root, with real clicks.
class TestAboutPanel : public QObject
{
    Q_OBJECT
    std::unique_ptr<DesktopHarness> h;
    QQuickView *view = nullptr;
    QTemporaryDir dir;

    QString machineInfo() const { return dir.path() + QStringLiteral("/machine-info"); }
    bool nameComputer(const QByteArray &name)
    {
        QFile f(machineInfo());
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("PRETTY_HOSTNAME=\"" + name + "\"\n") > 0;
    }
    QQuickItem *openPanel()
    {
        KeloSystem::shared().showAboutPanel();
        QQuickItem *place = h->root->property("aboutPlace").value<QQuickItem *>();
        QQuickItem *surface = nullptr;
        // Shown, and with the facts in: they are read on a worker.
        if (!QTest::qWaitFor([&] {
                const auto *instance = place->property("current").value<QQuickItem *>();
                if (!instance || instance->opacity() != 1.0)
                    return false;
                surface = instance->property("surfaceItem").value<QQuickItem *>();
                const auto *facts = surface ? surface->property("facts").value<QObject *>() : nullptr;
                return facts && !facts->property("computer").toString().isEmpty();
            }))
            return nullptr;
        return surface;
    }
    // The facts are read on a worker: wait for every read asked for so far and take its texts in.
    static void settle() { HardwareInfo::shared().waitForFacts(); }
    static QList<QQuickItem *> allNamed(QQuickItem *in, const QString &name) { return QmlHarness::allNamed(in, name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(nameComputer("Bureau"));
        HardwareInfo::setMachineInfoPath(machineInfo());
        h = std::make_unique<DesktopHarness>();
        QVERIFY2(h->ready(), qPrintable(h->errors()));
        view = h->view.get();
    }
    void cleanup()
    {
        QVERIFY(h->closeEverything());
        // Gone, not only leaving: each test starts with no panel on screen.
        QObject *instances
            = h->root->property("aboutPlace").value<QQuickItem *>()->property("instances").value<QObject *>();
        QTRY_COMPARE(instances->property("count").toInt(), 0);
    }
    void cleanupTestCase()
    {
        h.reset();
        // No read may still be using the path.
        HardwareInfo::shared().waitForFacts();
        HardwareInfo::setMachineInfoPath(QString());
    }

    // 440 wide whatever the content: boxes of 388, rows of 364; the card in the middle.
    void keepsItsWidthWhateverTheContent_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("short name") << QByteArray("Bureau") << false;
        QTest::newRow("long name") << QByteArray(200, 'x') << true;
        QTest::newRow("long name of several words")
            << QByteArray("Le poste de travail du bureau ").repeated(6).trimmed() << true;
    }
    void keepsItsWidthWhateverTheContent()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, shortened);
        QVERIFY(nameComputer(name));
        QQuickItem *panel = openPanel();
        QVERIFY(panel);
        // The row shows this name, not one read before it.
        settle();
        QObject *facts = panel->property("facts").value<QObject *>();
        QVERIFY(facts->property("computer").toString().startsWith(QString::fromUtf8(name + " (")));
        QQuickItem *card = panel->property("card").value<QQuickItem *>();
        QCOMPARE(card->width(), 440.0);
        // Centred to the pixel: half a point off when the card's height is odd.
        const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        QVERIFY2(qAbs(centre.x() - 720) <= 0.5 && qAbs(centre.y() - 450) <= 0.5,
            qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
        for (const char *box : { "aboutInfoBox", "aboutShortcutBox" })
            QCOMPARE(DesktopHarness::findNamed(panel, box)->width(), 388.0);
        const QList<QQuickItem *> rows = allNamed(panel, QStringLiteral("aboutInfoRow"));
        QCOMPARE(rows.size(), 4);
        for (QQuickItem *row : rows)
            QCOMPARE(row->width(), 364.0);
        // The value stays on one line, inside its row; its label keeps its place.
        QQuickItem *value = allNamed(rows.first(), QStringLiteral("aboutInfoValue")).first();
        QQuickItem *label = allNamed(rows.first(), QStringLiteral("aboutInfoLabel")).first();
        QCOMPARE(label->x(), 0.0);
        QCOMPARE(label->property("text").toString(), QStringLiteral("Ordinateur"));
        QCOMPARE(value->property("lineCount").toInt(), 1);
        QVERIFY(value->x() + value->width() <= 364.0);
        // A name too long for the row is shortened in its middle, after the label, never over it.
        QCOMPARE(value->property("truncated").toBool(), shortened);
        QCOMPARE(value->property("elide").toInt(), int(Qt::ElideMiddle));
        QVERIFY(value->x() >= label->x() + label->width());
        QVERIFY(value->property("contentWidth").toReal() <= value->width() + 0.5);
    }

    void closeClearsTheOverlaysAndTheBackdrop()
    {
        QQuickItem *panel = openPanel();
        QVERIFY(panel);
        QQuickItem *close = DesktopHarness::findNamed(panel, QStringLiteral("aboutClose"));
        QTest::mouseClick(view, Qt::LeftButton, {}, QmlHarness::centre(close));
        QVERIFY(!KeloSystem::shared().showAbout());
        QVERIFY(!KeloSystem::shared().anyOverlay());
        QCOMPARE(h->named(QStringLiteral("overlayGroup"))->property("backdropShown").toBool(), false);
    }

    // The glow takes the new accent at once, and the facts are read again.
    void aPaletteChangeRecoloursTheGlowAndRereadsTheFacts()
    {
        KeloSystem::shared().setPalette(WallpaperPalette::Abyss);
        QVERIFY(nameComputer("Avant"));
        QQuickItem *panel = openPanel();
        QVERIFY(panel);
        QObject *facts = panel->property("facts").value<QObject *>();
        QQuickItem *glow = panel->property("glow").value<QQuickItem *>();
        QVERIFY(facts->property("computer").toString().startsWith(QStringLiteral("Avant (")));
        QCOMPARE(glow->property("color").value<QColor>(), WallpaperPalette::accent(WallpaperPalette::Abyss));
        QVERIFY(nameComputer("Après"));
        KeloSystem::shared().setPalette(WallpaperPalette::Aurora);
        QCOMPARE(glow->property("color").value<QColor>(), WallpaperPalette::accent(WallpaperPalette::Aurora));
        settle();
        QVERIFY(facts->property("computer").toString().startsWith(QStringLiteral("Après (")));
    }

    // Shown again while it is still leaving: the panel on screen reads the facts again, it does not
    // keep those of the panel it follows.
    void shownAgainDuringItsExitReadsTheFactsAgain()
    {
        QVERIFY(nameComputer("Premier"));
        QQuickItem *first = openPanel();
        QVERIFY(first);
        settle();
        QVERIFY(first->property("facts")
                    .value<QObject *>()
                    ->property("computer")
                    .toString()
                    .startsWith(QStringLiteral("Premier (")));
        QQuickItem *place = h->root->property("aboutPlace").value<QQuickItem *>();
        QObject *instances = place->property("instances").value<QObject *>();
        KeloSystem::shared().closeOverlays();
        // The host follows on the next turn of the event loop: the panel starts its exit, and no
        // time passes before it is shown again.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(place->property("current").value<QQuickItem *>(), nullptr);
        QCOMPARE(instances->property("count").toInt(), 1);
        QVERIFY(first->parentItem()->parentItem()->property("leaving").toBool());
        QVERIFY(nameComputer("Second"));
        QQuickItem *again = openPanel();
        QVERIFY(again);
        settle();
        QObject *facts = again->property("facts").value<QObject *>();
        QVERIFY2(facts->property("computer").toString().startsWith(QStringLiteral("Second (")),
            qPrintable(facts->property("computer").toString()));
    }

    // What is on screen when it is shown again during its exit: the panel that is leaving goes at
    // once rather than fading over the new one with what it read before, and the new card is drawn
    // only once its own facts are in.
    void shownAgainDuringItsExitIsTheOnlyPanelShown()
    {
        QVERIFY(nameComputer("Premier"));
        QQuickItem *first = openPanel();
        QVERIFY(first);
        QPointer<QQuickItem> leaving = first->parentItem()->parentItem();
        QQuickItem *place = h->root->property("aboutPlace").value<QQuickItem *>();
        QObject *instances = place->property("instances").value<QObject *>();
        KeloSystem::shared().closeOverlays();
        QCoreApplication::sendPostedEvents();
        QVERIFY(leaving && leaving->property("leaving").toBool());
        QVERIFY(nameComputer("Second"));
        KeloSystem::shared().showAboutPanel();
        QQuickItem *again = nullptr;
        QTRY_VERIFY((again = place->property("current").value<QQuickItem *>()));
        QCOMPARE(instances->property("count").toInt(), 1);
        QVERIFY(!leaving || !leaving->parentItem());
        QQuickItem *panel = again->property("surfaceItem").value<QQuickItem *>();
        QVERIFY(panel);
        QObject *facts = panel->property("facts").value<QObject *>();
        auto *card = panel->property("card").value<QQuickItem *>();
        QCOMPARE(card->isVisible(), facts->property("ready").toBool());
        if (!facts->property("ready").toBool())
            QVERIFY(facts->property("computer").toString().isEmpty());
        settle();
        QVERIFY(facts->property("ready").toBool());
        QVERIFY(card->isVisible());
        QVERIFY2(facts->property("computer").toString().startsWith(QStringLiteral("Second (")),
            qPrintable(facts->property("computer").toString()));
    }

    void showsTheSixShortcutRows()
    {
        QQuickItem *panel = openPanel();
        QVERIFY(panel);
        const QList<QQuickItem *> keys = allNamed(panel, QStringLiteral("aboutShortcutKeys"));
        QCOMPARE(keys.size(), 6);
        QCOMPARE(keys.first()->property("text").toString(), QStringLiteral("Alt+Espace  /  Ctrl+Espace"));
        for (QQuickItem *k : keys)
            QCOMPARE(k->width(), 170.0);
        // Every description is shown whole and inside its row, however long: the longest ones
        // ("Mosaïque gauche / droite / plein écran") do not fit beside the keys on one line.
        const QList<QQuickItem *> rows = allNamed(panel, QStringLiteral("aboutShortcutRow"));
        QCOMPARE(rows.size(), 6);
        int wrapped = 0;
        for (QQuickItem *row : rows) {
            QCOMPARE(row->width(), 364.0);
            QQuickItem *description = allNamed(row, QStringLiteral("aboutShortcutDescription")).first();
            QVERIFY(description->x() >= 170.0);
            QVERIFY2(description->x() + description->property("contentWidth").toReal() <= row->width() + 0.5,
                qPrintable(description->property("text").toString()));
            QVERIFY(!description->property("truncated").toBool());
            if (description->property("lineCount").toInt() > 1)
                ++wrapped;
        }
        QVERIFY(wrapped > 0);
    }
};

QTEST_MAIN(TestAboutPanel)
#include "tst_AboutPanel.moc"
