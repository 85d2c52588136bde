#pragma once

#include "FileItem.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What the preview pane shows of one entry, read off the GUI thread: its kind ("icon", "image",
// "media" or "text") and the text, picture or player source read for it. Only the newest read is
// applied: one that a later load superseded is dropped.
class FilePreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by FilesModel")
    Q_PROPERTY(QString kind READ kind NOTIFY changed FINAL)
    Q_PROPERTY(QString text READ text NOTIFY changed FINAL)
    Q_PROPERTY(QString path READ path NOTIFY changed FINAL)
    // The decoded picture of an image preview ("image://filepreview/<key>"), empty until it is read;
    // the player's source of a media preview.
    Q_PROPERTY(QString image READ image NOTIFY changed FINAL)
    Q_PROPERTY(QUrl media READ media NOTIFY changed FINAL)
public:
    explicit FilePreview(QObject *parent = nullptr);
    ~FilePreview() override;

    QString kind() const { return m_kind; }
    QString text() const { return m_text; }
    QString path() const { return m_path; }
    QString image() const;
    QUrl media() const;

    // Reads what the pane shows for an entry; an invalid item clears it.
    Q_INVOKABLE void load(const FileItem &item);

Q_SIGNALS:
    void changed();

private:
    quint64 m_generation = 0;
    QString m_kind = QStringLiteral("icon");
    QString m_text;
    QString m_path;
    QString m_imageKey;
};
