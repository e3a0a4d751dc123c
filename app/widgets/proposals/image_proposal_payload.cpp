#include "widgets/proposals/image_proposal_payload.h"

#include "models/proposals/blueprint_key.h"
#include "models/interrupts/why_map.h"
#include "utils/json_writer.h"
#include "widgets/proposals/proposal_json_read.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using proposal_json::strictBool;
using proposal_json::strictString;

QList<PosterCopySlot> imagePayloadCopySlots(const QJsonValue& value, bool& bad)
{
    return proposal_json::objectList<PosterCopySlot>(value, [](const QJsonObject& o, bool& flag) { return PosterCopySlot::fromJson(o, flag); }, bad);
}

QString imagePayloadValueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: return QString::fromUtf8(json::formatNumber(value.toDouble()));
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}

QJsonValue imagePayloadBoolOrNull(const std::optional<bool>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace

std::optional<PosterCopySlot> PosterCopySlot::fromJson(const QJsonObject& object, bool& bad)
{
    const auto id = strictString(object, QStringLiteral("id"), bad);
    const auto role = strictString(object, QStringLiteral("role"), bad);
    const auto text = strictString(object, QStringLiteral("text"), bad);
    const auto language = strictString(object, QStringLiteral("language"), bad);
    if (!id || !role || !text)
        return std::nullopt;
    return PosterCopySlot { *id, *role, *text, language };
}

QJsonObject PosterCopySlot::toJson() const
{
    QJsonObject out { { QStringLiteral("id"), id }, { QStringLiteral("role"), role }, { QStringLiteral("text"), text } };
    if (language)
        out.insert(QStringLiteral("language"), *language);
    return out;
}

std::optional<PosterFact> PosterFact::fromJson(const QJsonObject& object, bool& bad)
{
    const auto kind = strictString(object, QStringLiteral("kind"), bad);
    if (!kind)
        return std::nullopt;
    PosterFact fact;
    fact.kind = *kind;
    fact.value = imagePayloadValueText(object.value(QStringLiteral("value")));
    const QJsonValue items = object.value(QStringLiteral("items"));
    if (items.isArray())
        fact.items = proposal_json::stringMembers(items);
    return fact;
}

QJsonObject PosterFact::toJson() const
{
    QJsonObject out { { QStringLiteral("kind"), kind }, { QStringLiteral("value"), value } };
    if (items)
        out.insert(QStringLiteral("items"), QJsonArray::fromStringList(*items));
    return out;
}

std::optional<ImageConceptOptionV1> ImageConceptOptionV1::fromJson(const QJsonObject& object, bool& bad)
{
    const auto conceptId = strictString(object, QStringLiteral("conceptId"), bad);
    ImageConceptOptionV1 option;
    option.copySlots = imagePayloadCopySlots(object.value(QStringLiteral("copySlots")), bad);
    option.feasible = strictBool(object, QStringLiteral("feasible"), bad).value_or(true);
    option.unavailableReason = strictString(object, QStringLiteral("unavailableReason"), bad);
    const auto title = strictString(object, QStringLiteral("title"), bad);
    option.conceptText = strictString(object, QStringLiteral("concept"), bad).value_or(QString());
    option.visualDirection = strictString(object, QStringLiteral("visualDirection"), bad).value_or(QString());
    option.expandedPrompt = strictString(object, QStringLiteral("expandedPrompt"), bad).value_or(QString());
    if (!conceptId || !title)
        return std::nullopt;
    option.conceptId = *conceptId;
    option.title = *title;
    return option;
}

QJsonObject ImageConceptOptionV1::toJson() const
{
    QJsonObject out { { QStringLiteral("conceptId"), conceptId },
                      { QStringLiteral("title"), title },
                      { QStringLiteral("concept"), conceptText },
                      { QStringLiteral("visualDirection"), visualDirection },
                      { QStringLiteral("expandedPrompt"), expandedPrompt },
                      { QStringLiteral("feasible"), feasible } };
    if (unavailableReason)
        out.insert(QStringLiteral("unavailableReason"), *unavailableReason);
    if (!copySlots.isEmpty())
        out.insert(QStringLiteral("copySlots"), proposal_json::toJsonList(copySlots));
    return out;
}

ImageBrandStateV1 ImageBrandStateV1::fromJson(const QJsonObject& object, bool& bad)
{
    ImageBrandStateV1 state;
    state.kitFound = strictBool(object, QStringLiteral("kitFound"), bad).value_or(false);
    state.kitName = strictString(object, QStringLiteral("kitName"), bad);
    state.colorsAvailable = strictBool(object, QStringLiteral("colorsAvailable"), bad).value_or(false);
    state.logoAsset = strictString(object, QStringLiteral("logoAsset"), bad).value_or(QStringLiteral("none"));
    state.reason = strictString(object, QStringLiteral("reason"), bad);
    return state;
}

QJsonObject ImageBrandStateV1::toJson() const
{
    return { { QStringLiteral("kitFound"), kitFound },
             { QStringLiteral("kitName"), proposal_json::stringOrNull(kitName) },
             { QStringLiteral("colorsAvailable"), colorsAvailable },
             { QStringLiteral("logoAsset"), logoAsset },
             { QStringLiteral("reason"), proposal_json::stringOrNull(reason) } };
}

std::optional<PosterDesignerOption> PosterDesignerOption::fromJson(const QJsonObject& object, bool& bad)
{
    const auto id = strictString(object, QStringLiteral("id"), bad);
    const auto label = strictString(object, QStringLiteral("label"), bad);
    PosterDesignerOption option;
    option.note = strictString(object, QStringLiteral("note"), bad).value_or(QString());
    option.setCredits = proposal_json::roundedInt(object.value(QStringLiteral("setCredits")));
    option.setCreditsOwnPicture = proposal_json::roundedInt(object.value(QStringLiteral("setCreditsOwnPicture")));
    option.setCreditsPainted = proposal_json::roundedInt(object.value(QStringLiteral("setCreditsPainted")));
    if (!id || !label)
        return std::nullopt;
    option.id = *id;
    option.label = *label;
    return option;
}

QJsonObject PosterDesignerOption::toJson() const
{
    QJsonObject out { { QStringLiteral("id"), id },
                      { QStringLiteral("label"), label },
                      { QStringLiteral("note"), note },
                      { QStringLiteral("setCredits"), setCredits ? QJsonValue(*setCredits) : QJsonValue(QJsonValue::Null) } };
    if (setCreditsOwnPicture)
        out.insert(QStringLiteral("setCreditsOwnPicture"), *setCreditsOwnPicture);
    if (setCreditsPainted)
        out.insert(QStringLiteral("setCreditsPainted"), *setCreditsPainted);
    return out;
}

std::optional<PosterDesignerChoice> PosterDesignerChoice::fromJson(const QJsonValue& value, bool& bad)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue options = object.value(QStringLiteral("options"));
    const auto picked = strictString(object, QStringLiteral("picked"), bad);
    PosterDesignerChoice choice;
    choice.options = proposal_json::objectList<PosterDesignerOption>(
        options, [](const QJsonObject& o, bool& flag) { return PosterDesignerOption::fromJson(o, flag); }, bad);
    if (!options.isArray() || !picked || choice.options.isEmpty())
        return std::nullopt;
    choice.picked = *picked;
    return choice;
}

QJsonObject PosterDesignerChoice::toJson() const
{
    return { { QStringLiteral("options"), proposal_json::toJsonList(options) }, { QStringLiteral("picked"), picked } };
}

PosterDesignerChoice PosterDesignerChoice::withPicked(const QString& id) const
{
    PosterDesignerChoice out = *this;
    out.picked = id;
    return out;
}

std::optional<PosterDesignerOption> PosterDesignerChoice::pickedOption() const
{
    for (const PosterDesignerOption& option : options)
        if (option.id == picked)
            return option;
    return std::nullopt;
}

std::optional<PosterProposalV1> PosterProposalV1::fromJson(const QJsonObject& object, bool& bad)
{
    PosterProposalV1 plan;
    plan.designer = PosterDesignerChoice::fromJson(object.value(QStringLiteral("designer")), bad);
    plan.frameOverrideId = strictString(object, QStringLiteral("frameOverrideId"), bad);
    plan.frameOverrideSet = object.contains(QStringLiteral("frameOverrideId"));
    plan.frameChoice = PosterFrameChoiceV1::fromJson(object.value(QStringLiteral("frameChoice")), bad);
    plan.pictureChoice = PosterPictureChoiceV1::fromJson(object.value(QStringLiteral("pictureChoice")), bad);
    plan.honoursShape = strictBool(object, QStringLiteral("honoursShape"), bad).value_or(true);
    const auto family = strictString(object, QStringLiteral("family"), bad);
    const auto composition = strictString(object, QStringLiteral("composition"), bad);
    const auto mood = strictString(object, QStringLiteral("mood"), bad);
    const auto treatment = strictString(object, QStringLiteral("treatment"), bad);
    plan.treatmentTarget = strictString(object, QStringLiteral("treatmentTarget"), bad).value_or(QStringLiteral("headline"));
    plan.treatmentDowngradedFrom = strictString(object, QStringLiteral("treatmentDowngradedFrom"), bad);
    plan.treatmentOptions = proposal_json::stringMembers(object.value(QStringLiteral("treatmentOptions")));
    plan.why = strictString(object, QStringLiteral("why"), bad).value_or(QString());
    plan.facts = proposal_json::objectList<PosterFact>(object.value(QStringLiteral("facts")),
                                                       [](const QJsonObject& o, bool& flag) { return PosterFact::fromJson(o, flag); }, bad);
    plan.photoOverrideArtifactId = strictString(object, QStringLiteral("photoOverrideArtifactId"), bad);
    plan.peopleOnPoster = strictBool(object, QStringLiteral("peopleOnPoster"), bad);
    plan.followReference = strictBool(object, QStringLiteral("followReference"), bad);
    plan.referenceSummary = strictString(object, QStringLiteral("referenceSummary"), bad);
    plan.notes = proposal_json::stringMembers(object.value(QStringLiteral("notes")));
    plan.copySlots = imagePayloadCopySlots(object.value(QStringLiteral("copySlots")), bad);
    plan.delivered = strictBool(object, QStringLiteral("delivered"), bad).value_or(!plan.copySlots.isEmpty());
    plan.design = strictString(object, QStringLiteral("design"), bad).value_or(QStringLiteral("airy"));
    plan.motifs = proposal_json::stringMembers(object.value(QStringLiteral("motifs")));
    plan.dressed = strictBool(object, QStringLiteral("dressed"), bad).value_or(false);
    plan.layoutSource = strictString(object, QStringLiteral("layoutSource"), bad).value_or(QStringLiteral("preset"));
    plan.layoutSummary = strictString(object, QStringLiteral("layoutSummary"), bad).value_or(QString());
    if (!family || !composition || !mood || !treatment)
        return std::nullopt;
    plan.family = *family;
    plan.composition = *composition;
    plan.mood = *mood;
    plan.treatment = *treatment;
    return plan;
}

QJsonObject PosterProposalV1::toJson() const
{
    QJsonObject out { { QStringLiteral("honoursShape"), honoursShape },
                      { QStringLiteral("family"), family },
                      { QStringLiteral("composition"), composition },
                      { QStringLiteral("mood"), mood },
                      { QStringLiteral("treatment"), treatment },
                      { QStringLiteral("treatmentTarget"), treatmentTarget },
                      { QStringLiteral("treatmentDowngradedFrom"), proposal_json::stringOrNull(treatmentDowngradedFrom) },
                      { QStringLiteral("treatmentOptions"), QJsonArray::fromStringList(treatmentOptions) },
                      { QStringLiteral("why"), why },
                      { QStringLiteral("facts"), proposal_json::toJsonList(facts) },
                      { QStringLiteral("photoOverrideArtifactId"), proposal_json::stringOrNull(photoOverrideArtifactId) },
                      { QStringLiteral("peopleOnPoster"), imagePayloadBoolOrNull(peopleOnPoster) },
                      { QStringLiteral("followReference"), imagePayloadBoolOrNull(followReference) },
                      { QStringLiteral("referenceSummary"), proposal_json::stringOrNull(referenceSummary) },
                      { QStringLiteral("notes"), QJsonArray::fromStringList(notes) },
                      { QStringLiteral("copySlots"), proposal_json::toJsonList(copySlots) },
                      { QStringLiteral("delivered"), delivered },
                      { QStringLiteral("design"), design },
                      { QStringLiteral("motifs"), QJsonArray::fromStringList(motifs) },
                      { QStringLiteral("dressed"), dressed } };
    if (designer)
        out.insert(QStringLiteral("designer"), designer->toJson());
    if (pictureChoice)
        out.insert(QStringLiteral("pictureChoice"), pictureChoice->toJson());
    if (frameOverrideSet)
        out.insert(QStringLiteral("frameOverrideId"), proposal_json::stringOrNull(frameOverrideId));
    if (frameChoice)
        out.insert(QStringLiteral("frameChoice"), frameChoice->toJson());
    out.insert(QStringLiteral("layoutSource"), layoutSource);
    out.insert(QStringLiteral("layoutSummary"), layoutSummary);
    return out;
}

PosterProposalV1 PosterProposalV1::copyWith(const Changes& changes) const
{
    PosterProposalV1 out = *this;
    if (changes.clearPhotoOverride)
        out.photoOverrideArtifactId.reset();
    else if (changes.photoOverrideArtifactId)
        out.photoOverrideArtifactId = changes.photoOverrideArtifactId;
    if (changes.peopleOnPoster)
        out.peopleOnPoster = changes.peopleOnPoster;
    if (changes.followReference)
        out.followReference = changes.followReference;
    if (changes.copySlots)
        out.copySlots = *changes.copySlots;
    if (changes.designerPicked && designer)
        out.designer = designer->withPicked(*changes.designerPicked);
    if (changes.clearFrameOverride)
        out.frameOverrideId.reset();
    else if (changes.frameOverrideId)
        out.frameOverrideId = changes.frameOverrideId;
    out.frameOverrideSet = frameOverrideSet || changes.clearFrameOverride || changes.frameOverrideId.has_value();
    return out;
}

bool ImageProposalPayloadV1::isRestored(const QJsonObject& envelope)
{
    return envelope.value(blueprintKey()).isObject();
}

std::optional<ImageProposalPayloadV1> ImageProposalPayloadV1::fromEnvelope(const QJsonObject& envelope)
{
    if (!isRestored(envelope))
        return fromJson(envelope);
    QJsonObject merged = envelope;
    const QJsonObject blueprint = envelope.value(blueprintKey()).toObject();
    for (auto it = blueprint.begin(); it != blueprint.end(); ++it)
        merged.insert(it.key(), it.value());
    const QJsonValue ownId = envelope.value(QStringLiteral("proposalId"));
    if (!ownId.isUndefined() && !ownId.isNull())
        merged.insert(QStringLiteral("proposalId"), ownId);
    return fromJson(merged);
}

std::optional<ImageProposalPayloadV1> ImageProposalPayloadV1::fromJson(const QJsonObject& object)
{
    bool bad = false;
    ImageProposalPayloadV1 payload;
    payload.proposalId = strictString(object, QStringLiteral("proposalId"), bad).value_or(QString());
    const auto brief = strictString(object, QStringLiteral("creativeBrief"), bad);
    const auto subject = strictString(object, QStringLiteral("subject"), bad);
    payload.concepts = proposal_json::objectList<ImageConceptOptionV1>(
        object.value(QStringLiteral("concepts")), [](const QJsonObject& o, bool& flag) { return ImageConceptOptionV1::fromJson(o, flag); }, bad);
    payload.selectedConceptId = strictString(object, QStringLiteral("selectedConceptId"), bad);
    if (!payload.selectedConceptId && !payload.concepts.isEmpty())
        payload.selectedConceptId = payload.concepts.first().conceptId;
    payload.promptNote = strictString(object, QStringLiteral("promptNote"), bad).value_or(QString());
    payload.aspectRatio = strictString(object, QStringLiteral("aspectRatio"), bad).value_or(QStringLiteral("square"));
    payload.useBrandStyle = strictBool(object, QStringLiteral("useBrandStyle"), bad).value_or(true);
    payload.includeLogo = strictBool(object, QStringLiteral("includeLogo"), bad).value_or(false);
    payload.logoCorner = strictString(object, QStringLiteral("logoCorner"), bad).value_or(QStringLiteral("bottom-right"));
    const QJsonValue brand = object.value(QStringLiteral("brandState"));
    if (brand.isObject())
        payload.brandState = ImageBrandStateV1::fromJson(brand.toObject(), bad);
    payload.creativeDepth = strictString(object, QStringLiteral("creativeDepth"), bad).value_or(QStringLiteral("quick"));
    const QJsonValue poster = object.value(QStringLiteral("poster"));
    if (poster.isObject())
        payload.poster = PosterProposalV1::fromJson(poster.toObject(), bad);
    const QJsonValue effort = object.value(QStringLiteral("effort"));
    if (effort.isString() && !effort.toString().isEmpty())
        payload.effort = effort.toString();
    payload.effortOptions = EffortOption::listFromJson(object.value(QStringLiteral("effortOptions")));
    payload.why = whyMapOf(object.value(QStringLiteral("why")));
    if (bad || !brief || !subject)
        return std::nullopt;
    payload.creativeBrief = *brief;
    payload.subject = *subject;
    return payload;
}

QJsonObject ImageProposalPayloadV1::toJson() const
{
    QJsonObject out { { QStringLiteral("proposalId"), proposalId },
                      { QStringLiteral("creativeBrief"), creativeBrief },
                      { QStringLiteral("subject"), subject },
                      { QStringLiteral("concepts"), proposal_json::toJsonList(concepts) },
                      { QStringLiteral("selectedConceptId"), proposal_json::stringOrNull(selectedConceptId) },
                      { QStringLiteral("promptNote"), promptNote },
                      { QStringLiteral("aspectRatio"), aspectRatio },
                      { QStringLiteral("useBrandStyle"), useBrandStyle },
                      { QStringLiteral("includeLogo"), includeLogo },
                      { QStringLiteral("logoCorner"), logoCorner },
                      { QStringLiteral("brandState"), brandState.toJson() },
                      { QStringLiteral("creativeDepth"), creativeDepth } };
    if (poster) {
        out.insert(QStringLiteral("poster"), poster->toJson());
        if (!effortOptions.isEmpty() && effort)
            out.insert(QStringLiteral("effort"), *effort);
    }
    return out;
}

ImageProposalPayloadV1 ImageProposalPayloadV1::copyWith(const Changes& changes) const
{
    ImageProposalPayloadV1 out = *this;
    if (changes.selectedConceptId)
        out.selectedConceptId = changes.selectedConceptId;
    if (changes.promptNote)
        out.promptNote = *changes.promptNote;
    if (changes.aspectRatio)
        out.aspectRatio = *changes.aspectRatio;
    if (changes.useBrandStyle)
        out.useBrandStyle = *changes.useBrandStyle;
    if (changes.includeLogo)
        out.includeLogo = *changes.includeLogo;
    if (changes.logoCorner)
        out.logoCorner = *changes.logoCorner;
    if (changes.poster)
        out.poster = changes.poster;
    if (changes.effort)
        out.effort = changes.effort;
    return out;
}
