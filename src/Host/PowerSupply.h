#pragma once

#include "KeloLogging.h"

#include <QString>

// One reading of the host's power supplies, as the desktop shows it: all internal batteries
// together, and whether mains power is present.
struct PowerReading
{
    bool available = false; // false when the host exposes no power-supply class at all
    bool hasBattery = false;
    int level = 100; // percent, always 0..100
    bool charging = false;
    bool onAC = true;
};

namespace PowerSupply {
// Reads <sysRoot>/class/power_supply. Batteries of peripherals (scope "Device") and absent slots are
// ignored; several internal batteries are summed by energy (or charge) so that two half-full packs
// read as one half-full battery.
PowerReading read(const QString &sysRoot);
}
