/*
 * Turns the typed query into a short list of files through a delayed, asynchronous question to the
 * home index. setQuery schedules run, run checks the text and calls ask, and the answer returns
 * through collect, which filters and publishes it. The generation and the active and in-flight
 * flags are shared by these steps: they decide whether an answer still counts and whether a change
 * of the index asks again.
 */
#include "SpotlightSearch.h"

#include "HomeFiles.h"

#include <QPointer>
#include <QTextBoundaryFinder>

namespace SpotlightFiles {

int graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder starts at 0 and gives -1 past the end, so an empty text counts 0 and "ab" counts
    // 2, for the boundaries at 1 and 2.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString searchText(const QString &query)
{
    return query.trimmed();
}

QList<HomeFileIndex::Match> kept(const QList<HomeFileIndex::Match> &newestFirst)
{
    QList<HomeFileIndex::Match> out;
    const qsizetype read = qMin(newestFirst.size(), qsizetype(SpotlightSearch::kReadLimit));
    for (qsizetype i = 0; i < read; ++i) {
        const HomeFileIndex::Match &m = newestFirst.at(i);
        // Both slashes must be there: a folder whose path ends in "/Library" is itself kept, while
        // what lies in it is skipped.
        if (m.path.isEmpty() || m.path.contains(QLatin1String("/Library/")))
            continue;
        out << m;
    }
    // With 40 read and 10 skipped, 30 remain and 24 are returned; with 20 skipped, only 20 are.
    return out.mid(0, SpotlightSearch::kKeptLimit);
}

} // namespace SpotlightFiles

SpotlightSearch::SpotlightSearch(QObject *parent)
    : SpotlightSearch(HomeFiles::index(), parent)
{ }

SpotlightSearch::SpotlightSearch(HomeFileIndex &index, QObject *parent)
    : QObject(parent)
    , m_index(index)
{
    connect(&m_index, &HomeFileIndex::changed, this, &SpotlightSearch::indexChanged);
    // The first showing of the panel starts the index, so that it builds while the user types.
    m_index.start();
}

SpotlightSearch::~SpotlightSearch()
{
    // The panel may go while a search is scheduled or an answer is on its way: neither may reach a
    // destroyed object. The scheduler and the index both drop work bound to a dead context; the
    // generation drops whatever is already queued.
    if (m_work)
        Scheduler::instance().cancel(m_work);
    ++m_generation;
    m_active = false;
}

void SpotlightSearch::setQuery(const QString &query)
{
    const bool changed = query != m_query;
    m_query = query;
    if (changed)
        Q_EMIT queryChanged();
    schedule();
}

QList<QUrl> SpotlightSearch::files() const
{
    QList<QUrl> out;
    out.reserve(m_matches.size());
    for (const HomeFileIndex::Match &m : m_matches)
        out << QUrl::fromLocalFile(m.path);
    return out;
}

SpotlightSearch::State SpotlightSearch::state() const
{
    // Tested first, since m_active stays true while new typing waits to replace a live search.
    if (m_work)
        return Waiting;
    if (!m_active)
        return Idle;
    return m_searching ? Gathering : Live;
}

void SpotlightSearch::schedule()
{
    const State before = state();
    Scheduler &clock = Scheduler::instance();
    if (m_work)
        clock.cancel(m_work);
    // m_work is cleared before run, because state() says Waiting as long as it is set. Starting a
    // search in run emits no stateChanged of its own, so the signal follows here.
    m_work = clock.after(kDebounceMs, this, [this] {
        m_work = 0;
        run();
        Q_EMIT stateChanged();
    });
    if (before != Waiting)
        Q_EMIT stateChanged();
}

void SpotlightSearch::run()
{
    stop();
    const QString text = SpotlightFiles::searchText(m_query);
    if (SpotlightFiles::graphemeCount(text) < kMinGraphemes) {
        // Only a text that is too short empties the matches at once; otherwise the old ones stay
        // until the new answer replaces them.
        setMatches({});
        return;
    }
    m_running = text;
    m_active = true;
    setSearching(true);
    ask();
}

// Also refreshes a live search. It leaves m_searching alone, so a refresh does not take the state
// back to Gathering.
void SpotlightSearch::ask()
{
    m_inFlight = true;
    m_changedMeanwhile = false;
    // The answer carries the generation it was asked under: if a stop has moved it from 5 to 6
    // meanwhile, the numbers differ and the answer is dropped.
    const quint64 generation = m_generation;
    QPointer<SpotlightSearch> self(this);
    m_index.query(m_running, kReadLimit, this, [self, generation](const QList<HomeFileIndex::Match> &found) {
        if (!self || self->m_generation != generation || !self->m_active)
            return;
        self->collect(found);
    });
}

void SpotlightSearch::collect(const QList<HomeFileIndex::Match> &newestFirst)
{
    const State before = state();
    m_inFlight = false;
    setMatches(SpotlightFiles::kept(newestFirst));
    setSearching(false);
    if (state() != before)
        Q_EMIT stateChanged();
    // One question at a time: changes that came while it was asked are asked about once, now.
    if (m_changedMeanwhile)
        ask();
}

void SpotlightSearch::indexChanged()
{
    if (!m_active)
        return;
    if (m_inFlight) {
        m_changedMeanwhile = true;
        return;
    }
    ask();
}

void SpotlightSearch::stop()
{
    const State before = state();
    ++m_generation;
    m_active = false;
    m_inFlight = false;
    m_changedMeanwhile = false;
    setSearching(false);
    // With a search still scheduled, the state is Waiting before and after, and nothing is
    // emitted.
    if (state() != before)
        Q_EMIT stateChanged();
}

void SpotlightSearch::setMatches(const QList<HomeFileIndex::Match> &matches)
{
    // A refresh that finds the same files emits nothing, so the rows bound to them are left alone.
    if (matches == m_matches)
        return;
    m_matches = matches;
    Q_EMIT filesChanged();
}

void SpotlightSearch::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    Q_EMIT searchingChanged();
}
