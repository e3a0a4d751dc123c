// The wording the widget providers work out from a module payload: each function reads the payload with
// the typed reads of `provider_payload.h` (so a value of the wrong type throws `WidgetPayloadError`) and
// returns the card's subtitle, or nothing when the card shows none.
//
// Counts are plain decimal digits; " · " is a middle dot with a space on each side.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace providerWording {

// The nouns of a reply queue's subtitle: "3 reviews · drafted replies ready".
struct ReplyQueueNouns {
    const char* singular;
    const char* plural;
    const char* tail;
};
extern const ReplyQueueNouns kCommentNouns;
extern const ReplyQueueNouns kMessageNouns;
extern const ReplyQueueNouns kReviewNouns;

// The queued items when the queue has any, else the preview rows; "All caught up" without either.
QString replyQueue(const QJsonObject& payload, const ReplyQueueNouns& nouns);
// The inbox: the analysis headline, the emails waiting for approval or a reply, else the empty line.
QString inbox(const QJsonObject& payload);
// Invoices: the overdue figure, the invoices waiting for approval, the empty line or the ones due soon.
QString invoices(const QJsonObject& payload);
// The label of the first overdue stat of a statistics grid ("2,450 overdue"), or nothing.
std::optional<QString> overdueLabel(const QJsonObject& payload);
// Cash: the first preview row's subtitle or title, else the net position of the visual's stats.
std::optional<QString> cashPosition(const QJsonObject& payload);
// Spending: "You owe: 1,200, due Friday" when exactly one amount is owed and the card is not empty.
std::optional<QString> spending(const QJsonObject& payload);
QString goals(const QJsonObject& payload);
QString competitors(const QJsonObject& payload);
QString constituencyHeatMap(const QJsonObject& payload);
// Meetings and events: the analysis headline, the stats teaser, else the blocks of the day.
QString todayBriefing(const QJsonObject& payload);
// The meetings card's title: the payload's own, else "Meetings & Events".
QString todayBriefingTitle(const QJsonObject& payload);

// Vendor health: the accounts by state and the colour they give the card.
struct VendorHealth {
    QString subtitle;
    unsigned int color; // ARGB
};
VendorHealth vendorHealth(const QJsonObject& payload);

// A generic list card: rows shown (of how many), the statistics grid, else the analysis headline.
std::optional<QString> genericList(const QJsonObject& payload, const QString& itemNoun);

} // namespace providerWording
