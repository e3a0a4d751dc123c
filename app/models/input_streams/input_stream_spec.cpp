#include "models/input_streams/input_stream_spec.h"

#include "models/interrupts/batch_proposal_rows.h"
#include "models/interrupts/proposal_payload.h"

#include <QJsonArray>

#include <cmath>

namespace {

struct InputStreamProviderWords {
    const char* wire;
    const char* noun;
};

// In the order of InputStreamProvider.
const InputStreamProviderWords kInputStreamProviders[] = {
    { "twitter", "X feed" },           { "youtube", "YouTube channel" }, { "linkedin", "LinkedIn profile" },
    { "reddit", "Reddit community" },  { "instagram", "Instagram account" }, { "facebook", "Facebook page" },
    { "meta_ads", "Meta Ads account" }, { "news", "News topic" },        { "rtsp_camera", "RTSP camera" },
    { "email", "mailbox" },            { "connection", "connected source" }, { "manual_csv", "CSV upload" },
    { "webhook_generic", "webhook endpoint" },
};

const char* const kInputStreamKinds[] = { "PUSH", "POLL", "CLOCK", "WEBHOOK", "MANUAL" };

std::optional<QString> inputStreamText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<qint64> inputStreamMinutes(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return qint64(std::trunc(value.toDouble()));
}

} // namespace

InputStreamProvider inputStreamProviderFromWire(const std::optional<QString>& wire)
{
    if (wire)
        for (int i = 0; i < 13; ++i)
            if (*wire == QLatin1String(kInputStreamProviders[i].wire))
                return static_cast<InputStreamProvider>(i);
    return InputStreamProvider::webhookGeneric;
}

InputStreamKind inputStreamKindFromWire(const std::optional<QString>& wire)
{
    if (wire) {
        const QString word = wire->toUpper();
        for (int i = 0; i < 5; ++i)
            if (word == QLatin1String(kInputStreamKinds[i]))
                return static_cast<InputStreamKind>(i);
    }
    return InputStreamKind::poll;
}

InputStreamWebhookMode inputStreamWebhookModeFromWire(const QString& wire)
{
    return wire.toUpper() == QLatin1String("REALTIME") ? InputStreamWebhookMode::realtime : InputStreamWebhookMode::aggregated;
}

QString toWire(InputStreamProvider provider)
{
    return QString::fromLatin1(kInputStreamProviders[static_cast<int>(provider)].wire);
}

QString toWire(InputStreamKind kind)
{
    return QString::fromLatin1(kInputStreamKinds[static_cast<int>(kind)]);
}

QString toWire(InputStreamWebhookMode mode)
{
    return mode == InputStreamWebhookMode::realtime ? QStringLiteral("REALTIME") : QStringLiteral("AGGREGATED");
}

QString label(InputStreamProvider provider)
{
    return batch_proposal_rows::inputStreamProviderLabel(toWire(provider));
}

QString sourceNoun(InputStreamProvider provider)
{
    return QString::fromUtf8(kInputStreamProviders[static_cast<int>(provider)].noun);
}

QString describeWithCadence(InputStreamKind kind, std::optional<qint64> cadenceMinutes)
{
    return batch_proposal_rows::describeInputStreamCadence(toWire(kind), cadenceMinutes);
}

InputStreamSpec InputStreamSpec::fromJson(const QJsonObject& json)
{
    InputStreamSpec blueprint;
    const auto textForm = [&json](const char* key) {
        const QJsonValue value = json.value(QLatin1String(key));
        return value.isUndefined() || value.isNull() ? QString() : proposal_payload::textFormOf(value);
    };
    blueprint.name = textForm("name");
    blueprint.source = textForm("source");
    blueprint.provider = inputStreamProviderFromWire(inputStreamText(json, "provider"));
    blueprint.kind = inputStreamKindFromWire(inputStreamText(json, "kind"));
    blueprint.cadenceMinutes = inputStreamMinutes(json, "cadenceMinutes");
    blueprint.aggregationWindowMinutes = inputStreamMinutes(json, "aggregationWindowMinutes");
    if (const auto mode = inputStreamText(json, "webhookMode"))
        blueprint.webhookMode = inputStreamWebhookModeFromWire(*mode);
    blueprint.subjectId = inputStreamText(json, "subjectId");
    const QJsonValue tags = json.value(QLatin1String("tags"));
    if (tags.isArray())
        for (const QJsonValue& tag : tags.toArray())
            blueprint.tags.append(proposal_payload::textFormOf(tag));
    blueprint.updatesStreamId = inputStreamText(json, "updatesStreamId");
    return blueprint;
}

QJsonObject InputStreamSpec::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("provider"), toWire(provider));
    json.insert(QStringLiteral("source"), source);
    json.insert(QStringLiteral("kind"), toWire(kind));
    if (cadenceMinutes)
        json.insert(QStringLiteral("cadenceMinutes"), *cadenceMinutes);
    if (webhookMode)
        json.insert(QStringLiteral("webhookMode"), toWire(*webhookMode));
    if (aggregationWindowMinutes)
        json.insert(QStringLiteral("aggregationWindowMinutes"), *aggregationWindowMinutes);
    if (subjectId)
        json.insert(QStringLiteral("subjectId"), *subjectId);
    json.insert(QStringLiteral("tags"), QJsonArray::fromStringList(tags));
    if (updatesStreamId)
        json.insert(QStringLiteral("updatesStreamId"), *updatesStreamId);
    return json;
}

InputStreamSpec InputStreamSpec::copyWith(const QString& newName, const QString& newSource, std::optional<qint64> newCadence) const
{
    InputStreamSpec copy = *this;
    copy.name = newName;
    copy.source = newSource;
    if (newCadence)
        copy.cadenceMinutes = newCadence;
    return copy;
}
