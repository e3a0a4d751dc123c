#include "models/connections/oauth_connection.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QString oauthConnectionText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

bool oauthConnectionFlag(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

} // namespace

OAuthConnection OAuthConnection::fromJson(const QJsonObject& json)
{
    return {oauthConnectionText(json, "provider"), oauthConnectionFlag(json, "connected")};
}

ProductConnection ProductConnection::fromJson(const QJsonObject& json)
{
    ProductConnection connection;
    connection.product = oauthConnectionText(json, "product");
    connection.connected = oauthConnectionFlag(json, "connected");
    const QJsonValue status = json.value(QLatin1String("status"));
    if (status.isString())
        connection.status = status.toString();
    else
        connection.status = connection.connected ? QStringLiteral("connected") : QStringLiteral("disconnected");
    return connection;
}

QList<OAuthConnection> oauthConnectionsFromList(const QJsonArray& list)
{
    QList<OAuthConnection> out;
    for (const QJsonValue& entry : list)
        if (entry.isObject())
            out.append(OAuthConnection::fromJson(entry.toObject()));
    return out;
}

QList<ProductConnection> productConnectionsFromList(const QJsonArray& list)
{
    QList<ProductConnection> out;
    for (const QJsonValue& entry : list)
        if (entry.isObject())
            out.append(ProductConnection::fromJson(entry.toObject()));
    return out;
}
