#include "widgets/proposals/audio_proposal_payload_v1.h"

#include "models/interrupts/why_map.h"
#include "utils/json_read.h"

#include <QJsonArray>

#include <cmath>

std::optional<AudioProposalPayloadV1> AudioProposalPayloadV1::fromJson(const QJsonObject& json)
{
    StrictJsonReader r(json, QStringLiteral("audioProposal"));
    AudioProposalPayloadV1 payload;
    payload.proposalId = r.optString(u"proposalId").value_or(QString());
    payload.text = r.string(u"text");
    if (auto direction = r.optString(u"direction"))
        payload.direction = direction->trimmed();
    const std::optional<QString> voice = r.optString(u"voice");
    payload.languageCode = r.optString(u"languageCode");
    payload.summary = r.optString(u"summary").value_or(QString()).trimmed();
    if (!r.ok())
        return std::nullopt;

    const QJsonValue options = json.value(QStringLiteral("voiceOptions"));
    if (options.isArray())
        payload.voiceOptions = AudioVoiceOptionV1::listFromJson(options.toArray());
    if (voice)
        payload.voice = *voice;
    else if (!payload.voiceOptions.isEmpty())
        payload.voice = payload.voiceOptions.first().id;
    const QJsonValue estimate = json.value(QStringLiteral("estimatedSec"));
    if (estimate.isDouble() && std::isfinite(estimate.toDouble()) && std::abs(estimate.toDouble()) < 1e9)
        payload.estimatedSec = int(std::llround(estimate.toDouble()));
    payload.why = whyMapOf(json.value(QStringLiteral("why")));
    return payload;
}

OrderedJsonObject AudioProposalPayloadV1::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("proposalId"), proposalId);
    json.insert(QStringLiteral("text"), text);
    json.insert(QStringLiteral("direction"), direction.value_or(QString()));
    json.insert(QStringLiteral("voice"), voice);
    json.insertIf(QStringLiteral("languageCode"), languageCode);
    return json;
}

AudioProposalPayloadV1 AudioProposalPayloadV1::copyWith(const Changes& changes) const
{
    AudioProposalPayloadV1 copy = *this;
    if (changes.direction)
        copy.direction = changes.direction;
    if (changes.text)
        copy.text = *changes.text;
    if (changes.voice)
        copy.voice = *changes.voice;
    return copy;
}

const AudioVoiceOptionV1* AudioProposalPayloadV1::currentVoiceOption() const
{
    for (const AudioVoiceOptionV1& option : voiceOptions)
        if (option.id == voice)
            return &option;
    return nullptr;
}
