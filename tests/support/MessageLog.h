#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <atomic>

// Records every message logged while it lives, from any thread, and passes each on to the handler
// it replaced (Qt Test's own, which keeps QTest::ignoreMessage working). One at a time.
class MessageLog
{
public:
    struct Message
    {
        QtMsgType type;
        QString category;
        QString text;
    };

    MessageLog()
    {
        m_previous = qInstallMessageHandler(&MessageLog::handle);
        instance().store(this);
    }
    ~MessageLog()
    {
        instance().store(nullptr);
        qInstallMessageHandler(m_previous);
    }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    QList<Message> messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    // The texts of the messages of one type whose text contains `part` (any category when empty).
    QStringList find(QtMsgType type, const QString &part, const QString &category = {}) const
    {
        QStringList out;
        for (const Message &m : messages()) {
            if (m.type == type && m.text.contains(part) && (category.isEmpty() || m.category == category))
                out << m.text;
        }
        return out;
    }

private:
    static std::atomic<MessageLog *> &instance()
    {
        static std::atomic<MessageLog *> current = nullptr;
        return current;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        MessageLog *self = instance().load();
        if (!self)
            return;
        {
            QMutexLocker lock(&self->m_mutex);
            self->m_messages.append({ type, QString::fromUtf8(context.category), text });
        }
        if (self->m_previous)
            self->m_previous(type, context, text);
    }

    mutable QMutex m_mutex;
    QList<Message> m_messages;
    QtMessageHandler m_previous = nullptr;
};
