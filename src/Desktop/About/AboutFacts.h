#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The about panel's texts, as pure functions of the facts.
namespace AboutRules {

struct ShortcutRow
{
    QString keys;
    QString description;
};

// "<name> (<model>)"; the model is "Ordinateur" when the machine does not name it.
QString computerText(const QString &computerName, const QString &model);
QString chipText(const QString &processor);
// 1024-based ("16 Go", "15,6 Go"); "—" when unknown (negative).
QString memoryText(qint64 bytes);
// The six rows of the panel's shortcut box, their keys built from the shortcut table.
QList<ShortcutRow> shortcutRows();

} // namespace AboutRules

// The facts the about panel shows, from the host facts the shared `HardwareInfo` publishes. Making
// the panel and refresh() ask for a new read, which runs on a worker; the texts stay empty until the
// first read made after the panel asked has landed, and nothing is kept between panels.
class AboutFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString computer READ computer NOTIFY changed FINAL)
    Q_PROPERTY(QString chip READ chip NOTIFY changed FINAL)
    Q_PROPERTY(QString memory READ memory NOTIFY changed FINAL)
    Q_PROPERTY(QString system READ system NOTIFY changed FINAL)
    // Whether the first read has landed: until then there are no texts to show.
    Q_PROPERTY(bool ready READ ready NOTIFY changed FINAL)
    // Each row a map with "keys" and "description".
    Q_PROPERTY(QVariantList shortcuts READ shortcuts CONSTANT FINAL)
public:
    explicit AboutFacts(QObject *parent = nullptr);

    QString computer() const { return m_computer; }
    QString chip() const { return m_chip; }
    QString memory() const { return m_memory; }
    QString system() const { return m_system; }
    // A taken read always names the computer ("name (model)"), and a refresh keeps the texts until
    // its read lands: the texts themselves say whether there is anything to show.
    bool ready() const { return !m_computer.isEmpty(); }
    QVariantList shortcuts() const;

    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void changed();

private:
    void take();

    // The facts' request the texts wait for.
    quint64 m_asked = 0;
    QString m_computer;
    QString m_chip;
    QString m_memory;
    QString m_system;
};

// A soft glow of one colour around a rounded square, drawn once per colour and size into an image
// (no blur pass per frame); the item is larger than the square by the blur radius on every side.
class AboutGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
    Q_PROPERTY(qreal squareSize READ squareSize WRITE setSquareSize NOTIFY squareSizeChanged FINAL)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged FINAL)
public:
    explicit AboutGlow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal squareSize() const { return m_squareSize; }
    void setSquareSize(qreal size);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal radius);

    void paint(QPainter *painter) override;

    // The glow image for a square of `size` device pixels and a blur of `radius` pixels.
    static QImage render(const QColor &color, int size, int radius);

Q_SIGNALS:
    void colorChanged();
    void squareSizeChanged();
    void blurRadiusChanged();

private:
    void invalidate();

    QColor m_color = Qt::transparent;
    qreal m_squareSize = 96;
    qreal m_blurRadius = 24;
    QImage m_image;
};
