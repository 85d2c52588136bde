/*
 * Reads the environment afresh on each call; nothing is cached.
 */
#include "RealParts.h"

bool RealParts::required()
{
    const QByteArray value = qgetenv("KELO_REQUIRE_REAL_PARTS").trimmed();
    // Unset, blank or " 0 " gives false; even "false" gives true.
    return !value.isEmpty() && value != "0";
}
