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
#include "LargeNotes.h"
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

using LargeNotes::linesTo;

struct Case
{
    const char *name;
    std::function<QString()> make;
};

const QList<Case> &cases()
{
    static const QList<Case> all = {
        { "10 kB of lines", [] { return LargeNotes::ordinary(); } },
        { "one line of 2,000,000 chars", [] { return LargeNotes::oneLongLine(2000000); } },
        { "5 MB of ordinary lines", [] { return LargeNotes::ordinaryLines(5 << 20); } },
        { "1 MB long list", [] { return LargeNotes::longList(1 << 20); } },
        { "2 MB long paragraphs", [] { return LargeNotes::longParagraphs(2 << 20, 6000); } },
        { "4 MB long paragraphs", [] { return LargeNotes::longParagraphs(4 << 20, 1500); } },
        { "1 MB many headings", [] { return LargeNotes::manyHeadings(1 << 20); } },
        { "nesting 3000 deep", [] { return LargeNotes::deepNesting(3000); } },
        // Just within what the editor takes, to measure its limits.
        { "editor's size limit, lines",
            [] {
                return linesTo(NotesRules::kEditorMaxChars - 200,
                    [](int i) { return QStringLiteral("Ligne %1 d'une note ordinaire, avec du **gras**.\n").arg(i); });
            } },
        { "editor's line limit", [] { return LargeNotes::oneLongLine(NotesRules::kEditorMaxLineChars) + "\nfin\n"; } },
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
