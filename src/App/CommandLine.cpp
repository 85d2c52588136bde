/*
 * Picks one option's value out of the raw argument list, without needing an application object.
 */
#include "CommandLine.h"

namespace CommandLine {
std::optional<QString> iconsetFolder(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--make-iconset"));
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}
} // namespace CommandLine
