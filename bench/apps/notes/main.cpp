// The notes window on large notes, in one run on the real views.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/debug/bench/apps/notes/bench_notes
//
// 1. A 1 MB note: the time from a click on "Aperçu" to the first frame that shows its preview,
//    against md4c alone parsing the same text (the floor of any Markdown preview of it).
// 2. A 5 MB note: the time from a keystroke in the editor to the first frame after it, against the
//    same keystroke in a bare TextArea holding the same text.
// Medians over several runs; both ratios printed.

#include "FrameTiming.h"
#include "NotesStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <md4c.h>

namespace {

using FrameTiming::findNamed;
using FrameTiming::toNextFrame;

// A note as people write them: headings, paragraphs with inline markup, bullets, quotes, rules.
QString noteOf(qsizetype bytes)
{
    static const QString block = QStringLiteral(
        "# Réunion du lundi\n\n"
        "Un paragraphe avec du **gras**, de l'*italique*, du ~~barré~~, du `code` et un [lien](https://example.org).\n"
        "- une puce avec *un peu* de texte\n"
        "* une autre puce\n"
        "> une citation, **forte**\n"
        "---\n"
        "## Suite\n"
        "Encore une ligne ordinaire, assez longue pour passer à la ligne dans une fenêtre étroite.\n\n");
    QString text;
    text.reserve(bytes + block.size());
    while (text.toUtf8().size() < bytes)
        text += block.repeated(64);
    return text;
}

void write(const QString &path, const QString &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

double median(QList<double> v)
{
    return FrameTiming::percentile(std::move(v), 0.5);
}

int noop(MD_BLOCKTYPE, void *, void *)
{
    return 0;
}
int noopSpan(MD_SPANTYPE, void *, void *)
{
    return 0;
}
int noopText(MD_TEXTTYPE, const MD_CHAR *, MD_SIZE, void *)
{
    return 0;
}

double md4cAlone(const QByteArray &utf8)
{
    MD_PARSER parser {};
    parser.flags = MD_FLAG_STRIKETHROUGH | MD_FLAG_NOHTML;
    parser.enter_block = noop;
    parser.leave_block = noop;
    parser.enter_span = noopSpan;
    parser.leave_span = noopSpan;
    parser.text = noopText;
    QElapsedTimer t;
    t.start();
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, nullptr);
    return double(t.nsecsElapsed()) / 1e6;
}

void click(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, FrameTiming::centreOf(item));
}

// Into the first lines of a text area as tall as its text: its centre lies far below the window.
void clickText(QQuickWindow *window, QQuickItem *area)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, area->mapToScene(QPointF(60, 20)).toPoint());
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
    constexpr int runs = 7;

    const QString folder = home.path() + QStringLiteral("/Documents/Kelo Notes");
    QDir().mkpath(folder);
    const QString one = folder + QStringLiteral("/un-mega.md"), five = folder + QStringLiteral("/cinq-megas.md");
    const QString oneText = noteOf(1 << 20), fiveText = noteOf(5 << 20);
    write(one, oneText);
    write(five, fiveText);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickView notes(&engine, nullptr);
    notes.setResizeMode(QQuickView::SizeRootObjectToView);
    notes.resize(1100, 760);
    notes.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kelo/Apps/Notes/NotesAppView.qml")));
    if (notes.status() != QQuickView::Ready) {
        std::fprintf(stderr, "bench_notes: the notes window did not load\n");
        return 1;
    }
    notes.show();
    QQuickItem *root = notes.rootObject();
    auto *store = root->property("model").value<NotesStore *>();
    if (!store) {
        std::fprintf(stderr, "bench_notes: no store\n");
        return 1;
    }
    FrameTiming::settle(1);

    // 1. The preview of 1 MB.
    store->setSelectedID(QDir::cleanPath(one));
    FrameTiming::settle(1);
    QList<double> preview, md4c;
    for (int i = 0; i < runs; ++i) {
        QQuickItem *write = findNamed(root, QStringLiteral("writeSegment"));
        QQuickItem *show = findNamed(root, QStringLiteral("previewSegment"));
        if (!write || !show) {
            std::fprintf(stderr, "bench_notes: no segments\n");
            return 1;
        }
        click(&notes, write);
        FrameTiming::settle(0.5);
        preview << toNextFrame(&notes, [&] { click(&notes, show); });
        FrameTiming::settle(0.5);
        md4c << md4cAlone(oneText.toUtf8());
    }
    if (!findNamed(root, QStringLiteral("markdownPreview"))) {
        std::fprintf(stderr, "bench_notes: no preview shown\n");
        return 1;
    }
    std::printf("preview of a 1 MB note: click to first frame %.1f ms; md4c alone on it %.1f ms; ratio %.2f\n",
        median(preview), median(md4c), median(preview) / median(md4c));

    // 2. A keystroke in 5 MB, against a bare TextArea.
    click(&notes, findNamed(root, QStringLiteral("writeSegment")));
    store->setSelectedID(QDir::cleanPath(five));
    FrameTiming::settle(1);
    QQuickItem *editor = findNamed(root, QStringLiteral("noteEditor"));
    if (!editor) {
        std::fprintf(stderr, "bench_notes: no editor\n");
        return 1;
    }
    clickText(&notes, editor);
    FrameTiming::settle(0.5);
    QList<double> typed;
    for (int i = 0; i < runs * 3; ++i) {
        typed << toNextFrame(&notes, [&] { QTest::keyClick(&notes, Qt::Key_A); });
        FrameTiming::settle(0.05);
    }

    QQuickView bare(&engine, nullptr);
    bare.setResizeMode(QQuickView::SizeRootObjectToView);
    bare.resize(1100 - 240, 760 - 42);
    QQmlComponent area(&engine);
    area.setData("import QtQuick\nimport QtQuick.Controls.Basic\n"
                 "ScrollView { TextArea { objectName: 'bare'; textFormat: TextEdit.PlainText; font.pixelSize: 14; "
                 "background: null } }\n",
        QUrl());
    auto *scroll = qobject_cast<QQuickItem *>(area.create());
    if (!scroll) {
        std::fprintf(stderr, "bench_notes: %s\n", qPrintable(area.errorString()));
        return 1;
    }
    scroll->setParentItem(bare.contentItem());
    scroll->setSize(bare.size());
    QQuickItem *bareArea = findNamed(scroll, QStringLiteral("bare"));
    bareArea->setProperty("text", fiveText);
    bare.show();
    FrameTiming::settle(1);
    clickText(&bare, bareArea);
    FrameTiming::settle(0.5);
    QList<double> bareTyped;
    for (int i = 0; i < runs * 3; ++i) {
        bareTyped << toNextFrame(&bare, [&] { QTest::keyClick(&bare, Qt::Key_A); });
        FrameTiming::settle(0.05);
    }
    std::printf("a keystroke in a 5 MB note: %.1f ms to the next frame; in a bare TextArea %.1f ms; ratio %.2f\n",
        median(typed), median(bareTyped), median(typed) / median(bareTyped));
    std::printf("  characters typed: %lld into the note, %lld into the bare area, of %d keystrokes each\n",
        (long long)(store->selectedNote().text.size() - fiveText.size()),
        (long long)(bareArea->property("text").toString().size() - fiveText.size()), runs * 3);
    delete scroll;
    return 0;
}
