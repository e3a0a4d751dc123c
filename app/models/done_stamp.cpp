#include "models/done_stamp.h"

#include "utils/json_read.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

std::optional<QString> doneStampText(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace

ActionBy ActionBy::parse(const QJsonValue& value)
{
    ActionBy by;
    if (!value.isObject())
        return by;
    const QJsonObject o = value.toObject();
    if (const std::optional<QString> kind = doneStampText(o.value(QLatin1StringView("kind"))))
        by.kind = *kind;
    const QJsonValue name = o.value(QLatin1StringView("name"));
    if (name.isString() && !name.toString().trimmed().isEmpty())
        by.name = name.toString().trimmed();
    return by;
}

OrderedJsonObject ActionBy::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("kind"), kind);
    json.insertIf(QStringLiteral("name"), name);
    return json;
}

QString ActionBy::word() const
{
    if (kind == QLatin1StringView("you"))
        return QStringLiteral("you");
    if (kind == QLatin1StringView("orlo"))
        return QStringLiteral("Orlo");
    if (kind == QLatin1StringView("former"))
        return QStringLiteral("a former teammate");
    if (kind == QLatin1StringView("team"))
        return name.value_or(QStringLiteral("a teammate"));
    return QStringLiteral("someone");
}

std::optional<ResolvedOpen> ResolvedOpen::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const std::optional<QString> label = doneStampText(o.value(QLatin1StringView("label")));
    const QJsonValue route = o.value(QLatin1StringView("route"));
    const QJsonValue url = o.value(QLatin1StringView("url"));
    if (!label || (!route.isString() && !url.isString()))
        return std::nullopt;
    return ResolvedOpen { *label, doneStampText(route), doneStampText(url) };
}

OrderedJsonObject ResolvedOpen::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("label"), label);
    // A link whose route and address were both empty still needs one of the keys to read back.
    json.insert(QStringLiteral("route"), route.value_or(QString()));
    json.insertIf(QStringLiteral("url"), url);
    return json;
}

std::optional<DoneStamp> DoneStamp::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue line = o.value(QLatin1StringView("line"));
    if (!line.isString() || line.toString().trimmed().isEmpty())
        return std::nullopt;
    DoneStamp stamp;
    stamp.line = line.toString().trimmed();
    if (const QJsonValue at = o.value(QLatin1StringView("at")); at.isString()) {
        const json::IsoTimestamp parsed = json::IsoTimestamp::parse(at.toString());
        if (parsed.isValid())
            stamp.at = parsed.utc;
    }
    stamp.open = ResolvedOpen::tryParse(o.value(QLatin1StringView("open")));
    stamp.by = ActionBy::parse(o.value(QLatin1StringView("by")));
    return stamp;
}

OrderedJsonObject DoneStamp::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("line"), line);
    if (at)
        json.insert(QStringLiteral("at"), at->toUTC().toString(Qt::ISODateWithMs));
    if (open)
        json.insert(QStringLiteral("open"), open->toJson());
    json.insert(QStringLiteral("by"), by.toJson());
    return json;
}
