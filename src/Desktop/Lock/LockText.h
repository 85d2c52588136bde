#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The lock screen's texts, as pure functions.
namespace LockText {

// The avatar's initials: the name split at plain spaces only (runs of spaces and spaces at either
// end separate nothing), the first whole grapheme of each of the first two words, joined, case
// kept. "Abc Def Ghi" gives "AD"; an empty name gives no text.
QString initials(const QString &userName);

} // namespace LockText

// LockText for the lock screen's bindings.
class LockTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit LockTexts(QObject *parent = nullptr)
        : QObject(parent)
    { }

    Q_INVOKABLE QString initials(const QString &userName) const { return LockText::initials(userName); }
};
