#pragma once

#include <QString>

namespace HomePath {
// PATH with the home folder written "~": "/home/ana" is "~", "/home/ana/x" is "~/x"; any other path
// ("/home/anabel", "/srv/home/ana") is returned as it is. Trailing slashes of HOME do not count; an
// empty home or "/" abbreviates nothing.
QString abbreviated(const QString &path, const QString &home);
} // namespace HomePath
