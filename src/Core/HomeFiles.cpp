#include "HomeFiles.h"

#include "HomeFileIndex.h"
#include "Scheduler.h"

#include <QCoreApplication>
#include <QDir>

namespace {
HomeFileIndex *installed = nullptr;

// The real index over $HOME, made on first use. It stops when the application is about to quit,
// so its worker never outlives the event loop, and its rescan runs on the desktop's one clock.
HomeFileIndex &realIndex()
{
    static InotifyHomeFileIndex *index = [] {
        InotifyHomeFileIndex::Options options;
        options.root = QDir::homePath();
        options.ticker = [](int ms, QObject *context, std::function<void()> tick) {
            Scheduler::instance().every(ms, context, std::move(tick));
        };
        auto *made = new InotifyHomeFileIndex(std::move(options), QCoreApplication::instance());
        QObject::connect(
            QCoreApplication::instance(), &QCoreApplication::aboutToQuit, made, &InotifyHomeFileIndex::stop);
        return made;
    }();
    return *index;
}
} // namespace

HomeFileIndex &HomeFiles::index()
{
    if (installed)
        return *installed;
    return realIndex();
}

void HomeFiles::setIndex(HomeFileIndex *index)
{
    installed = index;
}
