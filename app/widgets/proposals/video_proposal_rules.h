// The decisions of the video cards, apart from their widgets: the spoken words, the purpose row, the
// length choices, the total line of a video in parts, the hints, and choosing a kind of film.
//
// Length choices: without bounds 15, 30, 45 and 60 seconds; with a purpose's bounds every whole second
// of the range. The range comes from the server with no limit on its width, so a range of more than 30
// seconds is offered in steps (1, 2, 5, 10, 15, 30 seconds, then 1, 2, 5, 10... minutes; the smallest
// that keeps the list at 30 or fewer, the range's ends always included) and shown as a select. The
// current length is always among the choices.
#pragma once

#include "widgets/proposals/video_proposal_payload_v1.h"

#include <QList>
#include <QString>

#include <optional>

namespace video_proposal_rules {

inline constexpr int kMaxLengthChips = 30;

// `narrationText` trimmed when it has 1 to 5000 characters.
std::optional<QString> spokenWords(const VideoProposalPayloadV1& payload);
// The first purpose option whose key is `purpose`.
const VideoPurposeOptionV1* purposeRow(const VideoProposalPayloadV1& payload);
bool isSilent(const VideoProposalPayloadV1& payload);

enum class LengthControl { none, chips, select, segmented };
struct LengthChoices {
    LengthControl control = LengthControl::segmented;
    QList<int> seconds; // ascending, no repeats
};
// The control and choices of the Length field (none with spoken words).
LengthChoices lengthChoices(const VideoProposalPayloadV1& payload);
// The step between length choices for a range of `width` seconds.
int lengthStep(qint64 width);

// "45 seconds in total", "1 minute 15 seconds in total", "2 minutes in total".
QString totalLabel(const QList<VideoProposalPayloadV1>& parts);
// "2 parts — 1 minute 15 seconds in total."
QString partsLine(const QList<VideoProposalPayloadV1>& parts);

// Applies the choice of a kind of film (key `key`) in one copy.
VideoProposalPayloadV1 choosePurpose(const VideoProposalPayloadV1& payload, const QString& key);

QString soundHint(const VideoProposalPayloadV1& payload);
std::optional<QString> qualityHint(const QString& quality);
std::optional<QString> lookHint(const QString& visualStyle);
std::optional<QString> shapeHint(const QString& aspect);
QString onScreenHint(const VideoProposalPayloadV1& payload);
std::optional<QString> lengthHint(const VideoProposalPayloadV1& payload);
// "Wide", "Tall", "Square", else the aspect itself.
QString shapeLabel(const QString& aspect);
// The "What kind of film" hint; `multiPart` adds "Applies to the whole video." when there are options.
QString purposeHint(const VideoProposalPayloadV1& payload, bool multiPart);
// The purpose chips: (key, label) in order; on a multi-part card silent options other than the
// `received` purpose are left out; the current purpose is added at the end when no option has it.
QList<std::pair<QString, QString>> purposeChoices(const VideoProposalPayloadV1& payload, bool multiPart,
                                                  const std::optional<QString>& received);

// The save address of a script document ("/documents/<id>/content", the id as one path segment), only
// when the conversation has the document bound as one it created or derived; else nothing (whatever the
// payload says of the artifact).
std::optional<QString> scriptSaveAddress(const BoundArtifact& script, const QList<BoundArtifact>& boundToConversation);

} // namespace video_proposal_rules
