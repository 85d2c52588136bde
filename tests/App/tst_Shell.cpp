/*
 * Checks four small pieces of the shell on their own: reading a folder from the command line,
 * choosing a screen, the fixed look of the main window and the wording of shortcuts. The first two
 * are static functions that receive their whole input as arguments, so odd cases such as a
 * vanished screen can be made up. The window is built but not shown, and the tests share no state.
 */
#include "CommandLine.h"
#include "KeloWindow.h"
#include "Shortcuts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void iconsetOption_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("folder"); // empty: start normally
        QTest::newRow("folder") << QStringList { "keloos", "--make-iconset", "out" } << "out";
        QTest::newRow("option last") << QStringList { "keloos", "--make-iconset" } << "";
        QTest::newRow("absent") << QStringList { "keloos", "-x" } << "";
        QTest::newRow("first wins") << QStringList { "keloos", "--make-iconset", "a", "--make-iconset", "b" } << "a";
        // The search begins at the first argument: the program path is not skipped.
        QTest::newRow("program path counts") << QStringList { "--make-iconset", "here" } << "here";
        // Whatever follows the first occurrence is taken as the folder, even when it looks like an
        // option.
        QTest::newRow("option as the folder")
            << QStringList { "k", "--make-iconset", "--make-iconset" } << "--make-iconset";
    }
    void iconsetOption()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, folder);
        QCOMPARE(CommandLine::iconsetFolder(args).value_or(QString()), folder);
    }

    void targetScreen()
    {
        QScreen *primary = QGuiApplication::primaryScreen();
        QVERIFY(primary);
        const QList<QScreen *> all = QGuiApplication::screens();
        QCOMPARE(KeloWindow::targetScreen(primary, primary, all), primary);
        // The window's screen went away: the primary one, else the first, else none.
        QCOMPARE(KeloWindow::targetScreen(nullptr, primary, all), primary);
        // An invented address that is not in the list. It may be compared with the list but must
        // not be dereferenced, which is how a stale screen pointer has to be treated.
        QCOMPARE(KeloWindow::targetScreen(reinterpret_cast<QScreen *>(0x10), primary, all), primary);
        QCOMPARE(KeloWindow::targetScreen(nullptr, nullptr, all), all.first());
        QCOMPARE(KeloWindow::targetScreen(nullptr, nullptr, {}), nullptr);
    }

    void windowIsFramelessBlackAndTitled()
    {
        KeloWindow window;
        QCOMPARE(window.title(), QStringLiteral("Kelo OS"));
        QVERIFY(window.flags() & Qt::FramelessWindowHint);
        QCOMPARE(window.color(), QColor(Qt::black));
        window.fitToScreen();
        // The whole screen is covered, not just the area that panels leave available.
        QCOMPARE(window.geometry(), QGuiApplication::primaryScreen()->geometry());
    }

    void shortcutTextsUseLinuxNames()
    {
        // Key names appear in French: Espace for Space, Maj for Shift.
        QCOMPARE(Shortcuts::displayText(Shortcuts::ToggleSpotlight), QStringLiteral("Alt+Espace"));
        QCOMPARE(Shortcuts::displayText(Shortcuts::Quit), QStringLiteral("Ctrl+Q"));
        QCOMPARE(Shortcuts::displayText(Shortcuts::OpenSettings), QStringLiteral("Ctrl+,"));
        QCOMPARE(Shortcuts::displayText(Shortcuts::Redo), QStringLiteral("Ctrl+Maj+Z"));
        // An entry without a key chord yields an empty text.
        QCOMPARE(Shortcuts::displayText(Shortcuts::About), QString());
        QCOMPARE(Shortcuts::welcomeMessage(), QStringLiteral("Alt+Espace : Spotlight · Ctrl+Q : quitter"));
    }
};

QTEST_MAIN(TestShell)
#include "tst_Shell.moc"
