// Lists one folder of many entries through FilesModel (read, stat, type names, natural sort, and
// the hand-over to the GUI thread) and with `ls -f` (no sort), in the same run, and prints the
// ratio of the best of a few runs of each.
#include "FilesModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int runs = 5;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QStringList extensions = { "txt", "png", "md", "pdf", "cpp", "" };
    for (int i = 0; i < count; ++i) {
        const QString ext = extensions.at(i % extensions.size());
        const QString name = QStringLiteral("Fichier %1%2").arg(i).arg(ext.isEmpty() ? QString() : "." + ext);
        const int fd = ::open(QFile::encodeName(dir.filePath(name)).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) {
            out << "cannot create the fixture\n";
            return 1;
        }
        ::close(fd);
    }

    qint64 bestModel = -1, bestLs = -1;
    for (int r = 0; r < runs; ++r) {
        FilesModel model;
        QEventLoop loop;
        QObject::connect(&model, &FilesModel::listingApplied, &loop, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        model.init(dir.path());
        loop.exec();
        const qint64 us = t.nsecsElapsed() / 1000;
        if (model.itemCount() != count) {
            out << "listed " << model.itemCount() << " of " << count << " entries\n";
            return 1;
        }
        bestModel = bestModel < 0 ? us : std::min(bestModel, us);

        QProcess ls;
        t.restart();
        ls.start(QStringLiteral("/bin/ls"), { QStringLiteral("-f"), dir.path() });
        ls.waitForFinished(-1);
        ls.readAllStandardOutput();
        const qint64 lsUs = t.nsecsElapsed() / 1000;
        bestLs = bestLs < 0 ? lsUs : std::min(bestLs, lsUs);
    }

    out << "entries: " << count << "\n"
        << "FilesModel listing: " << bestModel / 1000.0 << " ms (best of " << runs << ")\n"
        << "ls -f: " << bestLs / 1000.0 << " ms (best of " << runs << ")\n"
        << "ratio FilesModel / ls -f: " << double(bestModel) / double(std::max<qint64>(bestLs, 1)) << "\n";
    return 0;
}
