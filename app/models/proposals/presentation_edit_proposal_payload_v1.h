// A change to one slide of an existing deck: add, replace, remove or move (reorder) a slide.
//
// Positions are zero-based on the wire and one-based on screen. Reading is strict: `artifactId`,
// `proposalIndexId` and an `operation` of exactly "add", "replace", "remove" or "reorder" are required;
// a present key of another JSON type (a string position, a number summary, a number heading inside
// `before`/`after`) fails the whole read. A fractional position is truncated toward zero. `before` and
// `after` are read only when they are maps; of them only the heading is kept.
//
// `toJson` writes exactly artifactId, operation, slideIndex, toIndex (a missing position as null).
//
// The card's words are plain functions of the payload and the edited positions (`heroTitle`,
// `changeDescription`); `parsePosition` reads what the user typed: 1 or more gives that position,
// anything else (blank, 0, not a number, too large) none.
//
// Tests: tests/deck_proposals/presentation_edit_proposal_test.cpp.
#pragma once

#include "models/wire_enum.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class OrderedJsonObject;

enum class PresentationEditOperation { add, replace, remove, reorder };

QString toWire(PresentationEditOperation operation);
template <>
std::optional<PresentationEditOperation> fromWire<PresentationEditOperation>(const QString& wire);

struct SlideContentSummaryV1 {
    std::optional<QString> heading;
    // Nothing (and `malformed` set) when `heading`, `subheading` or `bulletCount` has another type.
    static std::optional<SlideContentSummaryV1> fromJson(const QJsonObject& json, bool* malformed = nullptr);
};

struct PresentationEditProposalPayloadV1 {
    QString artifactId;
    PresentationEditOperation operation = PresentationEditOperation::add;
    std::optional<qint64> slideIndex;
    std::optional<qint64> toIndex;
    std::optional<SlideContentSummaryV1> after;
    std::optional<SlideContentSummaryV1> before;
    QString proposalIndexId;
    std::optional<QString> summary;
    std::optional<QString> reasoning;

    static std::optional<PresentationEditProposalPayloadV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    OrderedJsonObject toOrderedJson() const;
    QJsonObject toJson() const;
};

namespace presentation_edit {

QString heroTitle(const PresentationEditProposalPayloadV1& payload);
// The one sentence that says what changes, with the positions as edited (zero-based).
QString changeDescription(const PresentationEditProposalPayloadV1& payload, std::optional<qint64> slideIndex,
                          std::optional<qint64> toIndex);
// The zero-based position of a typed one-based number; none for blank, 0 or text that is no number.
std::optional<qint64> parsePosition(const QString& text);

} // namespace presentation_edit
