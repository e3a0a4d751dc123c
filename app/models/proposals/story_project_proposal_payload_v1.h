// A serial creative work (a comic, a book, a story or a course) that the assistant proposes to set up and
// then add to over time: its kind, title, premise, characters, setting, visual style, the planned chapters in
// reading order and, optionally, how often it grows (cadence) and a target date.
//
// Reading is strict: a present key of another JSON type fails the whole read; "proposalId" and "title" are
// required (the title is kept as it came, blank included). A "workKind" outside the four reads as a story,
// "chapterPlan" keeps its text members (a value that is not a list gives none). "cadence" and "targetDate" are
// written only when present and not empty.
//
// The target date's display form and the date picker's bounds are decided here, without widgets: the picker
// offers today up to 1 January five years on, and opens on the stored date kept within those bounds.
#pragma once

#include "models/wire_enum.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class OrderedJsonObject;
class QJsonObject;

enum class StoryWorkKind { comic, book, story, course };

QString toWire(StoryWorkKind kind);
template <>
std::optional<StoryWorkKind> fromWire<StoryWorkKind>(const QString& wire);
// The kind whose wire text is `wire`, else a story.
StoryWorkKind storyWorkKindFromWire(const QString& wire);
// "Comic", "Book", "Story", "Course".
QString label(StoryWorkKind kind);
// The hero title while the title is blank: "New comic", "New book"...
QString blankTitle(StoryWorkKind kind);
// Every kind in the picker's order.
const QList<StoryWorkKind>& storyWorkKinds();

struct StoryProjectProposalPayloadV1 {
    QString proposalId;
    StoryWorkKind workKind = StoryWorkKind::story;
    QString title;
    QString premise;
    QString characters;
    QString setting;
    QString visualStyle;
    QStringList chapterPlan;
    std::optional<QString> cadence;
    std::optional<QString> targetDate; // YYYY-MM-DD when picked here; kept as it came otherwise

    static std::optional<StoryProjectProposalPayloadV1> fromJson(const QJsonObject& json, QString* error = nullptr);
    OrderedJsonObject toJson() const;

    friend bool operator==(const StoryProjectProposalPayloadV1&, const StoryProjectProposalPayloadV1&) = default;
};

namespace story_target_date {

// The date a stored text names (an ISO-8601 date or date-time), if it parses.
std::optional<QDate> parse(const QString& text);
// "" for none or blank; the text unchanged when it does not parse; else "5 Mar 2026".
QString format(const std::optional<QString>& stored);
// YYYY-MM-DD, the year padded to four digits.
QString store(const QDate& date);

struct PickerRange {
    QDate first;   // today
    QDate initial; // within first..last
    QDate last;    // 1 January of the year five after today's
};
// What the picker offers for a stored target date on `today`: it opens on the stored date, or today when
// that is blank, unreadable or earlier, and never past the last date.
PickerRange pickerRange(const std::optional<QString>& stored, const QDate& today);

} // namespace story_target_date
