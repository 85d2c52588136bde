/*
 * Turns loosely typed D-Bus values into plain Qt types, giving nothing when the shape is not the
 * expected one. The three value readers share one pattern: argumentOf() tells whether the value is
 * still marshalled; if so its signature is compared before the cast, otherwise the variant's own
 * type is. propertyMap() checks a whole reply first, then hands its argument to nestedMap().
 */
#include "DBusCall.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace DBusCall {

namespace {

// The argument a variant carries when it holds a D-Bus value that Qt did not turn into a plain type,
// with the signature it has; absent for a plain value.
std::optional<QDBusArgument> argumentOf(const QVariant &value)
{
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    return value.value<QDBusArgument>();
}

} // namespace

std::optional<QVariantMap> nestedMap(const QVariant &value)
{
    if (const auto arg = argumentOf(value)) {
        // A value of a{ss} stops here, before qdbus_cast could read it with the wrong types.
        if (arg->currentSignature() != QLatin1String("a{sv}"))
            return std::nullopt;
        return qdbus_cast<QVariantMap>(*arg);
    }
    if (value.userType() == QMetaType::QVariantMap)
        return value.toMap();
    return std::nullopt;
}

std::optional<QStringList> stringList(const QVariant &value)
{
    if (const auto arg = argumentOf(value)) {
        if (arg->currentSignature() != QLatin1String("as"))
            return std::nullopt;
        return qdbus_cast<QStringList>(*arg);
    }
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList();
    return std::nullopt;
}

std::optional<QList<QDBusObjectPath>> objectPaths(const QVariant &value)
{
    if (const auto arg = argumentOf(value)) {
        if (arg->currentSignature() != QLatin1String("ao"))
            return std::nullopt;
        return qdbus_cast<QList<QDBusObjectPath>>(*arg);
    }
    if (value.userType() == qMetaTypeId<QList<QDBusObjectPath>>())
        return value.value<QList<QDBusObjectPath>>();
    return std::nullopt;
}

std::optional<QVariantMap> propertyMap(const QDBusMessage &reply)
{
    // This signature means exactly one argument, which is why constFirst() below cannot meet an
    // empty list.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{sv}"))
        return std::nullopt;
    return nestedMap(reply.arguments().constFirst());
}

} // namespace DBusCall
