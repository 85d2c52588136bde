#pragma once

#include "KeloSystem.h"
#include "SettingsStore.h"

#include <QTemporaryDir>

// A state hub of its own for one test, recording every notice it shows. Notices are posted one at
// a time in these tests, so the one shown is the one posted.
class NoticeLog
{
public:
    NoticeLog()
        : m_store(m_dir.filePath("defaults.json"))
        , m_hub(m_store, nullptr)
    {
        QObject::connect(&m_hub, &KeloSystem::activeNoticeChanged, &m_hub, [this] {
            if (m_hub.activeNotice())
                notices.append(*m_hub.activeNotice());
        });
    }
    KeloSystem *hub() { return &m_hub; }
    QList<IslandNotice> notices;

private:
    QTemporaryDir m_dir;
    SettingsStore m_store;
    KeloSystem m_hub;
};
