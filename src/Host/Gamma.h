#pragma once

#include "KeloLogging.h"

#include <QList>
#include <QString>
#include <optional>

// The gamma ramps of one display output.
struct GammaRamps
{
    QString output;
    QList<quint16> red, green, blue;
    int size() const { return int(red.size()); }
    bool isValid() const { return red.size() > 1 && green.size() == red.size() && blue.size() == red.size(); }
    friend bool operator==(const GammaRamps &, const GammaRamps &) = default;
};

// Reads and writes the ramps of the main output.
class GammaBackend
{
public:
    virtual ~GammaBackend() = default;
    virtual std::optional<GammaRamps> read() = 0;
    virtual bool write(const GammaRamps &ramps) = 0;
};

// XRandR on an X11 display of our own (so it works whatever Qt platform plug-in runs); the primary
// output, else the first connected one with a CRTC.
class XRandrGamma final : public GammaBackend
{
public:
    // display: an X display name; empty for $DISPLAY.
    explicit XRandrGamma(const QByteArray &display = {});
    ~XRandrGamma() override;
    bool isOpen() const { return m_display != nullptr; }
    std::optional<GammaRamps> read() override;
    bool write(const GammaRamps &ramps) override;

private:
    struct Target;
    std::optional<Target> target();
    void *m_display = nullptr;
};

namespace GammaRules {
// A straight ramp from black to g of full scale: ramp[i] = round(65535 × g × i / (n − 1)).
QList<quint16> linearRamp(int size, double g);
}

// Dims through the gamma ramps while keeping the originals safe: they are written to a backup file
// before the first change, put back by restore(), and put back at the next start by recover() when
// a run ended without restoring them.
class GammaKeeper
{
public:
    GammaKeeper(GammaBackend &backend, QString backupPath);
    // Sets every channel to a straight ramp up to g; false when the ramps cannot be had.
    bool dim(double g);
    // Puts the originals back and forgets the backup file.
    bool restore();
    // After a crash: restores the ramps kept in the backup file, if there is one.
    bool recover();
    QString backupPath() const { return m_backupPath; }

private:
    bool saveBackup(const GammaRamps &ramps);
    GammaBackend &m_backend;
    QString m_backupPath;
    std::optional<GammaRamps> m_original;
    bool m_backupWritten = false;
};
