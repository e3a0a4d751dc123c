#include "models/proposals/presentation_proposal_payload_v1.h"

#include "models/proposals/blueprint_key.h"
#include "utils/json_read.h"

#include <cmath>
#include <limits>

namespace {

std::optional<int> deckPayloadSlideCount(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(number);
}

} // namespace

std::optional<PresentationProposalPayloadV1> PresentationProposalPayloadV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("presentation"));
    PresentationProposalPayloadV1 payload;
    const QJsonObject specJson = reader.object(blueprintKey());
    payload.proposalIndexId = reader.string(u"proposalIndexId");
    payload.disposition = reader.optString(u"disposition").value_or(QStringLiteral("create"));
    reader.optString(u"summary");
    reader.optString(u"updateArtifactId");
    reader.optString(u"reasoning");
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    const auto blueprint = PresentationProposalSpecV1::fromJson(specJson, error);
    if (!blueprint)
        return std::nullopt;
    payload.blueprint = *blueprint;
    const QJsonValue looks = json.value(QStringLiteral("looks"));
    if (looks.isArray()) {
        bool malformed = false;
        payload.looks = DeckLookTile::listFromJson(looks, &malformed);
        if (malformed) {
            if (error)
                *error = QStringLiteral("presentation.looks: a look is malformed");
            return std::nullopt;
        }
    }
    payload.looksRefresh = DeckLooksRefresh::fromJson(json.value(QStringLiteral("looksRefresh")));
    payload.scriptArtifactId = json::optString(json, u"scriptArtifactId");
    payload.scriptHint = json::optString(json, u"scriptHint");
    payload.slideCount = deckPayloadSlideCount(json.value(QStringLiteral("slideCount")));
    payload.deliver = json::optString(json, u"deliver");
    payload.costLine = json::optString(json, u"costLine");
    payload.effort = json::optString(json, u"effort");
    payload.effortOptions = json::optArray(json, u"effortOptions");
    return payload;
}
