#include "HomeFiles.h"

#include "HomeFileIndex.h"

namespace {
// Until the walker lands: an index that knows no file.
class EmptyHomeFileIndex final : public HomeFileIndex
{
public:
    void start() override { }
    void query(const QString &, int, QObject *context, Reply reply) override
    {
        QMetaObject::invokeMethod(
            context, [reply] { reply({}); }, Qt::QueuedConnection);
    }
};

HomeFileIndex *installed = nullptr;
} // namespace

HomeFileIndex &HomeFiles::index()
{
    if (installed)
        return *installed;
    static EmptyHomeFileIndex empty;
    return empty;
}

void HomeFiles::setIndex(HomeFileIndex *index)
{
    installed = index;
}
