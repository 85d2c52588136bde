#pragma once

#include "Theme.h"
#include "Tiling.h"

#include <QRectF>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One window of the desktop, as a value. Frames are in desktop coordinates: origin at the top-left
// corner of the desktop area, y growing downwards.
struct WinState
{
    Q_GADGET
    QML_VALUE_TYPE(winState)
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(KeloAppKind::Value kind MEMBER kind)
    Q_PROPERTY(QRectF frame MEMBER frame)
    Q_PROPERTY(double z MEMBER z)
    Q_PROPERTY(bool isMinimized MEMBER isMinimized)
    Q_PROPERTY(Tiling::Value tiling MEMBER tiling)
    Q_PROPERTY(bool hasRestoreFrame READ hasRestoreFrame)
    Q_PROPERTY(QRectF restoreFrame READ restoreFrameOrNull)
    Q_PROPERTY(bool hasPayload READ hasPayload)
    Q_PROPERTY(QUrl payload READ payloadOrEmpty)

public:
    QUuid id;
    KeloAppKind::Value kind = KeloAppKind::Files;
    QRectF frame;
    // Stacking key: larger is in front. Every value comes from the manager's counter, so none repeats.
    double z = 0;
    bool isMinimized = false;
    Tiling::Value tiling = Tiling::None;
    // The free frame from before the window was tiled; present only while it is tiled.
    std::optional<QRectF> restoreFrame;
    // The start folder or address for the window's app; fixed when the window is made.
    std::optional<QUrl> payload;

    QString idText() const { return id.toString(QUuid::WithoutBraces); }
    bool hasRestoreFrame() const { return restoreFrame.has_value(); }
    QRectF restoreFrameOrNull() const { return restoreFrame.value_or(QRectF()); }
    bool hasPayload() const { return payload.has_value(); }
    QUrl payloadOrEmpty() const { return payload.value_or(QUrl()); }

    friend bool operator==(const WinState &, const WinState &) = default;
};
Q_DECLARE_METATYPE(WinState)
