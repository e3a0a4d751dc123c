// The rows of the keep-or-drop table that shows two or more projects, check-ins, subjects or watched
// sources of one interrupt, and the table's title per kind.
//
// A row has a title, an optional tag (a chip), an optional subtitle, detail lines (shown when the row is
// opened) and platform marks. The wordings read the proposed blueprint maps the way the entity cards read
// them: a subject's category and a source's provider and kind fall back to "Other", "Webhook" and a
// polled source when absent or unknown.
#pragma once

#include "models/interrupts/entity_proposal_items.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct BatchProposalRow {
    QString title;
    std::optional<QString> tag;
    std::optional<QString> subtitle;
    QStringList detailLines;
    QStringList platformMarks;

    friend bool operator==(const BatchProposalRow&, const BatchProposalRow&) = default;
};

namespace batch_proposal_rows {

inline constexpr int kBriefLimit = 80;
inline constexpr const char* kProjectTitle = "Projects I'd start for you";
inline constexpr const char* kDatesTitle = "Dates I'll keep an eye on";
inline constexpr const char* kCheckInsTitle = "Check-ins I'd schedule";
inline constexpr const char* kSubjectTitle = "Who and what I'll watch for you";
inline constexpr const char* kInputStreamTitle = "Where I'll check";
// The clock expression of a yearly date (midnight of the first of January).
inline constexpr const char* kYearlyCron = "0 0 1 1 *";

// Name; the brief as subtitle, cut to its first 77 characters and "..." when longer than 80.
BatchProposalRow projectRow(const ProjectProposalItem& item);
// "Dates I'll keep an eye on" when every item's clock expression is the yearly one, else "Check-ins I'd schedule".
QString routineTableTitle(const QList<RoutineProposalItem>& items);
// An adjustment: "Adjusting: " and the existing routine's name (else the spec's), tag "Adjustment", the
// note (else the cadence label) as subtitle. Otherwise the name with the cadence label.
BatchProposalRow routineRow(const RoutineProposalItem& item);
// Name; the category's label as tag; the aliases joined with " · "; "matched: " and the canonical id;
// the platforms to watch on.
BatchProposalRow subjectRow(const SubjectEnvelope& envelope);
// Name; the provider's label, " · " and the source, " — " and how new items arrive.
BatchProposalRow inputStreamRow(const InputStreamEnvelope& envelope);

// The label of a subject category word (matched upper-cased); "Other" for an absent or unknown word.
QString subjectCategoryLabel(const std::optional<QString>& category);
// The label of a provider wire word (matched exactly); "Webhook" for an absent or unknown word.
QString inputStreamProviderLabel(const std::optional<QString>& provider);
// How a source's new items arrive, by its kind word (matched upper-cased; absent or unknown is a poll):
// "Push when ready", "On schedule", "Stay connected", "When you upload", and for a poll the interval of
// its cadence ("Check on a cadence" without one).
QString describeInputStreamCadence(const std::optional<QString>& kind, std::optional<qint64> cadenceMinutes);
// A number of minutes as an interval: "On a custom schedule" below one minute, then whole weeks
// ("Once a week", "Every 2 weeks"), days, hours ("Every hour") and minutes.
QString intervalWording(qint64 minutes);

} // namespace batch_proposal_rows
