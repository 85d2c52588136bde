// The notes window on large and hostile notes, in one run on the real views.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/release/bench/apps/notes/bench_notes
//
// For each note, placed in the notes folder before the window opens: the longest stall of the GUI
// thread (the longest gap between two turns of its event loop, as bench/apps/terminal measures it)
// while the window opens on it, while the list switches to it, on a keystroke in it (and its
// autosave) and on showing its preview; the frames a spinning square got meanwhile (they must go
// on); and the resident memory above the idle process while it is open. Each figure beside the same
// action on a 10 kB note, with the ratio.

#include "FrameTiming.h"
#include "KeloNote.h"
#include "NotesStore.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <unistd.h>

namespace {

using FrameTiming::findNamed;

QString repeatedTo(const QString &piece, qsizetype chars)
{
    QString out;
    out.reserve(chars + piece.size());
    while (out.size() < chars)
        out += piece;
    return out;
}

QString linesTo(qsizetype bytes, const std::function<QString(int)> &line)
{
    QString out;
    qsizetype size = 0;
    for (int i = 1; size < bytes; ++i) {
        const QString l = line(i);
        out += l;
        size += l.toUtf8().size();
    }
    return out;
}

struct Case
{
    const char *name;
    std::function<QString()> make;
};

const QList<Case> &cases()
{
    static const QList<Case> all = {
        { "10 kB of lines",
            [] { return linesTo(10 << 10, [](int i) { return QStringLiteral("Ligne %1 d'une note courte.\n").arg(i); }); } },
        { "one line of 2,000,000 chars",
            [] { return repeatedTo(QStringLiteral("abcdéfghijklmnopqrstuvwxyz"), 2000000).left(2000000); } },
        { "5 MB of ordinary lines",
            [] {
                return linesTo(5 << 20, [](int i) {
                    return QStringLiteral("Ligne %1 d'une note ordinaire, avec du **gras** et un `code`.\n").arg(i);
                });
            } },
        { "1 MB long list",
            [] { return QStringLiteral("# Liste\n") + linesTo(1 << 20, [](int i) { return QStringLiteral("- élément %1\n").arg(i); }); } },
        { "2 MB long paragraphs",
            [] {
                return linesTo(2 << 20, [](int i) { return repeatedTo(QStringLiteral("mot%1 ").arg(i % 10), 6000) + "\n\n"; });
            } },
        { "4 MB long paragraphs",
            [] {
                return linesTo(4 << 20, [](int i) { return repeatedTo(QStringLiteral("mot%1 ").arg(i % 10), 1500) + "\n\n"; });
            } },
        { "1 MB many headings",
            [] { return linesTo(1 << 20, [](int i) { return QStringLiteral("# Titre %1\n\n## Partie\n").arg(i); }); } },
        { "nesting 3000 deep",
            [] {
                auto nested = [](const QString &o, const QString &m, const QString &c) { return o.repeated(3000) + m + c.repeated(3000); };
                return QStringLiteral("Imbrications\n") + nested("*a ", "x", " a*") + "\n" + nested("[", "lien", "](https://a.org)")
                    + "\n" + nested("**`", "c", "`**") + "\n" + nested("~~_", "s", "_~~") + "\n";
            } },
        // Just within what the editor takes, to measure its limits.
        { "editor's size limit, lines",
            [] {
                return linesTo(NotesRules::kEditorMaxChars - 200,
                    [](int i) { return QStringLiteral("Ligne %1 d'une note ordinaire, avec du **gras**.\n").arg(i); });
            } },
        { "editor's line limit",
            [] { return repeatedTo(QStringLiteral("abcdéfghijklmnopqrstuvwxyz"), NotesRules::kEditorMaxLineChars).left(NotesRules::kEditorMaxLineChars) + "\nfin\n"; } },
    };
    return all;
}

void write(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
        f.setFileTime(modified, QFileDevice::FileModificationTime);
    }
}

// What the process holds in memory, after handing back to the system what the allocator keeps
// freed: the figure of one case must not carry the pages of the one before.
double residentMB()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

struct Figures
{
    FrameTiming::Sample open, switched, typed, preview;
    double rssMB = 0;
    bool editable = false;
    bool landed = false;
};

// The longest stall and the frames while act runs once, inside a measured second and a half.
FrameTiming::Sample during(QQuickWindow *window, const std::function<void()> &act)
{
    QTimer::singleShot(50, window, act);
    return FrameTiming::measure(window, 1.5);
}

QQuickItem *rowTitled(QQuickItem *in, const QString &title)
{
    if (!in)
        return nullptr;
    if (in->objectName() == QLatin1String("noteRow") && in->property("title").toString() == title)
        return in;
    for (QQuickItem *c : in->childItems())
        if (QQuickItem *f = rowTitled(c, title))
            return f;
    return nullptr;
}

void click(QQuickWindow *window, QQuickItem *item)
{
    if (item)
        QTest::mouseClick(window, Qt::LeftButton, {}, FrameTiming::centreOf(item));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);

    const QString folder = home.path() + QStringLiteral("/Documents/Kelo Notes");
    QDir().mkpath(folder);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The desktop stands for itself as a square that turns at every frame: its frames must go on.
    QQuickView desk(&engine, nullptr);
    desk.setResizeMode(QQuickView::SizeRootObjectToView);
    desk.resize(1100, 760);
    QQmlComponent deskComponent(&engine);
    deskComponent.setData("import QtQuick\nRectangle { color: '#1c1c1e'; Rectangle { width: 40; height: 40; color: 'orange';"
                          " RotationAnimation on rotation { from: 0; to: 360; duration: 2000; loops: Animation.Infinite } } }",
        QUrl());
    auto *root = qobject_cast<QQuickItem *>(deskComponent.create());
    if (!root) {
        std::fprintf(stderr, "bench_notes: %s\n", qPrintable(deskComponent.errorString()));
        return 1;
    }
    root->setParentItem(desk.contentItem());
    root->setSize(desk.size());
    desk.show();
    FrameTiming::settle(1);

    QQmlComponent notesComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Apps/Notes/NotesAppView.qml")));
    if (notesComponent.isError()) {
        std::fprintf(stderr, "bench_notes: %s\n", qPrintable(notesComponent.errorString()));
        return 1;
    }

    QList<Figures> all;
    // The first window also compiles the views and loads the fonts: a first round on the 10 kB note
    // takes that out of its figures.
    // A word given picks the cases whose names hold it, beside the 10 kB note.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QList<Case> rounds;
    QList<int> picked;
    for (int i = 0; i < cases().size(); ++i)
        if (i == 0 || QString::fromLatin1(cases().at(i).name).contains(only)) {
            rounds << cases().at(i);
            picked << i;
        }
    rounds.prepend(cases().first());
    for (const Case &c : rounds) {
        for (const QString &name : QDir(folder).entryList({ QStringLiteral("*.md") }, QDir::Files))
            QFile::remove(folder + u'/' + name);
        const QString text = c.make();
        const QString big = folder + QStringLiteral("/grande.md");
        write(folder + QStringLiteral("/autre.md"), "# Autre\ncourte\n", QDateTime::currentDateTime().addDays(-1));
        write(big, text.toUtf8(), QDateTime::currentDateTime());
        FrameTiming::settle(0.3);
        const double idleMB = residentMB();

        Figures f;
        f.editable = NotesRules::editorRefusal(text).isEmpty();
        QQuickItem *view = nullptr;
        // The window opens on the note: it is the newest.
        f.open = during(&desk, [&] {
            view = qobject_cast<QQuickItem *>(notesComponent.create());
            if (view) {
                view->setParentItem(root);
                view->setSize(root->size());
            }
        });
        if (!view) {
            std::fprintf(stderr, "bench_notes: the notes window did not open\n");
            return 1;
        }
        auto *store = view->property("model").value<NotesStore *>();
        click(&desk, rowTitled(view, QStringLiteral("Autre")));
        FrameTiming::settle(0.5);
        f.switched = during(&desk, [&] { click(&desk, rowTitled(view, NotesRules::rowText(NotesRules::title(text)))); });
        // A keystroke at the start of the note; the autosave 0.6 s later falls in the same period.
        if (QQuickItem *editor = findNamed(view, QStringLiteral("noteEditor")); editor && editor->isVisible()) {
            QTest::mouseClick(&desk, Qt::LeftButton, {}, editor->mapToScene(QPointF(60, 20)).toPoint());
            QTest::keyClick(&desk, Qt::Key_Home, Qt::ControlModifier);
            FrameTiming::settle(0.3);
        }
        f.typed = during(&desk, [&] { QTest::keyClick(&desk, Qt::Key_K); });
        f.landed = store && store->note(QDir::cleanPath(big)).text.size() == text.size() + 1;
        f.preview = during(&desk, [&] { click(&desk, findNamed(view, QStringLiteral("previewSegment"))); });
        f.rssMB = residentMB() - idleMB;
        delete view;
        FrameTiming::settle(0.3);
        all << f;
    }
    all.removeFirst();

    const Figures &base = all.first();
    auto ratio = [](double a, double b) { return b > 0.5 ? a / b : a / 0.5; };
    std::printf("longest GUI stall in ms (ratio to the 10 kB note); frames of the spinning square in each 1.5 s\n");
    std::printf("%-30s %6s %15s %15s %15s %15s %9s %8s\n", "note", "MB", "open", "switch", "keystroke",
        "preview", "RSS MB", "RSS/size");
    for (int r = 0; r < all.size(); ++r) {
        const Figures &f = all.at(r);
        const int i = picked.at(r);
        const double mb = double(cases().at(i).make().toUtf8().size()) / (1 << 20);
        auto cell = [&](const FrameTiming::Sample &s, const FrameTiming::Sample &b) {
            return QStringLiteral("%1 (%2) %3f").arg(s.longestStallMs, 0, 'f', 0).arg(ratio(s.longestStallMs, b.longestStallMs), 0, 'f', 1).arg(s.frames);
        };
        std::printf("%-30s %6.2f %15s %15s %15s %15s %9.1f %8.1f  %s%s\n", cases().at(i).name, mb,
            qPrintable(cell(f.open, base.open)), qPrintable(cell(f.switched, base.switched)),
            qPrintable(cell(f.typed, base.typed)), qPrintable(cell(f.preview, base.preview)), f.rssMB,
            mb > 0 ? f.rssMB / mb : 0, f.editable ? "editor" : "read-only", f.landed ? ", key landed" : "");
    }
    return 0;
}
