#include "models/home/widget_signals.h"

#include "models/home/widget_json.h"
#include "utils/json_read.h"

#include <QJsonArray>
#include <QTimeZone>

#include <cmath>

std::optional<WidgetSignalTone> WidgetSignalTone::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const std::optional<double> score = widget_json::number(json.value(QLatin1StringView("score")));
    const std::optional<QString> word = widget_json::trimmedText(json.value(QLatin1StringView("word")));
    if (!score || !word || std::trunc(*score) != *score || *score < -2 || *score > 2)
        return std::nullopt;
    WidgetSignalTone tone;
    tone.score = int(*score);
    tone.word = *word;
    tone.toward = widget_json::trimmedText(json.value(QLatin1StringView("toward")));
    const std::optional<QString> forYou = widget_json::text(json, QLatin1StringView("forYou"));
    if (forYou && (*forYou == u"good" || *forYou == u"bad"))
        tone.forYou = forYou;
    return tone;
}

OrderedJsonObject WidgetSignalTone::toJson() const
{
    OrderedJsonObject out { { QStringLiteral("score"), score }, { QStringLiteral("word"), word } };
    out.insertIf(QStringLiteral("toward"), toward);
    out.insertIf(QStringLiteral("forYou"), forYou);
    return out;
}

std::optional<WidgetSignalRelevance> WidgetSignalRelevance::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const std::optional<double> score = widget_json::number(json.value(QLatin1StringView("score")));
    const std::optional<QString> word = widget_json::trimmedText(json.value(QLatin1StringView("word")));
    if (!score || !word)
        return std::nullopt;
    const double rounded = std::round(*score); // halves away from zero
    if (rounded < 0 || rounded > 10)
        return std::nullopt;
    return WidgetSignalRelevance { int(rounded), *word };
}

OrderedJsonObject WidgetSignalRelevance::toJson() const
{
    return OrderedJsonObject { { QStringLiteral("score"), score }, { QStringLiteral("word"), word } };
}

std::optional<WidgetSignal> WidgetSignal::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    WidgetSignal signal { WidgetSignalTone::tryParse(json.value(QLatin1StringView("tone"))),
        WidgetSignalRelevance::tryParse(json.value(QLatin1StringView("relevance"))) };
    if (!signal.tone && !signal.relevance)
        return std::nullopt;
    return signal;
}

OrderedJsonObject WidgetSignal::toJson() const
{
    OrderedJsonObject out;
    if (tone)
        out.insert(QStringLiteral("tone"), tone->toJson());
    if (relevance)
        out.insert(QStringLiteral("relevance"), relevance->toJson());
    return out;
}

HomeWidgetAnalysis HomeWidgetAnalysis::fromJson(const QJsonObject& json)
{
    HomeWidgetAnalysis analysis;
    analysis.headline = widget_json::text(json, QLatin1StringView("headline"));
    const QJsonValue bullets = json.value(QLatin1StringView("bullets"));
    if (bullets.isArray()) {
        for (const QJsonValue& bullet : bullets.toArray()) {
            if (bullet.isString())
                analysis.bullets.append(bullet.toString());
        }
    }
    analysis.generatedAt = widget_json::text(json, QLatin1StringView("generatedAt"));
    return analysis;
}

bool HomeWidgetAnalysis::hasContent() const
{
    return !bullets.isEmpty() || (headline && !headline->trimmed().isEmpty());
}

std::optional<QString> HomeWidgetAnalysis::lead() const
{
    if (headline && !headline->trimmed().isEmpty())
        return headline->trimmed();
    for (const QString& bullet : bullets) {
        if (!bullet.trimmed().isEmpty())
            return bullet.trimmed();
    }
    return std::nullopt;
}

HomeWidgetPlaybar HomeWidgetPlaybar::fromJson(const QJsonObject& json)
{
    HomeWidgetPlaybar playbar;
    playbar.digestId = widget_json::text(json, QLatin1StringView("digestId")).value_or(QString());
    if (const auto title = widget_json::text(json, QLatin1StringView("title")))
        playbar.title = *title;
    const QJsonValue ready = json.value(QLatin1StringView("audioReady"));
    playbar.audioReady = ready.isBool() && ready.toBool();
    return playbar;
}

SuggestedAction SuggestedAction::fromJson(const QJsonObject& json)
{
    SuggestedAction action;
    action.dismissId = widget_json::nonEmptyText(json.value(QLatin1StringView("dismissId")));
    action.shapeId = widget_json::nonEmptyText(json.value(QLatin1StringView("shapeId")));
    action.title = widget_json::text(json, QLatin1StringView("title")).value_or(QString());
    action.description = widget_json::text(json, QLatin1StringView("description"));
    action.tone = previewToneFromJson(json.value(QLatin1StringView("tone")));
    if (const auto label = widget_json::text(json, QLatin1StringView("actionLabel")))
        action.actionLabel = *label;
    action.route = widget_json::text(json, QLatin1StringView("route")).value_or(QString());
    action.icon = widget_json::nonEmptyText(json.value(QLatin1StringView("icon")));
    return action;
}

OrderedJsonObject SuggestedAction::toJson() const
{
    OrderedJsonObject out { { QStringLiteral("title"), title } };
    out.insertIf(QStringLiteral("description"), description);
    out.insert(QStringLiteral("tone"), toWire(tone));
    out.insert(QStringLiteral("actionLabel"), actionLabel);
    out.insert(QStringLiteral("route"), route);
    out.insertIf(QStringLiteral("icon"), icon);
    out.insertIf(QStringLiteral("dismissId"), dismissId);
    out.insertIf(QStringLiteral("shapeId"), shapeId);
    return out;
}

std::optional<LaneRow> LaneRow::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    if (json.value(QLatin1StringView("kind")) != QJsonValue(QStringLiteral("ready")))
        return std::nullopt;
    const std::optional<QString> groupKey = widget_json::nonEmptyText(json.value(QLatin1StringView("groupKey")));
    if (!groupKey)
        return std::nullopt;
    return LaneRow { LaneReadyRow { *groupKey } };
}

QList<LaneRow> LaneRow::parseList(const QJsonValue& value)
{
    QList<LaneRow> rows;
    if (!value.isArray())
        return rows;
    for (const QJsonValue& element : value.toArray()) {
        if (auto row = tryParse(element))
            rows.append(*row);
    }
    return rows;
}

CompetitorActivityItem CompetitorActivityItem::fromJson(const QJsonObject& json)
{
    CompetitorActivityItem item;
    item.title = widget_json::text(json, QLatin1StringView("title")).value_or(QString());
    item.signal = WidgetSignal::tryParse(json.value(QLatin1StringView("signal")));
    item.source = widget_json::text(json, QLatin1StringView("source")).value_or(QString());
    item.platform = widget_json::text(json, QLatin1StringView("platform")).value_or(QString());
    item.sourceUrl = widget_json::text(json, QLatin1StringView("sourceUrl"));
    QDateTime createdAt;
    if (const auto text = widget_json::text(json, QLatin1StringView("createdAt"))) {
        const json::IsoTimestamp stamp = json::IsoTimestamp::parse(*text);
        // A time without a zone is a local wall-clock time.
        createdAt = stamp.hasZone || !stamp.isValid() ? stamp.utc : QDateTime(stamp.utc.date(), stamp.utc.time());
    }
    if (!createdAt.isValid())
        createdAt = QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    item.createdAt = createdAt.toLocalTime();
    return item;
}
