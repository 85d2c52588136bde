#pragma once

#include "FilePath.h"

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One directory entry as a listing found it. Only the listing makes these; an entry is a folder
// when it is a directory and not a package (Linux has no packages, the field is kept so the rule
// stays in one place). The path keeps the entry's own bytes (see FilePath); every operation goes
// through localPath(), never through the name shown.
class FileItem
{
    Q_GADGET
    QML_VALUE_TYPE(fileItem)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QUrl url READ url)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isDir MEMBER isDir)
    Q_PROPERTY(bool isPackage MEMBER isPackage)
    Q_PROPERTY(bool isFolder READ isFolder)
    Q_PROPERTY(qint64 size MEMBER size)
    Q_PROPERTY(QDateTime modified MEMBER modified)
    Q_PROPERTY(QString typeName MEMBER typeName)
    Q_PROPERTY(QString iconName MEMBER iconName)
    Q_PROPERTY(bool isValid READ isValid)
public:
    QString path; // absolute, cleaned; the entry's identity
    QString name; // as shown: a byte that is not UTF-8 reads U+FFFD
    bool isDir = false;
    bool isPackage = false;
    qint64 size = 0;
    QDateTime modified; // invalid when the host gave no date
    QString typeName;
    QString iconName; // the theme icon, from the name alone

    QUrl url() const { return FilePath::url(path); }
    QByteArray localPath() const { return FilePath::toLocal(path); }
    bool isFolder() const { return isDir && !isPackage; }
    bool isValid() const { return !path.isEmpty(); }

    friend bool operator==(const FileItem &, const FileItem &) = default;
};

inline size_t qHash(const FileItem &f, size_t seed = 0)
{
    return qHashMulti(seed, f.path, f.name, f.isDir, f.isPackage, f.size, f.modified, f.typeName, f.iconName);
}

Q_DECLARE_METATYPE(FileItem)
