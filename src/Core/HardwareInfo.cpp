#include "HardwareInfo.h"

#include <QtGlobal>

namespace HardwareInfo {
QString userName()
{
    return qEnvironmentVariable("USER");
}
} // namespace HardwareInfo
