#pragma once

#include "HomeFileIndex.h"
#include "Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The file search of one showing of the search panel: the files of the home whose names contain the
// typed text, newest first. A burst of writes to `query` asks the index once, 0.2 s after the last
// write; a text of fewer than two user-perceived characters asks nothing and empties `files`. While
// a search is live, every change of the index asks again, so that a matching file created meanwhile
// shows without typing. Confined to the GUI thread.
class SpotlightSearch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QList<QUrl> files READ files NOTIFY filesChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
public:
    enum State {
        Idle, // no search runs
        Waiting, // a search is scheduled; the previous one, if any, still runs
        Gathering, // the index was asked and has not answered yet
        Live, // the index answered; its changes ask again
    };
    Q_ENUM(State)

    static constexpr int kMinGraphemes = 2;
    static constexpr int kDebounceMs = 200;
    // Read per answer, then kept: a match skipped among the first 40 is not replaced from beyond.
    static constexpr int kReadLimit = 40;
    static constexpr int kKeptLimit = 24;

    // On the home's index that HomeFiles gives. Starts the index (which does nothing once it runs).
    explicit SpotlightSearch(QObject *parent = nullptr);
    SpotlightSearch(HomeFileIndex &index, QObject *parent = nullptr);
    // Ends everything: no scheduled search runs and no answer reaches a destroyed search.
    ~SpotlightSearch() override;

    QString query() const { return m_query; }
    // Every write schedules a search, even of the text already held.
    void setQuery(const QString &query);
    QList<QUrl> files() const;
    // The kept matches, with each one's kind, in the order of `files`.
    QList<HomeFileIndex::Match> matches() const { return m_matches; }
    bool searching() const { return m_searching; }
    State state() const;

    // Ends the running search; a scheduled one still runs, and `files` stays as it is.
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void queryChanged();
    void filesChanged();
    void searchingChanged();
    void stateChanged();

private:
    void schedule();
    void run();
    void ask();
    void collect(const QList<HomeFileIndex::Match> &newestFirst);
    void indexChanged();
    void setMatches(const QList<HomeFileIndex::Match> &matches);
    void setSearching(bool searching);

    HomeFileIndex &m_index;
    QString m_query;
    QString m_running; // the trimmed text of the running search
    QList<HomeFileIndex::Match> m_matches;
    bool m_searching = false;
    bool m_active = false; // a search runs (gathering or live)
    bool m_inFlight = false; // an answer is awaited
    bool m_changedMeanwhile = false; // the index changed while an answer was awaited
    Scheduler::TaskId m_work = 0;
    // Bumped by every stop: an answer to an older search is dropped.
    quint64 m_generation = 0;
};

namespace SpotlightFiles {
// User-perceived characters (grapheme clusters): "é" written decomposed is one, a flag is one.
int graphemeCount(const QString &text);
// The text a search runs for: without white space (newlines included) at either end.
QString searchText(const QString &query);
// What an answer keeps: of its first 40, those with a path outside any "/Library/" folder (the test
// is case-sensitive, anywhere in the path), then the first 24 of those.
QList<HomeFileIndex::Match> kept(const QList<HomeFileIndex::Match> &newestFirst);
} // namespace SpotlightFiles
