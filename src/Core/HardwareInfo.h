#pragma once

#include <QString>

// Read-only facts about the host, formatted for display.
namespace HardwareInfo {
QString userName();
} // namespace HardwareInfo
