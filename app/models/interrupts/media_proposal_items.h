// The items of the media proposals of the assistant (images, voice clips, videos, documents, decks, a
// change to a deck, chapter changes, serial creative works), read from an interrupt's payload maps.
//
// Each reader yields nothing when a required key is absent or not of its type (see each); the item keeps
// the map it was read from (`payload`), which the media cards read into their own models and which goes
// back as it came when no card edited it. An image entry that carries a "spec" map is a restored one
// (the user's saved edits folded in): its keys are laid over the entry's, and the entry's own
// "proposalId", when present and not null, wins over the spec's.
//
// The image predicates look only at the first entry of a list (or the map itself): whether the proposal
// is a branded one (it may be refined) and whether its poster has been rendered (its words may be
// changed). `recomposeCopyEdits` collects the lines of a poster that the user changed.
#pragma once

#include "models/chat/message.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct MediaProposalItem {
    QJsonObject payload;
    QString proposalId; // "" when the payload names none
};

// Needs text "creativeBrief" and "subject"; `restored` when the entry carried a "spec" map.
struct ImageProposalItem : MediaProposalItem {
    bool restored = false;
    static bool isRestored(const QJsonObject& entry);
    static std::optional<ImageProposalItem> read(const QJsonObject& entry);
};

// Needs text "text".
std::optional<MediaProposalItem> readAudioProposal(const QJsonObject& entry);
// Needs text "script".
std::optional<MediaProposalItem> readVideoProposal(const QJsonObject& entry);
// Needs text "brief".
std::optional<MediaProposalItem> readDocumentProposal(const QJsonObject& entry);
// Needs text "artifactId", "proposalIndexId" and an "operation" of "add", "replace", "remove" or "reorder",
// and the whole entry must read as a PresentationEditProposalPayloadV1 (no key of the wrong type).
std::optional<MediaProposalItem> readPresentationEditProposal(const QJsonObject& entry);
// Needs text "proposalId", "artifactId" and "documentTitle".
std::optional<MediaProposalItem> readManuscriptEditProposal(const QJsonObject& entry);
// Needs text "proposalId" and "title".
std::optional<MediaProposalItem> readStoryProjectProposal(const QJsonObject& entry);

// A deck: needs a "spec" map with a text "title" and a text "proposalIndexId", and the whole entry must read
// as a PresentationProposalPayloadV1 (no strict key of the wrong type).
struct PresentationProposalItem : MediaProposalItem {
    QJsonObject blueprint;
    QString proposalIndexId;
    bool restyle = false;       // "disposition" is "restyle" (absent: a new deck)
    QJsonArray looks;           // empty when absent
    QJsonArray effortOptions;   // empty when absent
    std::optional<QString> effort;
    static std::optional<PresentationProposalItem> read(const QJsonObject& entry);
};

namespace media_proposal {

// The map the image predicates read: the first element of a non-empty list when it is a map, else the
// payload when it is a map.
std::optional<QJsonObject> imageProposalMapOf(const Message& message);
// "creativeDepth" is "branded".
bool creativeDepthIsBranded(const Message& message);
// The "poster" map's boolean "delivered", else whether its "copySlots" list is not empty; false without
// a poster map or when neither says.
bool hasRenderedPoster(const Message& message);

// One typeset line of a rendered poster.
struct PosterCopySlot {
    QString id;
    QString role;
    QString text;
};
// The copySlots of a payload's "poster" whose "id", "role" and "text" are all text, in order.
QList<PosterCopySlot> posterCopySlotsOf(const QJsonObject& payload);
// The label of a slot's field by its role; an unknown role is shown as itself.
QString copySlotLabel(const QString& role);
// How many lines a slot's field shows at most: three for a headline or a quote, else two.
int copySlotMaxLines(const QString& role);
// The changed lines by slot id, in slot order: each field's trimmed text when it is not empty and
// differs from its slot's text. `texts` holds one text per slot.
QList<std::pair<QString, QString>> recomposeCopyEdits(const QList<PosterCopySlot>& copySlots, const QStringList& texts);

} // namespace media_proposal
