#include "models/notification_model.h"

#include "models/json_text_form.h"
#include "models/model_field_rules.h"
#include "toolkit/clock.h"
#include "utils/json_read.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {

QDateTime notificationTimestamp(const QJsonObject& json, const Clock& clock)
{
    for (QLatin1StringView key : { QLatin1StringView("timestamp"), QLatin1StringView("createdAt") }) {
        const std::optional<QString> text = ModelFieldRules::optString(json, key);
        if (!text)
            continue;
        const json::IsoTimestamp parsed = json::IsoTimestamp::parse(*text);
        if (!parsed.isValid())
            ModelFieldRules::fail(key, "an ISO 8601 date-time");
        return parsed.utc;
    }
    return clock.now().toUTC();
}

bool notificationDataFlag(const std::optional<QJsonObject>& data, QLatin1StringView key)
{
    return data && data->value(key).isBool() && data->value(key).toBool();
}

std::optional<QString> notificationNonEmptyText(const QJsonObject& data, QLatin1StringView key)
{
    const QJsonValue v = data.value(key);
    if (v.isString() && !v.toString().isEmpty())
        return v.toString();
    return std::nullopt;
}

} // namespace

std::optional<NotificationModel> NotificationModel::fromJson(const QJsonObject& json, QString* error)
{
    return fromJson(json, Clock::system(), error);
}

namespace {

NotificationModel notificationModelReadFields(const QJsonObject& json, const Clock& clock)
{
    NotificationModel row;
    row.id = jsonTextForm(json.value(QLatin1StringView("id")));
    row.title = ModelFieldRules::string(json, QLatin1StringView("title"));
    row.body = ModelFieldRules::string(json, QLatin1StringView("body"));
    row.timestamp = notificationTimestamp(json, clock);

    const std::optional<bool> read = ModelFieldRules::optBool(json, QLatin1StringView("read"));
    const std::optional<bool> isRead = ModelFieldRules::optBool(json, QLatin1StringView("isRead"));
    row.read = read ? *read : isRead ? *isRead : !ModelFieldRules::isAbsent(json.value(QLatin1StringView("readAt")));

    const QJsonValue data = json.value(QLatin1StringView("data"));
    if (!ModelFieldRules::isAbsent(data)) {
        if (!data.isObject())
            ModelFieldRules::fail(QLatin1StringView("data"), "an object");
        row.data = data.toObject();
    }

    row.type = jsonTextForm(json.value(QLatin1StringView("type")));
    if (!row.type && row.data) {
        row.type = jsonTextForm(row.data->value(QLatin1StringView("notificationType")));
        if (!row.type)
            row.type = jsonTextForm(row.data->value(QLatin1StringView("type")));
    }
    row.target = jsonTextForm(json.value(QLatin1StringView("target")));
    row.group = jsonTextForm(json.value(QLatin1StringView("group")));

    const QJsonValue folded = json.value(QLatin1StringView("folded"));
    if (folded.isArray()) {
        for (const QJsonValue& entry : folded.toArray()) {
            if (entry.isObject())
                row.folded.append(notificationModelReadFields(entry.toObject(), clock));
        }
    }
    row.foldedCount = int(row.folded.size());
    const QJsonValue count = json.value(QLatin1StringView("foldedCount"));
    if (count.isDouble()) {
        const double whole = std::trunc(count.toDouble());
        if (whole > row.foldedCount)
            row.foldedCount = whole >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(whole);
    }
    return row;
}

} // namespace

std::optional<NotificationModel> NotificationModel::fromJson(const QJsonObject& json, const Clock& clock, QString* error)
{
    return modelFieldsRead([&] { return notificationModelReadFields(json, clock); }, error);
}

OrderedJsonObject NotificationModel::toJson() const
{
    OrderedJsonObject out;
    out.insertIf(QStringLiteral("id"), id);
    out.insert(QStringLiteral("title"), title);
    out.insert(QStringLiteral("body"), body);
    out.insert(QStringLiteral("timestamp"), timestamp.toUTC().toString(Qt::ISODateWithMs));
    out.insert(QStringLiteral("read"), read);
    out.insertIf(QStringLiteral("type"), type);
    return out;
}

NotificationModel NotificationModel::copyWith(const Changes& changes) const
{
    NotificationModel copy = *this;
    if (changes.read)
        copy.read = *changes.read;
    if (changes.folded)
        copy.folded = *changes.folded;
    if (changes.foldedCount)
        copy.foldedCount = *changes.foldedCount;
    return copy;
}

QJsonObject NotificationModel::routingData() const
{
    QJsonObject out = data.value_or(QJsonObject());
    if (type)
        out.insert(QStringLiteral("notificationType"), *type);
    if (target)
        out.insert(QStringLiteral("target"), *target);
    return out;
}

bool NotificationModel::suppressed() const
{
    return notificationDataFlag(data, QLatin1StringView("suppressed"));
}

bool NotificationModel::quiet() const
{
    return notificationDataFlag(data, QLatin1StringView("quiet"));
}

std::optional<QString> NotificationModel::storyId() const
{
    if (!data)
        return std::nullopt;
    if (auto id = notificationNonEmptyText(*data, QLatin1StringView("canonicalEventId")))
        return id;
    return notificationNonEmptyText(*data, QLatin1StringView("documentRootId"));
}
