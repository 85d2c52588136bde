/*
 * Follows a SpotlightSearch from typed text to listed files, using a fake index and a manual clock
 * so that each stage can be stopped and inspected. Writing a long enough text moves the state from
 * Idle to Waiting, the end of the debounce asks the index and moves it to Gathering, and the
 * delivered reply makes it Live. Tests therefore advance the clock first and process events
 * second. With the fake set to silent, replies are held until a test releases them, which allows
 * late, outdated and unwanted answers to be played out.
 */
#include "FakeHomeFileIndex.h"
#include "Scheduler.h"
#include "SpotlightSearch.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using Match = HomeFileIndex::Match;

namespace {
// Delivers the replies the index queued for the GUI thread.
void deliverReplies()
{
    // Moving the manual clock does not run the event loop, so without this call a reply stays
    // queued and the search remains in Gathering.
    QCoreApplication::processEvents();
}

// Keeps order and repeats, so a test sees a text that was asked twice as two entries.
QStringList askedTexts(const FakeHomeFileIndex &index)
{
    QStringList out;
    for (const auto &a : index.asked)
        out << a.text;
    return out;
}

QList<QUrl> urls(const QList<Match> &matches)
{
    QList<QUrl> out;
    for (const Match &m : matches)
        out << QUrl::fromLocalFile(m.path);
    return out;
}

// The number in each name is its position in the list, so a match can be traced back to its index
// after filtering.
QStringList numbered(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("match-%1.txt").arg(i);
    return names;
}
} // namespace

// The tests create the clock, then the index, then the search. Locals are destroyed in reverse, so
// the search goes first, while the index it refers to still exists.
class TestSpotlightSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each text has fewer than two user-perceived characters once trimmed. Counting code units or
    // code points instead would let several of these through.
    void shortTextsAskNothingAndEmptyTheFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("   \t ");
        QTest::newRow("one letter") << QStringLiteral("a");
        // Newlines are trimmed here along with spaces and tabs, which leaves one letter.
        QTest::newRow("one letter in white space and newlines") << QStringLiteral(" \n a \n");
        QTest::newRow("one accented letter, composed") << QStringLiteral("é");
        // An e followed by a combining accent: two code points, but one character to the user.
        QTest::newRow("one accented letter, decomposed") << QString::fromUtf8("e\u0301");
        QTest::newRow("one flag") << QString::fromUtf8("\U0001F1EB\U0001F1F7");
        // Three emoji held together by two zero-width joiners: five code points and eight UTF-16
        // units that count as one character.
        QTest::newRow("one family emoji") << QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    }
    void shortTextsAskNothingAndEmptyTheFiles()
    {
        QFETCH(QString, text);
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        index.matches = FakeHomeFileIndex::filesNamed({ QStringLiteral("abc.txt") });
        SpotlightSearch search(index);
        // A real search comes first so that there is a file to remove; an empty list that merely
        // stayed empty would prove nothing.
        search.setQuery(QStringLiteral("abc"));
        clock.advance(SpotlightSearch::kDebounceMs);
        deliverReplies();
        QCOMPARE(search.files().size(), 1);

        search.setQuery(text);
        clock.advance(SpotlightSearch::kDebounceMs);
        deliverReplies();
        // The index was not asked about the short text, yet its files were cleared and the state
        // went back to Idle.
        QCOMPARE(askedTexts(index), QStringList { QStringLiteral("abc") });
        QVERIFY(search.files().isEmpty());
        QVERIFY(!search.searching());
        QCOMPARE(search.state(), SpotlightSearch::Idle);
    }

    void twoCharactersAskForTheTrimmedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asked");
        QTest::newRow("two letters") << QStringLiteral("ab") << QStringLiteral("ab");
        QTest::newRow("white space and newlines around") << QStringLiteral("\n ab \t\n") << QStringLiteral("ab");
        // Four code points but two characters, so the text is long enough. It reaches the index as
        // typed, without the accents being composed.
        QTest::newRow("two decomposed letters")
            << QString::fromUtf8("e\u0301e\u0301") << QString::fromUtf8("e\u0301e\u0301");
        // The search does not escape or expand the asterisk and the question mark.
        QTest::newRow("wildcards go as typed") << QStringLiteral("a*b?") << QStringLiteral("a*b?");
    }
    void twoCharactersAskForTheTrimmedText()
    {
        QFETCH(QString, text);
        QFETCH(QString, asked);
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        SpotlightSearch search(index);
        search.setQuery(text);
        QCOMPARE(search.state(), SpotlightSearch::Waiting);
        // One millisecond before the end of the delay nothing may have been asked; the next
        // millisecond triggers the request. No events are processed in between, so the request is
        // made directly when the timer fires.
        clock.advance(SpotlightSearch::kDebounceMs - 1);
        QVERIFY(index.asked.isEmpty());
        clock.advance(1);
        QCOMPARE(askedTexts(index), QStringList { asked });
        QCOMPARE(index.asked.first().limit, SpotlightSearch::kReadLimit);
        QCOMPARE(index.starts, 1);
        // The reply is already queued but not yet delivered, so the search still counts as
        // running.
        QVERIFY(search.searching());
        QCOMPARE(search.state(), SpotlightSearch::Gathering);
        deliverReplies();
        QVERIFY(!search.searching());
        QCOMPARE(search.state(), SpotlightSearch::Live);
    }

    // The rows rely on a debounce of 200 ms. A second write at 199 ms replaces the waiting search,
    // so only abc is asked; at 200 ms the search for ab has just run, so both are asked.
    void writesWithinTheDebounceAskOnce_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("abc within 0.2 s") << 100 << QStringList { QStringLiteral("abc") };
        QTest::newRow("abc just within") << 199 << QStringList { QStringLiteral("abc") };
        QTest::newRow("abc after a pause") << 200 << QStringList { QStringLiteral("ab"), QStringLiteral("abc") };
    }
    void writesWithinTheDebounceAskOnce()
    {
        QFETCH(int, pauseMs);
        QFETCH(QStringList, asked);
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        // Replies are held back because only the requests matter here.
        index.silent = true;
        SpotlightSearch search(index);
        search.setQuery(QStringLiteral("ab"));
        clock.advance(pauseMs);
        search.setQuery(QStringLiteral("abc"));
        clock.advance(SpotlightSearch::kDebounceMs);
        QCOMPARE(askedTexts(index), asked);
        // The index is started once, whatever the number of searches.
        QCOMPARE(index.starts, 1);
    }

    // Writing an unchanged text still starts a new search, but queryChanged is sent once because
    // the value did not change. Skipping equal texts early in setQuery would break this.
    void theSameTextWrittenAgainSearchesAgain()
    {
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        SpotlightSearch search(index);
        QSignalSpy queries(&search, &SpotlightSearch::queryChanged);
        search.setQuery(QStringLiteral("ab"));
        clock.advance(SpotlightSearch::kDebounceMs);
        search.setQuery(QStringLiteral("ab"));
        clock.advance(SpotlightSearch::kDebounceMs);
        QCOMPARE(askedTexts(index), (QStringList { QStringLiteral("ab"), QStringLiteral("ab") }));
        QCOMPARE(queries.size(), 1);
    }

    void filesStayUntilTheNewSearchReports()
    {
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        const QList<Match> first = FakeHomeFileIndex::filesNamed({ QStringLiteral("ab-1"), QStringLiteral("ab-2") });
        const QList<Match> second = FakeHomeFileIndex::filesNamed({ QStringLiteral("abc-1") });
        index.matches = first;
        SpotlightSearch search(index);
        search.setQuery(QStringLiteral("ab"));
        clock.advance(SpotlightSearch::kDebounceMs);
        deliverReplies();
        QCOMPARE(search.files(), urls(first));

        // From here replies are held, so the new search stays in Gathering while the old list is
        // still shown.
        index.silent = true;
        index.matches = second;
        search.setQuery(QStringLiteral("abc"));
        clock.advance(SpotlightSearch::kDebounceMs);
        deliverReplies();
        QVERIFY(search.searching());
        QCOMPARE(search.files(), urls(first));
        // A search that never reports keeps searching and the old list.
        clock.advance(60'000);
        deliverReplies();
        QVERIFY(search.searching());
        QCOMPARE(search.files(), urls(first));

        index.answerHeld();
        deliverReplies();
        QVERIFY(!search.searching());
        QCOMPARE(search.files(), urls(second));
    }

    // Three steps in a fixed order: take the first 40 matches, drop the skipped ones, then keep at
    // most 24 of the rest. Changing the order would change the results in the rows with Library
    // paths.
    void limitsApplyInTheirOrder_data()
    {
        QTest::addColumn<int>("matches");
        QTest::addColumn<QList<int>>("libraryAt"); // indices moved below a Library folder
        QTest::addColumn<QList<int>>("kept");
        // The upper bound is excluded, so range(0, 24) holds 24 indices, 0 to 23.
        const auto range = [](int from, int to) {
            QList<int> r;
            for (int i = from; i < to; ++i)
                r << i;
            return r;
        };
        QTest::newRow("fewer than 24") << 5 << QList<int> {} << range(0, 5);
        QTest::newRow("100 matches") << 100 << QList<int> {} << range(0, 24);
        QTest::newRow("10,000 matches") << 10'000 << QList<int> {} << range(0, 24);
        // Without 0 and 3, the indices 1, 2 and 4 to 25 remain: 2 + 22 = 24, so the gaps are
        // filled by later matches.
        QTest::newRow("skips among the first 24 are filled from the first 40")
            << 100 << QList<int> { 0, 3 } << (range(1, 3) + range(4, 26));
        // The first 30 are skipped, leaving 30 to 39. Only ten files are listed although 60 more
        // matches follow, because nothing past the first 40 is considered.
        QTest::newRow("no back-fill beyond the 40th") << 100 << range(0, 30) << range(30, 40);
        QTest::newRow("all of the first 40 skipped") << 100 << range(0, 40) << QList<int> {};
    }
    void limitsApplyInTheirOrder()
    {
        QFETCH(int, matches);
        QFETCH(QList<int>, libraryAt);
        QFETCH(QList<int>, kept);
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        index.matches = FakeHomeFileIndex::filesNamed(numbered(matches));
        // Only the path changes; the position stays the same, so the kept indices still point at
        // the right matches.
        for (const int i : libraryAt)
            index.matches[i].path = QStringLiteral("/home/fake/Library/Caches/match-%1.txt").arg(i);
        SpotlightSearch search(index);
        search.setQuery(QStringLiteral("match"));
        clock.advance(SpotlightSearch::kDebounceMs);
        deliverReplies();
        QList<Match> expected;
        // The expected list is picked from the index's own matches, so both the values and their
        // order are compared.
        for (const int i : kept)
            expected << index.matches.at(i);
        QCOMPARE(search.matches(), expected);
        QCOMPARE(search.files(), urls(expected));
    }

    // A path is dropped when one of its folders is named exactly Library, at whatever depth, or
    // when it is empty. The comparison is case-sensitive and concerns whole names, so library and
    // MyLibrary pass.
    void keptSkipsOnlyLibraryFoldersAndEmptyPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the home's Library") << "/home/al/Library/Preferences/x.plist" << false;
        QTest::newRow("a Library folder deep down") << "/home/al/Projets/Library/notes.txt" << false;
        QTest::newRow("lower-case library") << "/home/al/library/notes.txt" << true;
        // Here Library is the last part of the path, the entry itself and not a folder around it,
        // so it is kept.
        QTest::newRow("a file named Library") << "/home/al/Library" << true;
        QTest::newRow("Library as part of a name") << "/home/al/MyLibrary/notes.txt" << true;
        QTest::newRow("empty path") << "" << false;
        QTest::newRow("plain") << "/home/al/Documents/notes.txt" << true;
    }
    void keptSkipsOnlyLibraryFoldersAndEmptyPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, kept);
        const QList<Match> in { Match { path, false, 1 } };
        QCOMPARE(SpotlightFiles::kept(in).size(), kept ? 1 : 0);
    }

    // These counts decide whether a text is long enough to be searched, two being the minimum.
    void graphemesAreUserPerceivedCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << QStringLiteral("abc") << 3;
        QTest::newRow("decomposed accents") << QString::fromUtf8("e\u0301a\u0300") << 2;
        // Four regional indicators in a row are paired from the left, giving two flags and not one
        // or four.
        QTest::newRow("two flags") << QString::fromUtf8("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA") << 2;
        // Outside the basic plane, the letter takes two UTF-16 units, so the length of the QString
        // would give 2 instead of 1.
        QTest::newRow("astral letter") << QString::fromUtf8("\U0001D400") << 1;
    }
    void graphemesAreUserPerceivedCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(SpotlightFiles::graphemeCount(text), count);
    }

    void liveSearchesFollowTheIndexWithoutTyping()
    {
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        index.matches = FakeHomeFileIndex::filesNamed({ QStringLiteral("rapport.txt") });
        SpotlightSearch search(index);
        search.setQuery(QStringLiteral("rapport"));
        clock.advance(SpotlightSearch::kDebounceMs);
        deliverReplies();
        QCOMPARE(search.state(), SpotlightSearch::Live);

        index.matches
            = FakeHomeFileIndex::filesNamed({ QStringLiteral("rapport-2.txt"), QStringLiteral("rapport.txt") });
        // The clock is not advanced: a change in the index makes a live search ask again at once,
        // with the same text.
        index.report();
        deliverReplies();
        QCOMPARE(search.files(), urls(index.matches));
        QCOMPARE(askedTexts(index), (QStringList { QStringLiteral("rapport"), QStringLiteral("rapport") }));
        QVERIFY(!search.searching());
    }

    void changesWhileAskingAreAskedAboutOnceAfterwards()
    {
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        index.silent = true;
        SpotlightSearch search(index);
        search.setQuery(QStringLiteral("rapport"));
        clock.advance(SpotlightSearch::kDebounceMs);
        // Both changes arrive while the first request is unanswered. They are only remembered, so
        // the number of requests stays at 1.
        index.report();
        index.report();
        QCOMPARE(index.asked.size(), 1);
        index.matches = FakeHomeFileIndex::filesNamed({ QStringLiteral("rapport.txt") });
        index.answerHeld();
        deliverReplies();
        // The answer came from before the changes: they are asked about once, now.
        QCOMPARE(index.asked.size(), 2);
        // This answers the second request. No change came after it, so the search settles and the
        // count stays at 2; two reports have led to one extra request.
        index.answerHeld();
        deliverReplies();
        QCOMPARE(search.files(), urls(index.matches));
        QCOMPARE(index.asked.size(), 2);
    }

    void stopEndsTheSearchButNotTheScheduledOne()
    {
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        index.matches = FakeHomeFileIndex::filesNamed({ QStringLiteral("ab.txt") });
        SpotlightSearch search(index);
        search.setQuery(QStringLiteral("ab"));
        clock.advance(SpotlightSearch::kDebounceMs);
        deliverReplies();
        // Unlike a short text, stop() ends the search without clearing its files.
        search.stop();
        QVERIFY(!search.searching());
        QCOMPARE(search.state(), SpotlightSearch::Idle);
        // The files stay; later changes no longer reach them.
        const QList<QUrl> before = search.files();
        index.matches = FakeHomeFileIndex::filesNamed({ QStringLiteral("ab-new.txt") });
        index.report();
        deliverReplies();
        QCOMPARE(search.files(), before);
        QCOMPARE(index.asked.size(), 1);

        // A search still waiting when stopped runs when its time comes.
        search.setQuery(QStringLiteral("abc"));
        // The timer set by setQuery survives stop(), which ends the current search but does not
        // cancel a waiting one. The text abc is therefore still asked once the delay is over.
        search.stop();
        clock.advance(SpotlightSearch::kDebounceMs);
        QCOMPARE(askedTexts(index).last(), QStringLiteral("abc"));
    }

    void stopWhileGatheringDropsTheAnswer()
    {
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        index.silent = true;
        index.matches = FakeHomeFileIndex::filesNamed({ QStringLiteral("ab.txt") });
        SpotlightSearch search(index);
        search.setQuery(QStringLiteral("ab"));
        clock.advance(SpotlightSearch::kDebounceMs);
        search.stop();
        // The held answer is released after the stop. It belongs to a search that has ended, so it
        // must not fill the list or change the state.
        index.answerHeld();
        deliverReplies();
        QVERIFY(search.files().isEmpty());
        QVERIFY(!search.searching());
    }

    void anAnswerOfAnOlderSearchIsDropped()
    {
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        index.silent = true;
        SpotlightSearch search(index);
        search.setQuery(QStringLiteral("ab"));
        clock.advance(SpotlightSearch::kDebounceMs);
        search.setQuery(QStringLiteral("abc"));
        clock.advance(SpotlightSearch::kDebounceMs);
        QCOMPARE(askedTexts(index), (QStringList { QStringLiteral("ab"), QStringLiteral("abc") }));

        const QList<Match> older = FakeHomeFileIndex::filesNamed({ QStringLiteral("ab-only.txt") });
        const QList<Match> newer = FakeHomeFileIndex::filesNamed({ QStringLiteral("abc.txt") });
        // The oldest held request, the one for ab, is answered first. Its result must not appear
        // or end the search, because abc is the current text.
        index.answerHeldAt(0, older);
        deliverReplies();
        QVERIFY(search.files().isEmpty());
        QVERIFY(search.searching());
        // Position 0 now means the request for abc, since the earlier one has been answered and
        // taken off the list.
        index.answerHeldAt(0, newer);
        deliverReplies();
        QCOMPARE(search.files(), urls(newer));
        QVERIFY(!search.searching());
    }

    void aDestroyedSearchIsNeverCalled_data()
    {
        QTest::addColumn<bool>("asked"); // destroyed with an answer on its way, else while waiting
        QTest::newRow("while waiting") << false;
        QTest::newRow("with an answer on its way") << true;
    }
    void aDestroyedSearchIsNeverCalled()
    {
        QFETCH(bool, asked);
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        index.silent = true;
        index.matches = FakeHomeFileIndex::filesNamed({ QStringLiteral("ab.txt") });
        // Held by pointer so that it can be destroyed in the middle of the test, while the clock
        // and the index live on.
        auto search = std::make_unique<SpotlightSearch>(index);
        bool reported = false;
        connect(search.get(), &SpotlightSearch::filesChanged, this, [&] { reported = true; });
        search->setQuery(QStringLiteral("ab"));
        if (asked) {
            clock.advance(SpotlightSearch::kDebounceMs);
            QCOMPARE(index.asked.size(), 1);
        }
        search.reset();
        // The destructor must cancel a waiting timer. In the row with an answer on its way the
        // timer has already fired, so nothing is pending there either.
        QCOMPARE(clock.clock().pendingCount(), 0);
        clock.advance(SpotlightSearch::kDebounceMs);
        // Everything that could still call back is set off: the delay has passed, the held answer
        // is released and the index reports a change. None may reach the destroyed search or cause
        // a new request.
        index.silent = false;
        index.answerHeld();
        index.report();
        deliverReplies();
        QVERIFY(!reported);
        QCOMPARE(index.asked.size(), asked ? 1 : 0);
    }

    // A search made without an index uses the shared one. The request turns up in the fake, so
    // creating the fake also makes it the shared index, and it has to exist before the search
    // does.
    void theSharedIndexIsTheDefault()
    {
        ScopedManualClock clock;
        FakeHomeFileIndex index;
        SpotlightSearch search;
        search.setQuery(QStringLiteral("ab"));
        clock.advance(SpotlightSearch::kDebounceMs);
        QCOMPARE(askedTexts(index), QStringList { QStringLiteral("ab") });
    }
};

// This variant creates only a QCoreApplication, which supplies the event loop needed to deliver
// replies without requiring a display.
QTEST_GUILESS_MAIN(TestSpotlightSearch)
#include "tst_SpotlightSearch.moc"
