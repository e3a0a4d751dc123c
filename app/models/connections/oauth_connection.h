// The user's outside accounts as the authentication host lists them: one `OAuthConnection` per signed-in
// provider account (GET /oauth/connections) and one `ProductConnection` per product set up on top of
// one (GET /oauth/product-connections). Only what the client reads is kept. Readers never fail: a value
// of the wrong JSON type counts as absent, a flag is set only by the JSON value true, and a list
// entry that is not an object is dropped.
#pragma once

#include <QJsonValue>

class QJsonArray;
class QJsonObject;
#include <QList>
#include <QString>

struct OAuthConnection {
    QString provider;          // empty when missing
    bool connected = false;

    static OAuthConnection fromJson(const QJsonObject& json);
};

struct ProductConnection {
    QString product;           // empty when missing
    bool connected = false;
    // The JSON `status`, or "connected" / "disconnected" after the flag when it is missing.
    QString status;

    static ProductConnection fromJson(const QJsonObject& json);
};

// The entries of a list answer; the objects of `list` in order, the rest dropped.
QList<OAuthConnection> oauthConnectionsFromList(const QJsonArray& list);
QList<ProductConnection> productConnectionsFromList(const QJsonArray& list);
