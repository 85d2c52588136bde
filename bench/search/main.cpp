// Measures the home index over generated trees: build time, query time (from the call to the reply on
// the GUI thread), resident memory added, and the delay from a file's creation to its first answer;
// against plocate over the same tree in the same run when plocate is installed.
#include "FileNames.h"
#include "HomeFileIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Used for the queries, the file creations and the plocate runs; the matcher has a count of its
// own.
constexpr int kRounds = 20;

// The order matters: folder k takes word k, so "notes" at index 1 makes the folder "notes 1" that
// runSize() later creates files in. Accented letters are spelled as UTF-8 bytes because the names
// go straight to mkdir() and open().
const char *const kWords[] = { "report", "notes", "photo", "Budget", "facture", "R\xc3\xa9sum\xc3\xa9", "vacances",
    "projet", "draft", "Invoice", "\xc3\xa9t\xc3\xa9", "data", "backup", "meeting", "Pr\xc3\xa9sentation", "todo",
    "scan", "lettre", "music", "video", "IMG", "Screenshot", "contrat", "archive" };
const char *const kExtensions[] = { ".txt", ".pdf", ".jpg", ".png", ".md", ".odt", ".mp3", ".tar.gz", "" };

struct Query
{
    const char *label;
    QString text;
};

// Resident memory of this process, or -1 if it cannot be read. A line such as "VmRSS:   5120 kB"
// is cut after the colon, trimmed and split at the space, which leaves 5120.
qint64 rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Works on a copy and gives 0 for an empty list. With an even count it takes the upper of the two
// middle values: index 10 of 20.
qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// A tree of `count` entries, one in ten a folder, eight folders below each folder, names from a
// mix of words with capitals and accents. One name is unique, for the rare query.
void generate(const QByteArray &root, int count)
{
    // The root counts as folder 0, and there is at least that one. A count of 100000 gives 10000
    // folders and 90000 files, nine in each folder.
    const int folders = std::max(1, count / 10);
    std::vector<QByteArray> paths(static_cast<size_t>(folders));
    paths[0] = root;
    for (int k = 1; k < folders; ++k) {
        const QByteArray name = QByteArray(kWords[k % std::size(kWords)]) + " " + QByteArray::number(k);
        // The parent's index is always lower than k, so its folder already exists: folders 1 to 8
        // sit in the root, 9 to 16 in folder 1.
        paths[size_t(k)] = paths[size_t((k - 1) / 8)] + "/" + name;
        if (::mkdir(paths[size_t(k)].constData(), 0755) != 0)
            qFatal("cannot make %s", paths[size_t(k)].constData());
    }
    for (int i = 0; i < count - folders; ++i) {
        // The step of 7 shares no factor with the 24 words, so all of them come up in turn. File 0
        // is report-0.txt and file 1 is projet-1.pdf; the number keeps every name distinct.
        QByteArray name = QByteArray(kWords[(i * 7) % std::size(kWords)]) + "-" + QByteArray::number(i)
            + kExtensions[i % std::size(kExtensions)];
        if (i == (count - folders) / 2)
            name = "zanzibar-unique-quarterly.txt";
        const QByteArray path = paths[size_t(i % folders)] + "/" + name;
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0)
            qFatal("cannot make %s", path.constData());
        ::close(fd);
    }
}

// From the call to the reply on this thread.
qint64 timeQuery(HomeFileIndex &index, const QString &text, int *found)
{
    QEventLoop loop;
    QElapsedTimer timer;
    qint64 ns = 0;
    timer.start();
    // The callback writes to locals by reference, which holds because exec() keeps this frame
    // alive until the reply. The reply has to come through the event loop: a quit() made before
    // exec() starts is forgotten.
    index.query(text, 40, &loop, [&](const QList<HomeFileIndex::Match> &m) {
        // The time is taken first, so counting the matches and leaving the loop are not part of
        // it.
        ns = timer.nsecsElapsed();
        *found = int(m.size());
        loop.quit();
    });
    loop.exec();
    return ns;
}

// Asks once and looks for the exact path among the matches. A false means not yet, and the caller
// asks again after a wait.
bool answerHas(HomeFileIndex &index, const QString &text, const QString &path)
{
    QEventLoop loop;
    bool has = false;
    index.query(text, 40, &loop, [&](const QList<HomeFileIndex::Match> &m) {
        for (const auto &match : m)
            has = has || match.path == path;
        loop.quit();
    });
    loop.exec();
    return has;
}

struct Plocate
{
    QString updatedb;
    QString locate;
    bool available() const { return !updatedb.isEmpty() && !locate.isEmpty(); }
};

// updatedb often sits in an sbin folder that an ordinary user's PATH leaves out, so those folders
// are tried when the first search finds nothing. A program not found leaves its path empty, and
// available() is then false.
Plocate findPlocate()
{
    const QStringList sbin { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin") };
    Plocate p;
    p.updatedb = QStandardPaths::findExecutable(QStringLiteral("updatedb.plocate"));
    if (p.updatedb.isEmpty())
        p.updatedb = QStandardPaths::findExecutable(QStringLiteral("updatedb.plocate"), sbin);
    p.locate = QStandardPaths::findExecutable(QStringLiteral("plocate"));
    return p;
}

// Times the whole life of the process, start and exit included. Output goes to the null device, so
// no pipe has to be drained. A crash, a failed start or ten minutes without an end gives a
// warning, and the elapsed time is still returned.
qint64 runTimed(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        qWarning("%s did not finish", qPrintable(program));
    return timer.nsecsElapsed();
}

void matcherRun()
{
    // The matcher alone, 40 stars over a 255-byte name, in the two shapes that cost it most: runs
    // that nearly match at every place, and 39 runs that match before a 40th that does not.
    struct Case
    {
        const char *label;
        QByteArray pattern;
        QByteArray name;
    };
    // The name this pattern meets is all a's, so each run gets through four letters and fails on
    // the b, wherever it is tried.
    QByteArray nearly = "*";
    QByteArray chained = "*";
    for (int i = 0; i < 40; ++i) {
        nearly += "aaaab*";
        chained += "a?a?c*";
    }
    QByteArray chainedName;
    // 39 runs of five letters make 195 bytes, and 60 a's fill the name up to 255. Each run of the
    // pattern needs a c of its own and the name has only 39, so the last run cannot match.
    for (int i = 0; i < 39; ++i)
        chainedName += "axaxc";
    chainedName += QByteArray(255 - chainedName.size(), 'a');
    const Case cases[] = {
        { "runs nearly matching everywhere", nearly, QByteArray(255, 'a') },
        { "39 runs matching, the 40th not", chained, chainedName },
    };
    for (const Case &c : cases) {
        std::vector<qint64> times;
        bool any = false;
        for (int r = 0; r < 1000; ++r) {
            QElapsedTimer timer;
            timer.start();
            // The call stands to the left of the ||, so it runs in every round even once any is
            // true.
            any = FileNames::globMatchUtf8(c.pattern, c.name) || any;
            times.push_back(timer.nsecsElapsed());
        }
        const qint64 m = median(times);
        std::printf("matcher, 40 stars on 255 bytes, %s: median %.2f us (goal 1 ms: ratio %.4f)%s\n", c.label,
            double(m) / 1e3, ms(m) / 1.0, any ? " MATCHED (wrong)" : "");
    }
}

// CPU time of the whole process, all threads together, so work the index does off the GUI thread
// is counted too.
qint64 cpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Runs every measurement for one size on one tree: build, queries, creations, then plocate. Index
// figures are kept to the end because the plocate ratios divide by its own.
void runSize(int count, int niceness, const Plocate &plocate)
{
    std::printf("\n== %d entries ==\n", count);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kelo-bench-search-XXXXXX"));
    // The tree is a subfolder so that the plocate database can lie beside it without being
    // indexed.
    const QByteArray root = QFile::encodeName(dir.path()) + "/home";
    ::mkdir(root.constData(), 0755);
    QElapsedTimer genTimer;
    genTimer.start();
    generate(root, count);
    std::printf("generated in %.1f s\n", double(genTimer.elapsed()) / 1000);

    // A first walk of the tree by the system, so both sides start warm.
    runTimed(QStringLiteral("find"), { QFile::decodeName(root) });

    const qint64 rssBefore = rssKiB();
    InotifyHomeFileIndex::Options options;
    options.root = QFile::decodeName(root);
    options.niceness = niceness;
    auto index = std::make_unique<InotifyHomeFileIndex>(options);
    QEventLoop built;
    // Connected before start(), so the end of the walk cannot be missed.
    QObject::connect(index.get(), &InotifyHomeFileIndex::walked, &built, &QEventLoop::quit);
    QElapsedTimer buildTimer;
    buildTimer.start();
    const qint64 cpuBefore = cpuNs();
    index->start();
    built.exec();
    const qint64 buildNs = buildTimer.nsecsElapsed();
    const qint64 buildCpuNs = cpuNs() - cpuBefore;
    const qint64 rssAfter = rssKiB();
    const double addedMiB = double(rssAfter - rssBefore) / 1024;
    // The memory goal scales with the size: 64 MiB at a million entries is 6.4 MiB at 100000, so
    // 12.8 MiB added there prints a ratio of 2.00.
    std::printf("index build: %.1f ms (%.1f ms of CPU, at nice %d); resident memory added: %.1f MiB (%.1f bytes an "
                "entry; goal 64 MiB at 1,000,000: ratio %.2f)\n",
        ms(buildNs), ms(buildCpuNs), niceness, addedMiB, addedMiB * 1024 * 1024 / count,
        addedMiB / (64.0 * count / 1000000));

    // The texts fit the generated names: "zanzibar" is in one file only, the accented text is in
    // lower case while the names have a capital, and the wildcards have the shape of names such as
    // Invoice-15.mp3.
    const Query queries[] = {
        { "rare", QStringLiteral("zanzibar") },
        { "common", QStringLiteral("report") },
        { "two-letter", QStringLiteral("re") },
        { "accented", QStringLiteral("r\u00e9sum\u00e9") },
        { "wildcards", QStringLiteral("inv*ce-1?") },
    };
    // Filled in the order of queries; the plocate loop below pairs the two by index.
    std::vector<qint64> indexMedians;
    for (const Query &q : queries) {
        int found = 0;
        timeQuery(*index, q.text, &found); // warm
        std::vector<qint64> times;
        for (int r = 0; r < kRounds; ++r)
            times.push_back(timeQuery(*index, q.text, &found));
        indexMedians.push_back(median(times));
        std::printf("query %-10s \"%s\": median %.2f ms to the reply (%d shown; goal 8 ms: ratio %.2f)\n", q.label,
            qPrintable(q.text), ms(indexMedians.back()), found, ms(indexMedians.back()) / 8.0);
    }

    // Creation to the first answer that holds it, each after a quiet spell longer than the index's
    // coalescing of changes, as when a user saves a file now and then.
    std::vector<qint64> delays;
    for (int r = 0; r < kRounds; ++r) {
        {
            // Waits in an event loop and not in a sleep, so that signals and timers on this thread
            // are still served.
            QEventLoop quiet;
            QTimer::singleShot(150, &quiet, &QEventLoop::quit);
            quiet.exec();
        }
        // "notes 1" is folder 1 of generate(), which exists only from a count of 20 up. The round
        // number makes each name new, so a file from an earlier round cannot answer for this one.
        const QByteArray path = root + "/notes 1/fresh-" + QByteArray::number(r) + "-kiwi.txt";
        QElapsedTimer timer;
        // Started before open(), so the creation itself is part of the delay.
        timer.start();
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ::close(fd);
        const QString text = QStringLiteral("fresh-%1-kiwi").arg(r);
        while (!answerHas(*index, text, QFile::decodeName(path))) {
            QEventLoop wait;
            QObject::connect(index.get(), &HomeFileIndex::changed, &wait, &QEventLoop::quit);
            // A change signalled between the failed answer and the connection above would be
            // missed; the timer then limits the wait to 200 ms before the next question.
            QTimer::singleShot(200, &wait, &QEventLoop::quit);
            wait.exec();
        }
        delays.push_back(timer.nsecsElapsed());
    }
    std::printf("create to found: median %.1f ms\n", ms(median(delays)));

    if (!plocate.available()) {
        std::printf("plocate comparison skipped: updatedb.plocate is not installed\n");
    } else {
        const QString db = dir.path() + QStringLiteral("/plocate.db");
        // The empty prune lists override the system's configuration, which commonly leaves out
        // temporary folders, where this tree lies. "-l 0" turns off the visibility check, so that
        // an ordinary user can read the database.
        const qint64 updatedbNs = runTimed(plocate.updatedb,
            { QStringLiteral("-l"), QStringLiteral("0"), QStringLiteral("--prunepaths"), QString(),
                QStringLiteral("--prunefs"), QString(), QStringLiteral("--prunenames"), QString(),
                QStringLiteral("--prune-bind-mounts"), QStringLiteral("no"), QStringLiteral("-U"),
                QFile::decodeName(root), QStringLiteral("-o"), db });
        std::printf("updatedb.plocate: %.1f ms; index/plocate build ratio %.2f (goal <= 2)\n", ms(updatedbNs),
            double(buildNs) / double(updatedbNs));
        for (size_t i = 0; i < std::size(queries); ++i) {
            // "-i" ignores case and "-b" matches the file's name alone, not its path.
            const QStringList args { QStringLiteral("-d"), db, QStringLiteral("-i"), QStringLiteral("-b"),
                queries[i].text };
            // One run that is not counted, as the index had for each query.
            runTimed(plocate.locate, args);
            std::vector<qint64> times;
            for (int r = 0; r < kRounds; ++r)
                times.push_back(runTimed(plocate.locate, args));
            const qint64 m = median(times);
            std::printf("plocate %-10s: median %.2f ms; index/plocate ratio %.2f (goal <= 2)\n", queries[i].label,
                ms(m), double(indexMedians[i]) / double(m));
        }
    }
    // The index goes while its tree still stands; dir deletes the tree on return.
    index.reset();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // bench_search [--nice N] [SIZE...]: the worker runs at nice 19 as on the desktop, unless told.
    std::vector<int> sizes;
    int niceness = 19;
    const QStringList args = app.arguments().mid(1);
    // "--nice" takes the argument after it, and the rest are sizes: "--nice 0 50000" runs one tree
    // of 50000 entries at nice 0.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--nice") && i + 1 < args.size())
            niceness = args[++i].toInt();
        else
            sizes.push_back(args[i].toInt());
    }
    if (sizes.empty())
        sizes = { 100000, 1000000 };
    // Needs no tree, so it runs once and not for each size.
    matcherRun();
    const Plocate plocate = findPlocate();
    for (int count : sizes)
        runSize(count, niceness, plocate);
    return 0;
}
