/*
 * Replaces a leading home folder with a tilde, matching it with its slash so that only whole
 * folder names count.
 */
#include "HomePath.h"

namespace HomePath {

QString abbreviated(const QString &path, const QString &home)
{
    QString h = home;
    while (h.size() > 1 && h.endsWith(u'/'))
        h.chop(1);
    if (h.isEmpty() || h == u"/")
        return path;
    if (path == h)
        return QStringLiteral("~");
    if (path.startsWith(h + u'/'))
        return u'~' + path.mid(h.size());
    return path;
}

} // namespace HomePath
