#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace CommandLine {
// The folder that follows the first "--make-iconset" among all arguments (the program's own path
// included); none when the option is absent or last.
std::optional<QString> iconsetFolder(const QStringList &arguments);
} // namespace CommandLine
