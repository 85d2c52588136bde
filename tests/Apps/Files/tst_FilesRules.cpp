/*
 * Checks the plain functions behind the Files app without opening a window: order and content of
 * listings, names, texts, preview kinds and the mapping between path bytes and QString. Many tests
 * are tables, where a _data method supplies rows to the method of the same name; the ones about
 * listings and file reads create real entries in a temporary folder. The executable also has a
 * second role: run again as the "list" child, it lists folders without privileges and prints a
 * line per folder, which the parent test parses back into a ListResult. Expected texts are French.
 */
#include "FilePath.h"
#include "FilesRules.h"
#include "RealParts.h"
#include "TestChild.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FilesRules;

namespace {
// A listing as one line, for the parent to read back: "ok" or "failed", the item count, the error.
QByteArray listingLine(const ListResult &r)
{
    // Tab separates the fields and newline ends the record, so a newline inside the error becomes
    // a space. A good listing of two entries gives "ok", "2" and an empty third field. The
    // explicit QByteArray is needed because two C strings cannot be joined with a plus.
    return (r.ok ? "ok" : "failed") + QByteArray("\t") + QByteArray::number(r.items.size()) + '\t'
        + r.error.toUtf8().replace('\n', ' ');
}

// Undoes listingLine as far as it can: the number of entries survives, their names and values do
// not. Checks on the result may therefore look at the count but not at the content of an item.
ListResult parseListing(const QByteArray &line)
{
    // Fields are read with value(), which gives an empty array past the end. An empty or cut line
    // thus reads as failed, with no items and no error text, instead of stopping the test on an
    // index.
    const QList<QByteArray> fields = line.split('\t');
    ListResult r;
    r.ok = fields.value(0) == "ok";
    // A count that is not a number converts to 0, so the loop then adds nothing.
    for (int i = 0; i < fields.value(1).toInt(); ++i)
        r.items.append(FileItem {});
    r.error = QString::fromUtf8(fields.value(2));
    return r;
}

// The child: one line per folder given.
int listForTheParent(const QStringList &folders)
{
    // Output follows the order of the arguments. The parent finds its folders by line position, so
    // nothing else may be printed between them.
    for (const QString &folder : folders) {
        const QByteArray line = listingLine(list(folder, true)) + '\n';
        fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    // A failed listing still exits with 0, since the failure travels in the printed line. The
    // parent takes another exit code as a broken child, not as a refused folder.
    return 0;
}
} // namespace

class TestFilesRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Names sort in the user's locale; fix one so the expected orders hold on any host.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    // The expected text has a zero-width space after a hyphen where a line may break, and is
    // otherwise the same name.
    void tileNamesMayBreakAfterAHyphen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("laidOut");
        // U+200B has no width but allows a line break, so the name looks unchanged as long as it
        // fits on one line.
        const QString zw(QChar(0x200B));
        QTest::newRow("before a number") << "facture-2024.pdf"
                                         << "facture-" + zw + "2024.pdf";
        QTest::newRow("each hyphen") << "a-b-c"
                                     << "a-" + zw + "b-" + zw + "c";
        QTest::newRow("the unicode hyphen") << QString("x\u2010y") << QString("x\u2010") + zw + "y";
        QTest::newRow("spaces already break") << "grande image.png"
                                              << "grande image.png";
        QTest::newRow("not at the end") << "draft-"
                                        << "draft-";
        QTest::newRow("not before a space") << "a- b"
                                            << "a- b";
        // One mark serves the whole run: "a--b" may break after the second hyphen but not between
        // the two.
        QTest::newRow("a run of hyphens breaks after the last") << "a--b"
                                                                << "a--" + zw + "b";
        QTest::newRow("empty") << ""
                               << "";
    }
    void tileNamesMayBreakAfterAHyphen()
    {
        QFETCH(QString, name);
        QFETCH(QString, laidOut);
        QCOMPARE(tileName(name), laidOut);
    }

    // Goes through list() rather than sort(), so the folder flag and the names come from real
    // entries. The locale used is the French default set in initTestCase.
    void sortPutsFoldersFirstInNaturalOrder()
    {
        QTemporaryDir dir;
        // The temporary QFile closes at the end of the statement and leaves an empty file behind.
        // Names are created out of order, so creation order cannot pass for a sorted result.
        for (const char *name : { "zeta", "Alpha", "b.app", "file10", "file9", "été.txt", "Zoé 2", "zoé 10" })
            QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        QDir(dir.path()).mkdir("Docs");
        QDir(dir.path()).mkdir("archives");
        const ListResult r = list(dir.path(), false);
        QVERIFY(r.ok);
        QStringList names;
        for (const FileItem &f : r.items)
            names << f.name;
        // Folders first; then case ignored and numbers by value; accents follow their letter.
        QCOMPARE(names,
            QStringList(
                { "archives", "Docs", "Alpha", "b.app", "été.txt", "file9", "file10", "zeta", "Zoé 2", "zoé 10" }));
    }

    // Equal names must keep the order they came in. "/t/a" and "/v/a" are both called "a", and
    // their paths tell which came first: after sorting they stand at 0 and 1, ahead of "/u/b".
    void sortKeepsListingOrderForEqualNames()
    {
        QList<FileItem> items;
        for (const char *p : { "/t/a", "/u/b", "/v/a" }) {
            FileItem f;
            f.path = p;
            // Section -1 is the part after the last slash, so "/t/a" gives "a".
            f.name = QString(p).section('/', -1);
            items << f;
        }
        sort(items, QLocale::c());
        QCOMPARE(items.at(0).path, QStringLiteral("/t/a"));
        QCOMPARE(items.at(1).path, QStringLiteral("/v/a"));
        QCOMPARE(items.at(2).path, QStringLiteral("/u/b"));
    }

    // Rows name an entry that the test method creates, or leaves out, in its temporary folder. The
    // flag picks whether the listing runs in this process or in the child.
    void listFailsWithTheHostsReason_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("unprivileged"); // listed by another process, as a user without rights
        QTest::newRow("missing folder") << "nowhere" << false;
        QTest::newRow("a regular file") << "file.txt" << false;
        QTest::newRow("below a regular file") << "file.txt/sub" << false;
        QTest::newRow("dangling link") << "dangling" << false;
        QTest::newRow("no permission") << "locked" << true;
    }
    // A refused folder must give three things together: ok false, no items and an error text. The
    // wording is not compared, because it depends on the host.
    void listFailsWithTheHostsReason()
    {
        QFETCH(QString, relative);
        QFETCH(bool, unprivileged);
        QTemporaryDir dir;
        // Others may pass through the test's folder but not list it: "locked" is then refused by
        // its own mode alone, and "open" beside it shows that the folder is reachable.
        QVERIFY(QFile::setPermissions(
            dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        QFile(dir.filePath("file.txt")).open(QIODevice::WriteOnly);
        // The target "gone" is not created, which leaves the link dangling.
        QFile::link(dir.filePath("gone"), dir.filePath("dangling"));
        QDir(dir.path()).mkdir("open");
        // The mode is set again after mkdir because the process umask may have removed bits from
        // it. 0755 lets the unprivileged child list this folder.
        QVERIFY(::chmod(QFile::encodeName(dir.filePath("open")).constData(), 0755) == 0);
        QDir(dir.path()).mkdir("locked");
        ::chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0);
        // Declared after the temporary folder, so it runs before that folder is removed, and also
        // when a failed check returns early. It gives the owner the rights needed to clean up.
        auto unlock = qScopeGuard([&] { ::chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0700); });

        ListResult r;
        if (unprivileged) {
            // Root reads every folder, so the listing runs again as a user that owns nothing here.
            const TestChild::Result child
                = TestChild::runUnprivileged(QStringLiteral("list"), { dir.filePath("open"), dir.filePath(relative) });
            // A child that did not start says nothing about list(), so this case is kept apart
            // from a child that ran and failed.
            if (!child.started)
                KELO_SKIP_OR_FAIL(child.error);
            QVERIFY2(child.exitCode == 0, qPrintable(child.error));
            const QList<QByteArray> lines = child.output.split('\n');
            // Two lines ending in a newline split into three parts, the last one empty. The check
            // guards the reads at 0 and 1 below.
            QVERIFY2(lines.size() >= 2, child.output.constData());
            // "open" was passed first and has to succeed. Without this, a child that cannot reach
            // the temporary folder at all would look like a correct refusal of "locked".
            QVERIFY2(parseListing(lines.at(0)).ok, ("the test's folder is out of reach: " + lines.at(0)).constData());
            r = parseListing(lines.at(1));
        } else {
            r = list(dir.filePath(relative), true);
        }
        QVERIFY(!r.ok);
        QVERIFY(r.items.isEmpty());
        QVERIFY(!r.error.isEmpty());
    }

    // Six entries are made: a folder, a file, a hidden file, a link to the folder, a dangling link
    // and a fifo. Without hidden files five remain, and with them six.
    void listReadsEntryValuesAndFollowsLinks()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("Docs");
        QFile f(dir.filePath("mes documents.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("12345");
        // Closing flushes the buffered write. Listed earlier, the file might still show a size of
        // 0 instead of 5.
        f.close();
        QFile(dir.filePath(".hidden")).open(QIODevice::WriteOnly);
        QFile::link(dir.filePath("Docs"), dir.filePath("to docs"));
        QFile::link(dir.filePath("gone"), dir.filePath("dangling"));
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600) == 0);

        // Keyed by name, so the checks do not depend on the order of the listing.
        QHash<QString, FileItem> byName;
        for (const FileItem &item : list(dir.path(), false).items)
            byName.insert(item.name, item);
        // This comes before the lookups because the hash's operator[] inserts an empty item for a
        // missing name, which would change the count and hide the absence.
        QCOMPARE(byName.size(), 5); // the hidden file is left out
        QVERIFY(byName["Docs"].isFolder());
        QVERIFY(byName["to docs"].isFolder());
        QCOMPARE(byName["mes documents.txt"].size, 5);
        QVERIFY(byName["mes documents.txt"].modified.isValid());
        QVERIFY(!byName["mes documents.txt"].typeName.isEmpty());
        // A dangling link stays in the listing, but as a plain entry with size 0 and no date,
        // since there is no target to read them from.
        QCOMPARE(byName["dangling"].isDir, false);
        QCOMPARE(byName["dangling"].size, 0);
        QVERIFY(!byName["dangling"].modified.isValid());
        QVERIFY(!byName["pipe"].isFolder());
        QCOMPARE(byName["Docs"].path, QDir::cleanPath(dir.filePath("Docs")));

        QCOMPARE(list(dir.path(), true).items.size(), 6);
    }

    // The current name is "notes.txt" in each row. Surrounding white space is dropped before the
    // comparison, so " notes.txt" with a tab counts as unchanged and is refused, while "Notes.txt"
    // is a new name.
    void renameTargetRefusesNamesThatLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // null: refused
        QTest::newRow("trimmed") << "  plan.txt \n"
                                 << "plan.txt";
        QTest::newRow("case change") << "Notes.txt"
                                     << "Notes.txt";
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("spaces") << "   " << QString();
        QTest::newRow("same") << "notes.txt" << QString();
        QTest::newRow("same after trim") << " notes.txt\t" << QString();
        QTest::newRow("slash") << "a/b" << QString();
        QTest::newRow("parent path") << "../x" << QString();
        QTest::newRow("dot") << "." << QString();
        QTest::newRow("dot dot") << ".." << QString();
        // Put together from a QChar because a C string literal would end at the zero character and
        // test plain "a" instead.
        QTest::newRow("nul") << QString("a") + QChar(0) + "b" << QString();
        QTest::newRow("dotted name is fine") << "...x"
                                             << "...x";
    }
    void renameTargetRefusesNamesThatLeaveTheFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const auto target = renameTarget("notes.txt", typed);
        // A null expectation stands for no target. It differs from an empty string, so has_value()
        // can be compared with it directly.
        QCOMPARE(target.has_value(), !expected.isNull());
        if (target)
            QCOMPARE(*target, expected);
    }

    // The first candidate has no number and the next one is 2. With the plain name and 3 taken the
    // answer is 2, so a gap is filled rather than counting on from the highest.
    void newFolderNameTakesTheFirstFreeOne_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << "Nouveau dossier";
        QTest::newRow("one and two") << QStringList({ "Nouveau dossier", "Nouveau dossier 2" }) << "Nouveau dossier 3";
        QTest::newRow("gap") << QStringList({ "Nouveau dossier", "Nouveau dossier 3" }) << "Nouveau dossier 2";
        QTest::newRow("only 2") << QStringList({ "Nouveau dossier 2" }) << "Nouveau dossier";
    }
    void newFolderNameTakesTheFirstFreeOne()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        // The lambda answers whether a name is taken, so the rule is tested without touching the
        // disk.
        QCOMPARE(newFolderName([&](const QString &n) { return taken.contains(n); }), expected);
    }

    void parentFolderStopsAtTheRoot_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("parent"); // null: none
        QTest::newRow("root") << "/" << QString();
        QTest::newRow("one below") << "/a"
                                   << "/";
        QTest::newRow("deeper") << "/a/b"
                                << "/a";
        // The slash at the end must not count as a level: the parent of "/a/b/" is "/a", not
        // "/a/b".
        QTest::newRow("trailing slash") << "/a/b/"
                                        << "/a";
    }
    void parentFolderStopsAtTheRoot()
    {
        QFETCH(QString, folder);
        QFETCH(QString, parent);
        const auto p = parentFolder(folder);
        QCOMPARE(p.has_value(), !parent.isNull());
        if (p)
            QCOMPARE(*p, parent);
    }

    // The functions run here, while the table is built; texts() merely compares the two strings of
    // a row.
    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // French uses the singular for zero, so the plural starts at 2.
        QTest::newRow("count 0") << countText(0) << "0 élément";
        QTest::newRow("count 1") << countText(1) << "1 élément";
        QTest::newRow("count 2") << countText(2) << "2 éléments";
        QTest::newRow("no date") << dateText(QDateTime()) << "—";
        // The locale is passed explicitly, so this row does not depend on the default one. Day and
        // month are padded to two digits.
        QTest::newRow("date") << dateText(QDateTime(QDate(2026, 3, 3), QTime(14, 5)), QLocale(QLocale::French))
                              << "03/03/2026 14:05";
        QTest::newRow("bytes") << sizeText(999, QLocale::c()) << "999 bytes";
        // Units are decimal: 1500 divided by 1000 gives 1.5, where a unit of 1024 would give about
        // 1.46.
        QTest::newRow("kilo is 1000") << sizeText(1500, QLocale::c()) << "1.5 kB";
        QTest::newRow("mega") << sizeText(2000000, QLocale::c()) << "2.0 MB";
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void previewKindFromNameAndSize_data()
    {
        QTest::addColumn<QString>("name");
        // The column type has to match the data exactly, hence the qint64 casts in the rows. The
        // kind is carried as an int for the same reason.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<int>("kind");
        // The limit itself is excluded: 79999999 bytes still show as a picture, 80000000 fall back
        // to the icon.
        QTest::newRow("image below limit") << "a.png" << qint64(79999999) << false << int(PreviewKind::Image);
        QTest::newRow("image at limit") << "a.png" << qint64(80000000) << false << int(PreviewKind::Icon);
        QTest::newRow("audio") << "a.mp3" << qint64(10) << false << int(PreviewKind::Media);
        QTest::newRow("text type") << "a.txt" << qint64(10) << false << int(PreviewKind::Text);
        QTest::newRow("json") << "a.json" << qint64(10) << false << int(PreviewKind::Text);
        QTest::newRow("listed extension, capitals") << "Cargo.TOML" << qint64(10) << false << int(PreviewKind::Text);
        QTest::newRow("no extension") << "README" << qint64(10) << false << int(PreviewKind::Icon);
        // The folder flag wins over the extension.
        QTest::newRow("folder named like text") << "notes.txt" << qint64(0) << true << int(PreviewKind::Icon);
    }
    void previewKindFromNameAndSize()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, isDir);
        QFETCH(int, kind);
        FileItem f;
        // No file is created at this path, so the kind has to follow from the name, the size and
        // the folder flag.
        f.path = "/x/" + name;
        f.name = name;
        f.size = size;
        f.isDir = isDir;
        QCOMPARE(int(previewKind(f)), kind);
    }

    void previewOfAPathNotUtf8NeverLoadsByText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        // The player is handed the path as text, which would reach its look-alike.
        QTest::newRow("media") << "a.mp3" << int(PreviewKind::Icon);
        // Pictures and text are read by the model, from the bytes.
        QTest::newRow("image") << "a.png" << int(PreviewKind::Image);
        QTest::newRow("text") << "a.txt" << int(PreviewKind::Text);
    }
    void previewOfAPathNotUtf8NeverLoadsByText()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        FileItem f;
        // The bad byte sits in the folder part, while the name alone is valid text. A check of the
        // name only would therefore miss it.
        f.path = FilePath::fromLocal("/x/dir\xff/") + name;
        f.name = name;
        f.size = 10;
        QCOMPARE(int(previewKind(f)), kind);
    }

    // Each row gives raw path bytes and the text to display for them. The bytes must come back
    // unchanged even where the display loses them.
    void pathBytesSurviveTheModelsText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shownText"); // what the views show
        QTest::newRow("plain") << QByteArray("/a/b c.txt") << "/a/b c.txt";
        QTest::newRow("accents") << QByteArray("/a/\xc3\xa9t\xc3\xa9") << "/a/été";
        QTest::newRow("one stray byte") << QByteArray("/a/bad\xff.txt") << "/a/bad\uFFFD.txt";
        // EF BF BD is the valid UTF-8 form of U+FFFD, so this name is real text. It displays
        // exactly like the stray byte in the row above, yet is another file.
        QTest::newRow("replacement written out") << QByteArray("/a/bad\xef\xbf\xbd.txt") << "/a/bad\uFFFD.txt";
        QTest::newRow("cut sequence") << QByteArray("/a/\xc3") << "/a/\uFFFD";
        // C0 AF is an overlong encoding of the slash. Decoding it as one would invent a folder
        // level, so it shows as two replacement characters.
        QTest::newRow("overlong slash stays two bytes") << QByteArray("/a/\xc0\xaf") << "/a/\uFFFD\uFFFD";
        // ED A0 80 would decode to the surrogate U+D800, which UTF-8 does not allow.
        QTest::newRow("encoded surrogate") << QByteArray("/a/\xed\xa0\x80") << "/a/\uFFFD\uFFFD\uFFFD";
        // F4 90 80 80 would be U+110000, one past the last code point.
        QTest::newRow("above U+10FFFF") << QByteArray("/a/\xf4\x90\x80\x80") << "/a/\uFFFD\uFFFD\uFFFD\uFFFD";
        // These four bytes are the valid character U+10080, stored in UTF-16 as D800 DC80. The
        // pair must stay whole and not be taken apart into single bytes.
        QTest::newRow("pair whose low half looks kept")
            << QByteArray("/a/\xf0\x90\x82\x80") << QString::fromUtf8("/a/\xf0\x90\x82\x80");
        QTest::newRow("emoji then a stray byte")
            << QByteArray("/\xf0\x9f\x98\x80\x80") << QString::fromUtf8("/\xf0\x9f\x98\x80") + u'\uFFFD';
    }
    void pathBytesSurviveTheModelsText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shownText);
        const QString path = FilePath::fromLocal(bytes);
        QCOMPARE(FilePath::toLocal(path), bytes);
        QCOMPARE(FilePath::shown(path), shownText);
        // A path counts as text exactly when its bytes are valid UTF-8.
        QCOMPARE(FilePath::isText(path), QByteArrayView(bytes).isValidUtf8());
        QCOMPARE(FilePath::fromUrl(FilePath::url(path)), path);
        // Decoding the percent signs of the URL must give the original bytes, so a reader of the
        // URL reaches the same file and not the one its display text suggests.
        QCOMPARE(QByteArray::fromPercentEncoding(FilePath::url(path).path(QUrl::FullyEncoded).toLatin1()), bytes);
        if (FilePath::isText(path))
            QCOMPARE(path, QString::fromUtf8(bytes)); // text paths are the plain text
    }

    // Two files that look the same on screen must differ both as model paths and as URLs, or
    // opening one could open the other.
    void twinNamesStayApart()
    {
        const QString bad = FilePath::fromLocal("/a/bad\xff.txt"), twin = FilePath::fromLocal("/a/bad\xef\xbf\xbd.txt");
        QVERIFY(bad != twin);
        QCOMPARE(FilePath::shown(bad), FilePath::shown(twin));
        QVERIFY(FilePath::url(bad) != FilePath::url(twin));
    }

    void listKeepsTheBytesOfEachName()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        for (const QByteArray &name : { QByteArray("bad\xff.txt"), QByteArray("bad\xef\xbf\xbd.txt") }) {
            // Created through the system call because it takes the raw bytes of the name.
            const int fd = ::open((root + '/' + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            // Writing the name as content gives the twins different sizes, 8 and 10 bytes, so a
            // listing that read one file's values for the other is noticed.
            QCOMPARE(::write(fd, name.constData(), size_t(name.size())), ssize_t(name.size()));
            ::close(fd);
        }
        const ListResult r = list(dir.path(), false);
        QVERIFY(r.ok);
        QCOMPARE(r.items.size(), 2);
        QSet<QByteArray> paths;
        for (const FileItem &f : r.items) {
            QCOMPARE(f.name, QStringLiteral("bad\uFFFD.txt"));
            // Taking off the folder and one slash leaves the length of the name in bytes, which is
            // also the size of the file.
            QCOMPARE(f.size, qint64(f.localPath().size() - root.size() - 1)); // each file holds its own name
            paths.insert(f.localPath());
            ::unlink(f.localPath().constData()); // QTemporaryDir cannot remove what Qt cannot name
        }
        QCOMPARE(paths, QSet<QByteArray>({ root + "/bad\xff.txt", root + "/bad\xef\xbf\xbd.txt" }));
    }

    // Anything but a regular file must give no value. An empty file is different: it gives a value
    // that holds an empty string.
    void textPrefixReadsOnlyRegularFiles()
    {
        QTemporaryDir dir;
        // Opening a fifo for reading normally blocks until a writer appears, and there is none
        // here, so a plain open would hang the test.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0600) == 0);
        QDir(dir.path()).mkdir("folder.txt");
        QFile::link(dir.filePath("gone"), dir.filePath("dangling.txt"));
        QFile empty(dir.filePath("empty.txt"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(!readTextPrefix(dir.filePath("pipe.txt")).has_value()); // and returns at once
        QVERIFY(!readTextPrefix(dir.filePath("folder.txt")).has_value());
        QVERIFY(!readTextPrefix(dir.filePath("dangling.txt")).has_value());
        // This device has no end, so a read that waited for one would not return.
        QVERIFY(!readTextPrefix("/dev/zero").has_value());
        QCOMPARE(readTextPrefix(dir.filePath("empty.txt")), std::optional<QString>(QString()));
    }

    // The limit is 64000 bytes. 63999 letters plus the first byte of "é" fill it, and the lone
    // half byte turns into one replacement character, so the text has 64000 characters.
    void textPrefixCutsAtTheLimitWithAReplacementCharacter()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("big.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(63999, 'a'));
        f.write("é and more"); // é is two bytes: the limit cuts it in half
        f.write("\xff");
        f.close();
        const auto text = readTextPrefix(f.fileName());
        QVERIFY(text.has_value());
        QCOMPARE(text->size(), 64000);
        QCOMPARE(text->back(), QChar(QChar::ReplacementCharacter));
    }
};

// The key must equal the name passed to runUnprivileged, as it selects the function that the child
// process runs.
KELO_TEST_MAIN_WITH_CHILDREN(TestFilesRules, { { QStringLiteral("list"), &listForTheParent } })
#include "tst_FilesRules.moc"
