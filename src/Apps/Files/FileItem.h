#pragma once

#include "FilePath.h"

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One directory entry as a listing found it. Only the listing makes these. An entry is a folder
// when it is a directory: this host shows no directory as a single file (an application is a
// desktop entry, itself a file), so there are no packages to count among the files. The path
// keeps the entry's own bytes (see FilePath); every operation goes through localPath(), never
// through the name shown.
class FileItem
{
    Q_GADGET
    QML_VALUE_TYPE(fileItem)
    Q_PROPERTY(QString path MEMBER path FINAL)
    Q_PROPERTY(QUrl url READ url FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(bool isDir MEMBER isDir FINAL)
    Q_PROPERTY(bool isFolder READ isFolder FINAL)
    Q_PROPERTY(qint64 size MEMBER size FINAL)
    Q_PROPERTY(QDateTime modified MEMBER modified FINAL)
    Q_PROPERTY(QString typeName MEMBER typeName FINAL)
    Q_PROPERTY(QString iconName MEMBER iconName FINAL)
    Q_PROPERTY(bool isValid READ isValid FINAL)
public:
    QString path; // absolute, cleaned; the entry's identity
    QString name; // as shown: a byte that is not UTF-8 reads U+FFFD
    bool isDir = false;
    qint64 size = 0;
    QDateTime modified; // invalid when the host gave no date
    QString typeName;
    QString iconName; // the theme icon, from the name alone

    QUrl url() const { return FilePath::url(path); }
    QByteArray localPath() const { return FilePath::toLocal(path); }
    bool isFolder() const { return isDir; }
    bool isValid() const { return !path.isEmpty(); }

    friend bool operator==(const FileItem &, const FileItem &) = default;
};

inline size_t qHash(const FileItem &f, size_t seed = 0)
{
    return qHashMulti(seed, f.path, f.name, f.isDir, f.size, f.modified, f.typeName, f.iconName);
}

Q_DECLARE_METATYPE(FileItem)
