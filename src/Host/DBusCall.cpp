#include "DBusCall.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace DBusCall {

QVariantMap nestedMap(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>() && value.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto arg = value.value<QDBusArgument>();
        if (arg.currentType() != QDBusArgument::MapType)
            return {};
        return qdbus_cast<QVariantMap>(arg);
    }
    return value.toMap();
}

QVariantMap propertyMap(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return nestedMap(reply.arguments().constFirst());
}

} // namespace DBusCall
