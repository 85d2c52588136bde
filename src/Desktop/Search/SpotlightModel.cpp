/*
 * Joins the typed text, the application catalogue and the file search into one list of results,
 * and carries out the one picked. Text goes to SpotlightSearch, whose signals come back here and
 * lead to rebuild(); SpotlightRules decides which rows there are and how they read. Selection is a
 * plain row number kept beside the list. Activation copies the row, closes the overlays and then
 * acts by kind, with file paths examined on a worker first.
 */
#include "SpotlightModel.h"

#include "AppCatalog.h"
#include "FileIconProvider.h"
#include "HomeFiles.h"
#include "HostOpener.h"
#include "KeloSystem.h"
#include "OffThread.h"
#include "SpotlightSearch.h"
#include "WindowManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {
// The icon a row asks for, in pixels: twice its 30-point frame, for sharp icons at a scale of 2.
constexpr int kIconPixels = 60;
} // namespace

// The last part, quit, is left empty, so the quit command falls back to QCoreApplication::quit().
SpotlightModel::SpotlightModel(QObject *parent)
    : SpotlightModel(Parts { &KeloSystem::shared(), &WindowManager::shared(), &AppCatalog::shared(),
                         &HostOpener::shared(), &HomeFiles::index(), QDir::homePath(), {} },
        parent)
{ }

// The catalogue must not be null, since it is connected and read during construction. A null index
// falls back to the shared home index.
SpotlightModel::SpotlightModel(Parts parts, QObject *parent)
    : QAbstractListModel(parent)
    , m_parts(std::move(parts))
{
    // Must exist before the connections and the first rebuild(), which reads its query and
    // matches. As a child of the model it is deleted with it.
    m_search = new SpotlightSearch(m_parts.index ? *m_parts.index : HomeFiles::index(), this);
    connect(m_search, &SpotlightSearch::queryChanged, this, [this] {
        Q_EMIT queryChanged();
        rebuild();
        // Every keystroke starts again at the first row, even when the rows stay the same.
        setSelection(0);
    });
    connect(m_search, &SpotlightSearch::filesChanged, this, &SpotlightModel::rebuild);
    connect(m_parts.catalog, &AppCatalog::appsChanged, this, &SpotlightModel::rebuild);
    rebuild();
}

SpotlightModel::~SpotlightModel() = default;

QString SpotlightModel::query() const
{
    return m_search->query();
}

void SpotlightModel::setQuery(const QString &query)
{
    m_search->setQuery(query);
}

// The value is stored as given, without a range check; activate() checks it against the rows
// before use.
void SpotlightModel::setSelection(int selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void SpotlightModel::rebuild()
{
    const QList<SpotlightResult> next
        = SpotlightRules::results(m_search->query(), m_parts.catalog->apps(), m_search->matches());
    // Equal results cause no reset, so the views keep their delegates and scroll position when,
    // say, a longer query finds the same rows.
    if (next == m_results)
        return;
    const int before = count();
    beginResetModel();
    m_results = next;
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

int SpotlightModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> SpotlightModel::roleNames() const
{
    return {
        { ResultIdRole, "resultId" },
        { KindRole, "kind" },
        { TitleRole, "title" },
        { SubtitleRole, "subtitle" },
        { IconSourceRole, "iconSource" },
        { GlyphRole, "glyph" },
        { ColorsRole, "colors" },
    };
}

QVariant SpotlightModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
        return {};
    const SpotlightResult &r = m_results.at(index.row());
    switch (role) {
    case ResultIdRole: return SpotlightRules::id(r);
    case KindRole: return int(r.kind);
    case TitleRole: return SpotlightRules::title(r);
    case SubtitleRole: return SpotlightRules::subtitle(r, m_parts.home);
    // Host applications and files have an image source. The other two kinds return an empty string
    // here and are drawn from GlyphRole instead.
    case IconSourceRole:
        switch (r.kind) {
        case SpotlightResult::Host: return AppCatalog::iconSource(r.host.desktopId);
        case SpotlightResult::File:
            return QStringLiteral("image://fileicon/%1/%2")
                .arg(FileIconProvider::iconNameFor(SpotlightRules::title(r), r.file.isFolder))
                .arg(kIconPixels);
        default: return QString();
        }
    case GlyphRole:
        switch (r.kind) {
        case SpotlightResult::Kelo: return KeloAppKind::symbol(r.app);
        case SpotlightResult::Command: return SpotlightCommand::symbol(r.command);
        default: return QString();
        }
    case ColorsRole:
        if (r.kind == SpotlightResult::Kelo)
            return QVariant::fromValue(KeloAppKind::gradient(r.app));
        // Kinds without a gradient still give a list of colours, though an empty one, so QML sees
        // the same type for every row.
        return QVariant::fromValue(QList<QColor> {});
    }
    return {};
}

void SpotlightModel::moveUp()
{
    setSelection(SpotlightRules::above(m_selection));
}

void SpotlightModel::moveDown()
{
    setSelection(SpotlightRules::below(m_selection, count()));
}

void SpotlightModel::hover(int row, const QPointF &scenePosition)
{
    // The first report counts as a move because there is no earlier point. After that, a pointer
    // resting at (100, 200) selects nothing when the list slides another row under it, as the
    // point is unchanged.
    const bool moved = !m_lastPointer || *m_lastPointer != scenePosition;
    m_lastPointer = scenePosition;
    if (moved && row >= 0 && row < count())
        setSelection(row);
}

void SpotlightModel::activate(int row)
{
    // Also covers Return on an empty list, where the selection is 0 and count() is 0.
    if (row < 0 || row >= count())
        return;
    // Copied: closing the overlays may end this panel, and the row with it.
    const SpotlightResult r = m_results.at(row);
    m_parts.system->closeOverlays();
    perform(r);
}

void SpotlightModel::perform(const SpotlightResult &r)
{
    KeloSystem &system = *m_parts.system;
    switch (r.kind) {
    case SpotlightResult::Kelo: m_parts.windows->open(r.app, {}, false); return;
    case SpotlightResult::Host: m_parts.catalog->launch(r.host); return;
    case SpotlightResult::File: {
        // What the path is now (a link to a folder opens as the folder) is asked of the host on a
        // worker: a slow or hung mount must not freeze the desktop. The panel may be gone by the
        // answer, so the window manager, which outlives it, carries the rest.
        WindowManager *windows = m_parts.windows;
        const QPointer<HostOpener> opener(m_parts.opener);
        // Path, opener and window manager are captured by value, so neither lambda touches this
        // model or the row.
        const QString path = r.file.path;
        runOffThread(
            windows,
            [path] {
                // QFileInfo follows symbolic links: a link to a folder reports isDir(), and a
                // broken link reports that it does not exist.
                const QFileInfo info(path);
                return SpotlightRules::fileAction(path, info.exists(), info.isDir());
            },
            [windows, opener, path](const SpotlightRules::FileAction &action) {
                // A folder window opens in either case. For /home/u/notes.txt it shows /home/u and
                // the file then goes to the opener; for a plain folder it shows that folder and
                // nothing more follows.
                windows->open(KeloAppKind::Files, QUrl::fromLocalFile(action.folder), true);
                // Handed to the host's default handler, never run here; a failure is the host's to tell.
                if (action.openFile && opener)
                    opener->openPath(QFile::encodeName(path));
            });
        return;
    }
    case SpotlightResult::Command:
        switch (r.command) {
        case SpotlightCommand::Lock: system.lock(); return;
        case SpotlightCommand::DarkGlass: system.setTheme(GlassTheme::Dark); return;
        case SpotlightCommand::ClearGlass: system.setTheme(GlassTheme::Clear); return;
        case SpotlightCommand::FrostedGlass: system.setTheme(GlassTheme::Frosted); return;
        case SpotlightCommand::ControlCenter: system.toggleControlCenter(); return;
        case SpotlightCommand::Quit:
            // A caller can supply its own way to quit; otherwise the application's event loop is
            // told to end.
            if (m_parts.quit)
                m_parts.quit();
            else
                QCoreApplication::quit();
            return;
        }
    }
}
