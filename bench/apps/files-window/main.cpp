// Frame times of a Files window scrolling a folder of many entries, against a bare ListView of the
// same names, in the same run.
#include "FileIconProvider.h"
#include "FrameTiming.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs the same scripted scroll over two views and compares the time between their frames. main
// fills a temporary folder with empty files, waits until the Files window's model has counted
// them, and passes its grid to scroll; the same names then go to a plain ListView through a
// QStringListModel. The QML texts are written out as files because QQuickView loads its source
// from a URL.
const char *kFiles = R"(
import QtQuick
import Kelo.Apps.Files
Item {
    required property url start
    width: 1100; height: 700
    FilesAppView { anchors.fill: parent; startUrl: parent.start }
})";

// The required property display is filled from the role of that name, which QStringListModel
// provides.
const char *kBare = R"(
import QtQuick
ListView {
    width: 1100; height: 700
    delegate: Text { required property string display; text: display; height: 24 }
})";

struct Times
{
    double mean = 0, worst = 0;
};

// Moves the view's content a step per frame and records the time between frames.
Times scroll(QQuickView &view, QQuickItem *flickable, int frames)
{
    QList<double> gaps;
    QElapsedTimer clock;
    int n = 0;
    // Declared last, so it is destroyed first: as the connection's context it cuts the lambda off
    // before the locals it captures go away. It also makes the lambda run on this thread if the
    // signal comes from a render thread.
    QEventLoop loop;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        // The first swap only starts the clock. With 300 frames the loop quits at swap 301, which
        // leaves 300 gaps.
        if (n > 0)
            gaps.append(clock.nsecsElapsed() / 1e6);
        clock.restart();
        if (++n > frames)
            loop.quit();
        flickable->setProperty("contentY", flickable->property("contentY").toReal() + 37);
        // Asks for the next frame, whose swap calls this lambda again; the update before exec
        // starts the chain.
        view.update();
    });
    view.update();
    loop.exec();
    Times t;
    for (double g : gaps) {
        t.mean += g / gaps.size();
        t.worst = std::max(t.worst, g);
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int frames = 300;
    QTextStream out(stdout);

    QTemporaryDir dir;
    QStringList names;
    const QStringList extensions = { "txt", "png", "md", "pdf", "cpp", "" };
    for (int i = 0; i < count; ++i) {
        // The six endings repeat in turn: entry 0 is "Fichier 0.txt" and entry 5 is "Fichier 5",
        // without a dot.
        const QString ext = extensions.at(i % extensions.size());
        const QString name = QStringLiteral("Fichier %1%2").arg(i).arg(ext.isEmpty() ? QString() : "." + ext);
        names.append(name);
        const int fd = ::open(QFile::encodeName(dir.filePath(name)).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            out << "cannot create the fixture\n";
            return 1;
        }
        ::close(fd);
    }

    const auto source = [&](const char *name, const char *text) {
        // Written outside dir, since an extra file there would be listed among the entries.
        QFile f(QDir::tempPath() + "/" + QString::fromLatin1(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return QUrl::fromLocalFile(f.fileName());
    };

    QQuickView files;
    files.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    FileIconProvider::install(files.engine());
    // Initial properties apply when the root object is created, so they must be set before
    // setSource; start is a required property.
    files.setInitialProperties({ { "start", QUrl::fromLocalFile(dir.path()) } });
    files.setSource(source("bench_files_window.qml", kFiles));
    if (files.status() != QQuickView::Ready) {
        out << "cannot load the window\n";
        return 1;
    }
    files.show();
    QQuickItem *grid = FrameTiming::findNamed(files.rootObject(), QStringLiteral("grid"));
    // The first child of the root item is the FilesAppView declared in kFiles.
    QObject *model = files.rootObject()->childItems().first()->property("model").value<QObject *>();
    // The listing arrives through the event loop, so events are processed until the count is
    // reached; scrolling earlier would measure a partly filled grid.
    while (model->property("itemCount").toInt() < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const Times window = scroll(files, grid, frames);
    // Keeps this window from drawing while the bare list is measured.
    files.hide();

    // Declared before the view that uses it, so it outlives that view.
    QStringListModel listModel(names);
    QQuickView bare;
    bare.setInitialProperties({ { "model", QVariant::fromValue(&listModel) } });
    bare.setSource(source("bench_files_bare.qml", kBare));
    bare.show();
    const Times list = scroll(bare, bare.rootObject(), frames);

    out << "entries: " << count << ", frames: " << frames << "\n";
    out << "Files grid: mean " << window.mean << " ms, worst " << window.worst << " ms\n";
    out << "bare ListView: mean " << list.mean << " ms, worst " << list.worst << " ms\n";
    out << "ratio (mean): " << (list.mean > 0 ? window.mean / list.mean : 0) << "\n";
    return 0;
}
