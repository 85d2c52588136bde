#pragma once

#include <QString>

// The host's clipboard (QClipboard), where the desktop puts what the user copies. GUI thread only.
// Tests use the real clipboard of the offscreen platform.
class HostClipboard
{
public:
    // False when the host has no clipboard (no GUI application).
    bool setText(const QString &text);
};
