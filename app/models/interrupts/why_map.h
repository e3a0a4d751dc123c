// The assistant's reasons per field that proposal payloads carry ("why": {"title": "Matches your brand"}).
#pragma once

#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

// For an object, each entry whose value is text that is not blank, with that text trimmed; nothing when
// the value is not an object or no entry qualifies.
std::optional<QMap<QString, QString>> whyMapOf(const QJsonValue& value);
