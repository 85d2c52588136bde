#include "FilesModel.h"

#include "OffThread.h"

#include "FilePreviewImages.h"
#include "FilesPlaces.h"
#include "HomePath.h"
#include "HostOpener.h"
#include "KeloSystem.h"
#include "WindowManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QColor kOrange(255, 149, 0);
const QColor kRed(255, 59, 48);
const QString kWarningGlyph = QStringLiteral("exclamationmark.triangle.fill");

// String operations only: the path may hold kept bytes (FilePath) that a file-system call on a
// QString would decode lossily.
QString cleanFolder(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path);
}

QString childOf(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Moves an entry to a sibling name and never replaces an entry already there.
bool renameNoReplace(const QByteArray &a, const QByteArray &b, QString *error)
{
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // File systems without the flag: check first, accepting the short race over a silent
        // replace.
        struct stat st;
        if (::lstat(b.constData(), &st) == 0)
            err = EEXIST;
        else if (::rename(a.constData(), b.constData()) == 0)
            return true;
        else
            err = errno;
    }
    *error = qt_error_string(err);
    return false;
}

} // namespace

FilesModel::FilesModel(QObject *parent)
    : QObject(parent)
    , m_opener(&HostOpener::shared())
    , m_hostTrash({ OffThread::start, OffThread::deliver })
{
    connect(&m_shown, &FileFilterModel::countChanged, this, &FilesModel::countTextChanged);
    // The filter's text has one home, the proxy: written here or on it, it is told once.
    connect(&m_shown, &FileFilterModel::textChanged, this, &FilesModel::filterChanged);
}

FilesModel::~FilesModel() = default;

void FilesModel::componentComplete()
{
    FilePreviewImages::installOnce(qmlEngine(this));
    if (!m_started)
        init(m_start.isLocalFile() ? FilePath::fromUrl(m_start) : QString());
}

QString FilesModel::defaultStartFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return cleanFolder(desktop);
    return cleanFolder(QDir::homePath());
}

void FilesModel::init(const QString &start)
{
    m_started = true;
    m_current = start.isEmpty() ? defaultStartFolder() : cleanFolder(start);
    Q_EMIT currentChanged();
    reload();
}

QUrl FilesModel::folder() const
{
    if (m_start.isLocalFile())
        return m_start;
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void FilesModel::setStart(const QUrl &url)
{
    if (m_start == url)
        return;
    m_start = url;
    Q_EMIT startChanged();
}

QString FilesModel::pathText() const
{
    return HomePath::abbreviated(FilesRules::labelText(m_current), QDir::homePath());
}

void FilesModel::setSelection(const QString &path)
{
    if (m_selection == path)
        return;
    m_selection = path;
    m_listing.setMarks(m_selection, m_renaming);
    Q_EMIT selectionChanged();
    Q_EMIT selectedItemChanged();
}

FileItem FilesModel::selectedItem() const
{
    if (m_selection.isEmpty())
        return {};
    const int row = m_listing.indexOf(m_selection);
    return row < 0 ? FileItem {} : m_listing.items().at(row);
}

void FilesModel::setShowHidden(bool on)
{
    const bool changed = m_showHidden != on;
    m_showHidden = on;
    if (changed)
        Q_EMIT showHiddenChanged();
    reload();
}

void FilesModel::setFilter(const QString &text)
{
    m_shown.setText(text);
}

void FilesModel::setViewMode(ViewMode mode)
{
    if (m_viewMode == mode)
        return;
    m_viewMode = mode;
    Q_EMIT viewModeChanged();
}

void FilesModel::setShowPreview(bool on)
{
    if (m_showPreview == on)
        return;
    m_showPreview = on;
    Q_EMIT showPreviewChanged();
}

void FilesModel::setRenaming(const QString &path)
{
    if (m_renaming == path)
        return;
    m_renaming = path;
    m_listing.setMarks(m_selection, m_renaming);
    Q_EMIT renamingChanged();
}

void FilesModel::setLoading(bool on)
{
    if (m_loading == on)
        return;
    m_loading = on;
    Q_EMIT loadingChanged();
}

void FilesModel::setError(const QString &error)
{
    if (m_error == error && m_error.isNull() == error.isNull())
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void FilesModel::reload()
{
    const QString folder = m_current;
    const bool hidden = m_showHidden;
    // Every run gets a number: of two runs for the same folder only the newer one is applied, so
    // switching hidden files twice quickly cannot end on the older listing.
    const quint64 generation = ++m_generation;
    setLoading(true);
    runOffThread(
        this, [folder, hidden] { return FilesRules::list(folder, hidden); },
        [this, folder, generation](FilesRules::ListResult result) { apply(generation, folder, std::move(result)); });
}

void FilesModel::apply(quint64 generation, const QString &folder, FilesRules::ListResult result)
{
    if (folder != m_current || generation != m_generation)
        return;
    const FileItem selectedBefore = selectedItem();
    setLoading(false);
    QList<FileItem> items;
    if (result.ok) {
        items = std::move(result.items);
        setError(QString());
    } else {
        setError(result.error.isEmpty() ? QStringLiteral("?") : result.error);
    }
    // The folder listed again changes the rows it must, so the views keep their place; another
    // folder is a new list.
    if (folder == m_listed) {
        m_listing.setItems(items);
    } else {
        m_listing.resetItems(std::move(items));
        m_listed = folder;
    }
    Q_EMIT itemsChanged();
    if (selectedItem() != selectedBefore)
        Q_EMIT selectedItemChanged();
    Q_EMIT listingApplied();
}

void FilesModel::show(const QString &folder)
{
    m_current = folder;
    Q_EMIT currentChanged();
    Q_EMIT historyChanged();
    setSelection(QString());
    reload();
}

void FilesModel::go(const QString &folder, bool record)
{
    const QString target = cleanFolder(folder);
    if (target.isEmpty() || target == m_current)
        return;
    if (record) {
        m_back.append(m_current);
        m_forward.clear();
    }
    setFilter(QString());
    show(target);
}

void FilesModel::goBack()
{
    if (m_back.isEmpty())
        return;
    const QString to = m_back.takeLast();
    m_forward.append(m_current);
    show(to);
}

void FilesModel::goForward()
{
    if (m_forward.isEmpty())
        return;
    const QString to = m_forward.takeLast();
    m_back.append(m_current);
    show(to);
}

void FilesModel::goUp()
{
    if (const auto parent = FilesRules::parentFolder(m_current))
        go(*parent, true);
}

void FilesModel::open(const FileItem &item)
{
    if (!item.isValid())
        return;
    if (item.isFolder())
        go(item.path, true);
    else if (m_opener)
        m_opener->open(item.url());
}

void FilesModel::post(const QString &title, const QString &message, const QString &symbol, const QColor &tint)
{
    (m_hub ? *m_hub : KeloSystem::shared()).post(title, message, symbol, tint);
}

void FilesModel::trash(const FileItem &item)
{
    if (!item.isValid())
        return;
    // Off the GUI thread: the trash may sit on a slow or busy disk.
    m_trash->trash(item.localPath(), this, [this, path = item.path, name = item.name](const FileTrash::Result &result) {
        // Only ever the trash: when it refuses, the entry stays where it is.
        if (!result.ok) {
            post(QStringLiteral("Erreur"), result.error, kWarningGlyph, kRed);
            return;
        }
        post(QStringLiteral("Placé dans la corbeille"), name, QStringLiteral("trash.fill"), kOrange);
        if (m_selection == path)
            setSelection(QString());
        reload();
    });
}

void FilesModel::newFolder()
{
    const QString name = FilesRules::newFolderName([&](const QString &candidate) {
        struct stat st;
        return ::lstat(FilePath::toLocal(childOf(m_current, candidate)).constData(), &st) == 0;
    });
    const QString path = childOf(m_current, name);
    // mkdir, not mkpath: a folder made meanwhile under that name must not be taken as ours.
    if (::mkdir(FilePath::toLocal(path).constData(), 0777) != 0) {
        post(QStringLiteral("Erreur"), qt_error_string(errno), kWarningGlyph, kRed);
        return;
    }
    reload();
    setSelection(path);
    setRenaming(path);
}

void FilesModel::rename(const FileItem &item, const QString &name)
{
    setRenaming(QString());
    if (!item.isValid())
        return;
    const auto target = FilesRules::renameTarget(item.name, name);
    if (!target)
        return;
    const QString to = childOf(FilesRules::parentFolder(item.path).value_or(QStringLiteral("/")), *target);
    QString error;
    if (!renameNoReplace(item.localPath(), FilePath::toLocal(to), &error)) {
        post(QStringLiteral("Renommage impossible"), error, kWarningGlyph, kRed);
        return;
    }
    setSelection(to);
    reload();
}

void FilesModel::copyPath(const FileItem &item)
{
    if (!item.isValid())
        return;
    // The clipboard holds text only: a byte that is not UTF-8 is copied as U+FFFD, as it is shown.
    m_clipboard.setText(FilePath::shown(item.path));
}

void FilesModel::openTerminal(const FileItem &item)
{
    if (!item.isValid())
        return;
    // The terminal takes its folder as text: a path that is not text would start it elsewhere.
    if (const auto folder = FilesPlaces::terminalFolder(item))
        WindowManager::shared().open(KeloAppKind::Terminal, QUrl::fromLocalFile(*folder), true);
    else
        post(QStringLiteral("Erreur"), QStringLiteral("Le terminal ne peut pas ouvrir ce dossier."), kWarningGlyph,
            kRed);
}

void FilesModel::reveal(const FileItem &item)
{
    if (item.isValid() && m_opener)
        m_opener->reveal(item.localPath());
}
