#pragma once

#include "ContextMenu.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWindow>

// Stands in for the host's menus while it is alive: it records what each popup asked for, and the
// test picks a row as the user would, with no popup on screen.
class FakeMenuPresenter final : public MenuPresenter
{
public:
    FakeMenuPresenter() { MenuPresenter::setInstance(this); }
    ~FakeMenuPresenter() override { MenuPresenter::setInstance(nullptr); }

    void present(const QList<MenuRow> &rows, const QPoint &globalPos, QWindow *transientParent, Chosen chosen) override
    {
        ++presented;
        lastRows = rows;
        lastPos = globalPos;
        lastParent = transientParent;
        m_chosen = std::move(chosen);
    }

    // Picks the row with this id in the menu shown last; the menu then closes.
    void pick(const QString &id)
    {
        Chosen chosen = std::move(m_chosen);
        m_chosen = nullptr;
        if (chosen)
            chosen(id);
    }
    // Closes the menu shown last without a choice.
    void dismiss() override
    {
        ++dismissed;
        m_chosen = nullptr;
    }
    bool showing() const { return bool(m_chosen); }

    int presented = 0;
    int dismissed = 0;
    QList<MenuRow> lastRows;
    QPoint lastPos;
    QPointer<QWindow> lastParent;

private:
    Chosen m_chosen;
};
