/*
 * Reads and writes the gamma ramps of one X output, and dims a screen so that its original ramps
 * can be put back, even by a later process. dim() reads the originals once, saves them as JSON and
 * writes linear ramps in their place; restore() writes the originals back and removes the file.
 * When this process holds no originals, restore() turns to recover(), which applies the saved file
 * if it fits the current output. A new process should recover before it first dims: otherwise
 * dim() would take ramps left dimmed for the originals and save them over the real ones.
 */
#include "Gamma.h"

#include "KeloLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

// ---- XRandR ----

struct XRandrGamma::Target
{
    // The CRTC is what RandR attaches gamma to; the output's name travels with the ramps so that a
    // backup can be matched to its screen.
    RRCrtc crtc;
    QString output;
};

// An empty name lets Xlib use DISPLAY. On any failure m_display ends up null, which makes
// target(), and through it read() and write(), fail without touching X.
XRandrGamma::XRandrGamma(const QByteArray &display)
{
    m_display = XOpenDisplay(display.isEmpty() ? nullptr : display.constData());
    if (!m_display) {
        qCWarning(lcGamma) << "cannot open the X display" << (display.isEmpty() ? qgetenv("DISPLAY") : display);
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // Per-CRTC gamma needs RandR 1.2.
    if (!XRRQueryExtension(static_cast<Display *>(m_display), &event, &error)
        || !XRRQueryVersion(static_cast<Display *>(m_display), &major, &minor) || major < 1
        || (major == 1 && minor < 2)) {
        qCWarning(lcGamma) << "the X server has no RandR 1.2: no gamma per output";
        XCloseDisplay(static_cast<Display *>(m_display));
        m_display = nullptr;
    }
}

XRandrGamma::~XRandrGamma()
{
    if (m_display)
        XCloseDisplay(static_cast<Display *>(m_display));
}

// Picks the primary output if it is usable, otherwise the first usable one in the server's list.
// It runs again for each read and write, so a changed screen layout is noticed.
std::optional<XRandrGamma::Target> XRandrGamma::target()
{
    if (!m_display)
        return std::nullopt;
    auto *dpy = static_cast<Display *>(m_display);
    const Window root = DefaultRootWindow(dpy);
    // The "Current" call returns the configuration the server already knows and does not probe the
    // hardware, which would be slow.
    XRRScreenResources *res = XRRGetScreenResourcesCurrent(dpy, root);
    if (!res) {
        qCWarning(lcGamma) << "RandR gave no screen resources";
        return std::nullopt;
    }
    std::optional<Target> found;
    auto consider = [&](RROutput id) {
        XRROutputInfo *info = XRRGetOutputInfo(dpy, res, id);
        // A connected output without a CRTC is switched off and has no ramps to change. The name
        // is copied into a QString before the info is freed.
        if (info && info->connection == RR_Connected && info->crtc)
            found = Target { info->crtc, QString::fromLocal8Bit(info->name, info->nameLen) };
        if (info)
            XRRFreeOutputInfo(info);
    };
    if (const RROutput primary = XRRGetOutputPrimary(dpy, root))
        consider(primary);
    for (int i = 0; !found && i < res->noutput; ++i)
        consider(res->outputs[i]);
    XRRFreeScreenResources(res);
    if (!found)
        qCWarning(lcGamma) << "no connected output to dim";
    return found;
}

std::optional<GammaRamps> XRandrGamma::read()
{
    const auto t = target();
    if (!t)
        return std::nullopt;
    auto *dpy = static_cast<Display *>(m_display);
    XRRCrtcGamma *g = XRRGetCrtcGamma(dpy, t->crtc);
    if (!g) {
        qCWarning(lcGamma) << "cannot read the gamma ramps of" << t->output;
        return std::nullopt;
    }
    GammaRamps r;
    r.output = t->output;
    for (int i = 0; i < g->size; ++i) {
        r.red << g->red[i];
        r.green << g->green[i];
        r.blue << g->blue[i];
    }
    XRRFreeGamma(g);
    if (!r.isValid()) {
        qCWarning(lcGamma) << "the gamma ramps of" << t->output << "are unusable";
        return std::nullopt;
    }
    return r;
}

bool XRandrGamma::write(const GammaRamps &ramps)
{
    const auto t = target();
    if (!t || !ramps.isValid())
        return false;
    auto *dpy = static_cast<Display *>(m_display);
    // The output may have changed since the ramps were read, and the copy below fills exactly as
    // many entries as the CRTC takes.
    if (XRRGetCrtcGammaSize(dpy, t->crtc) != ramps.size()) {
        qCWarning(lcGamma) << "the ramps to write do not fit" << t->output;
        return false;
    }
    XRRCrtcGamma *g = XRRAllocGamma(ramps.size());
    if (!g)
        return false;
    for (int i = 0; i < ramps.size(); ++i) {
        g->red[i] = ramps.red[i];
        g->green[i] = ramps.green[i];
        g->blue[i] = ramps.blue[i];
    }
    XRRSetCrtcGamma(dpy, t->crtc, g);
    XRRFreeGamma(g);
    // Without this the request could wait in Xlib's buffer; XSync sends it and waits until the
    // server has handled it.
    XSync(dpy, False);
    return true;
}

// ---- rules and the keeper ----

namespace GammaRules {
// Rises evenly from 0 to 65535 * g: size 3 with g 0.5 gives 0, 16384, 32768. The clamp keeps
// values within quint16, and sizes below 2 return an empty ramp because size - 1 is the divisor.
QList<quint16> linearRamp(int size, double g)
{
    QList<quint16> ramp;
    if (size < 2)
        return ramp;
    g = std::clamp(g, 0.0, 1.0);
    ramp.reserve(size);
    for (int i = 0; i < size; ++i)
        ramp << quint16(std::lround(65535.0 * g * i / (size - 1)));
    return ramp;
}
} // namespace GammaRules

namespace {
QJsonArray toJson(const QList<quint16> &v)
{
    QJsonArray a;
    for (quint16 x : v)
        a.append(int(x));
    return a;
}

std::optional<QList<quint16>> fromJson(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<quint16> out;
    for (const QJsonValue &x : value.toArray()) {
        // One bad entry rejects the whole list. Without the range test a value would wrap in
        // quint16, 65536 turning into 0.
        if (!x.isDouble() || x.toDouble() < 0 || x.toDouble() > 65535 || x.toDouble() != std::floor(x.toDouble()))
            return std::nullopt;
        out << quint16(x.toInt());
    }
    return out;
}
} // namespace

GammaKeeper::GammaKeeper(GammaBackend &backend, QString backupPath)
    : m_backend(backend)
    , m_backupPath(std::move(backupPath))
{ }

// QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed save
// leaves an earlier backup as it was.
bool GammaKeeper::saveBackup(const GammaRamps &r)
{
    QDir().mkpath(QFileInfo(m_backupPath).absolutePath());
    QSaveFile f(m_backupPath);
    const QJsonObject o { { QStringLiteral("output"), r.output }, { QStringLiteral("red"), toJson(r.red) },
        { QStringLiteral("green"), toJson(r.green) }, { QStringLiteral("blue"), toJson(r.blue) } };
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(o).toJson(QJsonDocument::Compact)) < 0 || !f.commit()) {
        qCWarning(lcGamma) << "cannot save the original ramps to" << m_backupPath << ':' << f.errorString();
        return false;
    }
    return true;
}

bool GammaKeeper::dim(double g)
{
    // Read only once: after the first dim the backend would return the dimmed ramps, and these
    // must not become the originals.
    if (!m_original) {
        m_original = m_backend.read();
        if (!m_original)
            return false;
    }
    // The originals reach the disk before the first change, so a crash cannot leave the screen dim.
    if (!m_backupWritten)
        m_backupWritten = saveBackup(*m_original);
    // Built from g alone, not from the ramps in force, so repeated calls do not add up: 0.5 twice
    // is still 0.5. All three channels get the same ramp.
    GammaRamps ramps { m_original->output, {}, {}, {} };
    ramps.red = ramps.green = ramps.blue = GammaRules::linearRamp(m_original->size(), g);
    return m_backend.write(ramps);
}

bool GammaKeeper::restore()
{
    if (!m_original)
        return recover();
    const bool ok = m_backend.write(*m_original);
    if (ok) {
        // The file goes only after the originals are back on the screen. m_original stays for the
        // next dim(), and clearing the flag makes that call save it again.
        QFile::remove(m_backupPath);
        m_backupWritten = false;
    } else {
        qCWarning(lcGamma) << "cannot put the original ramps back; they stay saved in" << m_backupPath;
    }
    return ok;
}

bool GammaKeeper::recover()
{
    QFile f(m_backupPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Reads at most 4 MiB (4 << 20 bytes), whatever the size of the file.
    const QJsonObject o = QJsonDocument::fromJson(f.read(4 << 20)).object();
    f.close();
    GammaRamps saved;
    saved.output = o.value(QStringLiteral("output")).toString();
    const auto r = fromJson(o.value(QStringLiteral("red")));
    const auto g = fromJson(o.value(QStringLiteral("green")));
    const auto b = fromJson(o.value(QStringLiteral("blue")));
    // All three channels or none: if one is missing or malformed, the ramps stay empty rather than
    // partly filled.
    if (r && g && b) {
        saved.red = *r;
        saved.green = *g;
        saved.blue = *b;
    }
    // Read before the backup is judged, since it can only be compared with a live output; without
    // one nothing is known against the file, so it is kept.
    const auto current = m_backend.read();
    if (!current) {
        qCDebug(lcGamma) << "no display to restore the saved ramps on; keeping" << m_backupPath;
        return false; // for a start that has one
    }
    // A backup of another output or another ramp size is not ours to apply; drop it.
    if (!saved.isValid() || saved.size() != current->size() || saved.output != current->output) {
        qCDebug(lcGamma) << "the saved ramps are not for" << current->output << "- dropped";
        QFile::remove(m_backupPath);
        return false;
    }
    // A failed write keeps the file, so a later call can try again.
    const bool ok = m_backend.write(saved);
    if (ok)
        QFile::remove(m_backupPath);
    else
        qCWarning(lcGamma) << "cannot put the saved ramps back on" << current->output;
    return ok;
}
