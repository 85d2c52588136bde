/*
 * Supplies what the about panel shows: host facts turned into display text, and a soft glow around
 * a rounded square. Constructing `AboutFacts` asks the shared `HardwareInfo` for a read and keeps
 * the request's number; when a read lands, take() compares numbers, formats the facts through
 * `AboutRules` and announces them with one signal. `AboutGlow` works apart from that: its setters
 * drop the cached image, and paint() renders a new one on demand.
 */
#include "AboutFacts.h"

#include "HardwareInfo.h"
#include "Shortcuts.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>
#include <vector>

namespace AboutRules {

QString computerText(const QString &computerName, const QString &model)
{
    // A model made only of spaces counts as missing, so "poste" with "  " reads "poste
    // (Ordinateur)". The parentheses keep the result non-empty even for an empty name, which
    // AboutFacts::ready() relies on.
    const QString shown = model.trimmed().isEmpty() ? QStringLiteral("Ordinateur") : model.trimmed();
    return computerName + QStringLiteral(" (") + shown + u')';
}

QString chipText(const QString &processor)
{
    return processor.trimmed().isEmpty() ? QStringLiteral("Processeur inconnu") : processor.trimmed();
}

QString memoryText(qint64 bytes)
{
    return bytes < 0 ? QStringLiteral("—") : HostFacts::binaryByteCount(bytes);
}

QList<ShortcutRow> shortcutRows()
{
    const auto key = [](Shortcuts::Action a) { return Shortcuts::displayText(a); };
    // Two spaces each side of a separator, so that the chords stand apart.
    QStringList search;
    for (const Shortcuts::Chord &c : Shortcuts::chords(Shortcuts::ToggleSpotlight))
        search << Shortcuts::chordText(c);
    return {
        { search.join(QStringLiteral("  /  ")), QStringLiteral("Spotlight Kelo") },
        { QStringList { key(Shortcuts::CloseWindow), key(Shortcuts::MinimizeWindow), key(Shortcuts::NewWindow) }.join(
              QStringLiteral("  ·  ")),
            QStringLiteral("Fermer · Réduire · Nouvelle fenêtre") },
        { key(Shortcuts::CycleWindows), QStringLiteral("Fenêtre suivante") },
        { key(Shortcuts::LockScreen), QStringLiteral("Verrouiller l'écran") },
        { QStringLiteral("Glisser vers un bord"), QStringLiteral("Mosaïque gauche / droite / plein écran") },
        { key(Shortcuts::Quit), QStringLiteral("Quitter Kelo OS") },
    };
}

} // namespace AboutRules

AboutFacts::AboutFacts(QObject *parent)
    : QObject(parent)
{
    // Connected before the first request, so that its landing cannot be missed.
    connect(&HardwareInfo::shared(), &HardwareInfo::factsChanged, this, &AboutFacts::take);
    refresh();
}

void AboutFacts::refresh()
{
    // take() holds landings against this number: after a 5, landing 4 is skipped, while 5 or 6 is
    // taken.
    m_asked = HardwareInfo::shared().refresh();
}

void AboutFacts::take()
{
    // Only a read made after the panel asked: the name may have changed since the one before.
    if (HardwareInfo::shared().landed() < m_asked)
        return;
    const HostFacts::Facts &facts = HardwareInfo::shared().facts();
    m_computer = AboutRules::computerText(facts.computerName, facts.modelIdentifier);
    m_chip = AboutRules::chipText(facts.processor);
    m_memory = AboutRules::memoryText(facts.memoryBytes);
    m_system = facts.osName;
    Q_EMIT changed();
}

QVariantList AboutFacts::shortcuts() const
{
    QVariantList rows;
    for (const AboutRules::ShortcutRow &r : AboutRules::shortcutRows())
        rows << QVariantMap { { QStringLiteral("keys"), r.keys }, { QStringLiteral("description"), r.description } };
    return rows;
}

AboutGlow::AboutGlow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AboutGlow::invalidate()
{
    // A null image tells paint() to render again, so several changes before the next paint cost
    // one render.
    m_image = QImage();
    update();
}

void AboutGlow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    invalidate();
    Q_EMIT colorChanged();
}

void AboutGlow::setSquareSize(qreal size)
{
    if (qFuzzyCompare(m_squareSize, size))
        return;
    m_squareSize = size;
    invalidate();
    Q_EMIT squareSizeChanged();
}

void AboutGlow::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(m_blurRadius, radius))
        return;
    m_blurRadius = radius;
    invalidate();
    Q_EMIT blurRadiusChanged();
}

// Draws an opaque square as an alpha mask, blurs the mask, then cuts a plain fill of the colour
// with it. With size 96 and radius 24 the side is 144 and box is 8: three passes spread the edge
// by 3 × 8 = 24 pixels, just up to the image's border.
QImage AboutGlow::render(const QColor &color, int size, int radius)
{
    const int side = size + 2 * radius;
    QImage alpha(side, side, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Close to the logo's own corner rounding.
        p.drawRoundedRect(QRectF(radius, radius, size, size), size * 0.225, size * 0.225);
    }
    // Three box blurs of a third of the radius each come close to a Gaussian of that radius.
    const int box = std::max(1, radius / 3);
    // Keeps the old values of one row or column, which the window still needs after their pixels
    // are overwritten.
    std::vector<int> line(static_cast<size_t>(side));
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            for (int a = 0; a < side; ++a) {
                const auto at
                    = [&](int b) -> uchar & { return horizontal ? alpha.scanLine(a)[b] : alpha.scanLine(b)[a]; };
                for (int b = 0; b < side; ++b)
                    line[size_t(b)] = at(b);
                int sum = 0;
                // The first window is centred on pixel 0. Pixels outside the image count as 0, so
                // the divisor stays 2 × box + 1 throughout.
                for (int b = -box; b <= box; ++b)
                    sum += (b >= 0 && b < side) ? line[size_t(b)] : 0;
                for (int b = 0; b < side; ++b) {
                    at(b) = uchar(sum / (2 * box + 1));
                    // Slides the window by one instead of summing it afresh: with box 8, going
                    // from pixel 20 to 21 drops 12 and adds 29.
                    const int out = b - box;
                    const int in = b + box + 1;
                    sum -= (out >= 0) ? line[size_t(out)] : 0;
                    sum += (in < side) ? line[size_t(in)] : 0;
                }
            }
        }
    }
    QImage glow(side, side, QImage::Format_ARGB32_Premultiplied);
    glow.fill(color);
    QPainter p(&glow);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
    return glow;
}

void AboutGlow::paint(QPainter *painter)
{
    // Renders in device pixels: at a ratio of 1.5, a square of 96 with a blur of 24 becomes 144
    // and 36, an image 216 wide that is then fitted into the item's rectangle.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    const int size = int(std::lround(m_squareSize * dpr));
    const int radius = int(std::lround(m_blurRadius * dpr));
    if (m_image.isNull() && size > 0)
        m_image = render(m_color, size, radius);
    if (m_image.isNull())
        return;
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}
