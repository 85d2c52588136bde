#pragma once

#include "SpotlightResult.h"
#include "SpotlightSearch.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class AppCatalog;
class HomeFileIndex;
class HostOpener;
class KeloSystem;
class WindowManager;

// The rows of one showing of the search panel, its selection and what performing a row does. It owns
// the showing's file search; the rows follow the text, the catalogue and the files found.
class SpotlightModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SpotlightSearch *search READ search CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        ResultIdRole = Qt::UserRole + 1,
        KindRole,
        TitleRole,
        SubtitleRole,
        IconSourceRole,
        GlyphRole,
        ColorsRole,
    };
    Q_ENUM(Role)
    enum Kind {
        Kelo = SpotlightResult::Kelo,
        Host = SpotlightResult::Host,
        File = SpotlightResult::File,
        Command = SpotlightResult::Command
    };
    Q_ENUM(Kind)

    struct Parts
    {
        KeloSystem *system = nullptr;
        WindowManager *windows = nullptr;
        AppCatalog *catalog = nullptr;
        HostOpener *opener = nullptr;
        HomeFileIndex *index = nullptr;
        QString home;
        // What "Quitter Kelo OS" does: the same quit as Ctrl+Q.
        std::function<void()> quit;
    };

    // On the shared hub, window manager, catalogue, opener and home index.
    explicit SpotlightModel(QObject *parent = nullptr);
    SpotlightModel(Parts parts, QObject *parent = nullptr);
    ~SpotlightModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    SpotlightSearch *search() const { return m_search; }
    QString query() const;
    void setQuery(const QString &query);
    int selection() const { return m_selection; }
    void setSelection(int selection);
    int count() const { return int(m_results.size()); }
    QList<SpotlightResult> results() const { return m_results; }

    Q_INVOKABLE void moveUp();
    Q_INVOKABLE void moveDown();
    // Closes the overlays, then performs the row; a row out of range does nothing. A file row opens
    // once a worker has looked at its path.
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void activateSelection() { activate(m_selection); }
    // The pointer over a row, at a point of the scene. It selects the row only when the pointer
    // itself moved: centring the selection slides another row under a still pointer, and that row
    // must not take the selection (which would centre it and slide the next one under, and so on).
    Q_INVOKABLE void hover(int row, const QPointF &scenePosition);

Q_SIGNALS:
    void queryChanged();
    void selectionChanged();
    void countChanged();

private:
    void rebuild();
    void perform(const SpotlightResult &r);

    Parts m_parts;
    SpotlightSearch *m_search = nullptr;
    QList<SpotlightResult> m_results;
    int m_selection = 0;
    std::optional<QPointF> m_lastPointer;
};
