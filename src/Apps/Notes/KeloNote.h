#pragma once

#include <QDateTime>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One note: a Markdown file of the notes folder and its text. Identity is the path.
class KeloNote
{
    Q_GADGET
    QML_VALUE_TYPE(keloNote)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QUrl url READ url)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QDateTime modified MEMBER modified)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString excerpt READ excerpt)
    Q_PROPERTY(bool isValid READ isValid)
public:
    QString path;
    QString text;
    QDateTime modified;

    QUrl url() const { return QUrl::fromLocalFile(path); }
    bool isValid() const { return !path.isEmpty(); }
    QString title() const;
    QString excerpt() const;

    friend bool operator==(const KeloNote &a, const KeloNote &b)
    {
        return a.path == b.path && a.text == b.text && a.modified == b.modified;
    }
};

// The rules of notes that tests check directly.
namespace NotesRules {
// Lines split at line feeds, except a line feed after a carriage return (the pair is one
// character); empty lines dropped.
QStringList nonEmptyLines(const QString &text);
// The first count of those lines, reading no further into the text than they reach: a row's
// title and excerpt cost the same for a note of five lines or of five megabytes.
QStringList firstNonEmptyLines(const QString &text, int count);
QString title(const QString &text);
QString excerpt(const QString &text);
// Whether a file name is a note's: extension exactly "md" (a name that only starts with a dot has
// no extension).
bool isNoteFileName(const QString &name);
// The file name of a new note created at the given time, n >= 2 after a clash.
QString noteFileName(const QDateTime &time, int n = 1);
QString welcomeText(const QString &folder);
bool matchesSearch(const QString &text, const QString &search);
// A row's date: the locale's short date when it is all numbers, else day, month and year in
// numbers ("16 Dec 2026" in the C locale would name the month).
QString dateText(const QDate &date, const QLocale &locale);

// What the editor is given at most. Its text engine lays out and shapes the whole of a note (and
// each line whole) before it shows any of it, and the GUI thread waits meanwhile: past these a
// note is shown for reading only, in rows it draws at once. Measured by bench/apps/notes.
constexpr qsizetype kEditorMaxChars = 48 * 1024;
constexpr qsizetype kEditorMaxLineChars = 5000;
// Why the editor does not take this text, for the notice above it; empty when it does.
QString editorRefusal(QStringView text);
// A row's title and excerpt are one elided line: what lies past this is never seen, and a text
// item measures everything it is given.
constexpr qsizetype kRowTextChars = 300;
QString rowText(const QString &text);
} // namespace NotesRules

Q_DECLARE_METATYPE(KeloNote)
