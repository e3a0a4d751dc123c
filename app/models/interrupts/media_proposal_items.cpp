#include "models/interrupts/media_proposal_items.h"

#include "models/proposals/blueprint_key.h"
#include "models/proposals/presentation_edit_proposal_payload_v1.h"
#include "models/proposals/presentation_proposal_payload_v1.h"

#include "models/interrupts/proposal_payload.h"

#include <QStringList>

using proposal_payload::textOf;

namespace {

bool mediaHasTexts(const QJsonObject& entry, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (!entry.value(QLatin1String(key)).isString())
            return false;
    }
    return true;
}

std::optional<MediaProposalItem> mediaItemWith(const QJsonObject& entry, std::initializer_list<const char*> required)
{
    if (!mediaHasTexts(entry, required))
        return std::nullopt;
    return MediaProposalItem { entry, textOf(entry, QStringLiteral("proposalId")).value_or(QString()) };
}

} // namespace

bool ImageProposalItem::isRestored(const QJsonObject& entry)
{
    return entry.value(blueprintKey()).isObject();
}

std::optional<ImageProposalItem> ImageProposalItem::read(const QJsonObject& entry)
{
    ImageProposalItem item;
    item.restored = isRestored(entry);
    QJsonObject merged = entry;
    if (item.restored) {
        const QJsonObject blueprint = entry.value(blueprintKey()).toObject();
        for (auto it = blueprint.begin(); it != blueprint.end(); ++it)
            merged.insert(it.key(), it.value());
        const QJsonValue ownId = entry.value(QStringLiteral("proposalId"));
        if (!ownId.isUndefined() && !ownId.isNull())
            merged.insert(QStringLiteral("proposalId"), ownId);
    }
    if (!mediaHasTexts(merged, { "creativeBrief", "subject" }))
        return std::nullopt;
    item.payload = merged;
    item.proposalId = textOf(merged, QStringLiteral("proposalId")).value_or(QString());
    return item;
}

std::optional<MediaProposalItem> readAudioProposal(const QJsonObject& entry) { return mediaItemWith(entry, { "text" }); }

std::optional<MediaProposalItem> readVideoProposal(const QJsonObject& entry) { return mediaItemWith(entry, { "script" }); }

std::optional<MediaProposalItem> readDocumentProposal(const QJsonObject& entry) { return mediaItemWith(entry, { "brief" }); }

std::optional<MediaProposalItem> readPresentationEditProposal(const QJsonObject& entry)
{
    static const QStringList operations { QStringLiteral("add"), QStringLiteral("replace"), QStringLiteral("remove"),
                                          QStringLiteral("reorder") };
    if (!operations.contains(textOf(entry, QStringLiteral("operation")).value_or(QString())))
        return std::nullopt;
    if (!PresentationEditProposalPayloadV1::fromJson(entry))
        return std::nullopt;
    return mediaItemWith(entry, { "artifactId", "proposalIndexId" });
}

std::optional<MediaProposalItem> readManuscriptEditProposal(const QJsonObject& entry)
{
    return mediaItemWith(entry, { "proposalId", "artifactId", "documentTitle" });
}

std::optional<MediaProposalItem> readStoryProjectProposal(const QJsonObject& entry)
{
    return mediaItemWith(entry, { "proposalId", "title" });
}

std::optional<PresentationProposalItem> PresentationProposalItem::read(const QJsonObject& entry)
{
    const QJsonValue blueprint = entry.value(blueprintKey());
    const auto indexId = textOf(entry, QStringLiteral("proposalIndexId"));
    if (!blueprint.isObject() || !indexId || !blueprint.toObject().value(QStringLiteral("title")).isString())
        return std::nullopt;
    if (!PresentationProposalPayloadV1::fromJson(entry))
        return std::nullopt;
    PresentationProposalItem item;
    item.payload = entry;
    item.proposalId = textOf(entry, QStringLiteral("proposalId")).value_or(QString());
    item.blueprint = blueprint.toObject();
    item.proposalIndexId = *indexId;
    item.restyle = entry.value(QStringLiteral("disposition")) == QLatin1String("restyle");
    item.looks = entry.value(QStringLiteral("looks")).toArray();
    item.effortOptions = entry.value(QStringLiteral("effortOptions")).toArray();
    const auto effort = textOf(entry, QStringLiteral("effort"));
    if (effort && !effort->isEmpty())
        item.effort = effort;
    return item;
}

namespace media_proposal {

std::optional<QJsonObject> imageProposalMapOf(const Message& message)
{
    return proposal_payload::firstPayloadMap(proposal_payload::payloadOf(message));
}

bool creativeDepthIsBranded(const Message& message)
{
    const auto map = imageProposalMapOf(message);
    return map && map->value(QStringLiteral("creativeDepth")) == QLatin1String("branded");
}

bool hasRenderedPoster(const Message& message)
{
    const auto map = imageProposalMapOf(message);
    if (!map)
        return false;
    const QJsonValue poster = map->value(QStringLiteral("poster"));
    if (!poster.isObject())
        return false;
    const QJsonValue delivered = poster.toObject().value(QStringLiteral("delivered"));
    if (delivered.isBool())
        return delivered.toBool();
    const QJsonValue copySlots = poster.toObject().value(QStringLiteral("copySlots"));
    return copySlots.isArray() && !copySlots.toArray().isEmpty();
}

QList<PosterCopySlot> posterCopySlotsOf(const QJsonObject& payload)
{
    QList<PosterCopySlot> copySlots;
    const QJsonArray list = payload.value(QStringLiteral("poster")).toObject().value(QStringLiteral("copySlots")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject slot = value.toObject();
        if (!value.isObject() || !mediaHasTexts(slot, { "id", "role", "text" }))
            continue;
        copySlots.append({ slot.value(QStringLiteral("id")).toString(), slot.value(QStringLiteral("role")).toString(),
                       slot.value(QStringLiteral("text")).toString() });
    }
    return copySlots;
}

QString copySlotLabel(const QString& role)
{
    static const QList<std::pair<const char*, const char*>> labels {
        { "kicker", "Small line above" }, { "headline", "Headline" }, { "dek", "Supporting line" }, { "body", "Body" },
        { "quote", "Quote" }, { "attribution", "Who said it" }, { "cta", "Call to action" }, { "stat", "Number" },
        { "footer", "Footer" }, { "list", "List" },
    };
    for (const auto& [name, label] : labels) {
        if (role == QLatin1String(name))
            return QString::fromUtf8(label);
    }
    return role;
}

int copySlotMaxLines(const QString& role)
{
    return role == QLatin1String("headline") || role == QLatin1String("quote") ? 3 : 2;
}

QList<std::pair<QString, QString>> recomposeCopyEdits(const QList<PosterCopySlot>& copySlots, const QStringList& texts)
{
    QList<std::pair<QString, QString>> edits;
    for (qsizetype i = 0; i < copySlots.size() && i < texts.size(); ++i) {
        const QString text = texts.at(i).trimmed();
        if (!text.isEmpty() && text != copySlots.at(i).text)
            edits.append({ copySlots.at(i).id, text });
    }
    return edits;
}

} // namespace media_proposal
