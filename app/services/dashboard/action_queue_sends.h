// What the action queue card of a home card decides and sends, apart from drawing: which items are
// picked by a bulk operator, the content hash that keeps a dealt-with item hidden, the route to the rest
// of the queue, the age line of a row, and the three sends with the readings of their answers.
//
// Sends go through the shared client (its global error toast applies). `approveOne` posts to
// "/pending-actions/<id>/approve" with the id as one encoded path segment; the two bulk sends post to
// "/pending-actions/bulk-approve" with `pendingActionIds` or a `bulkToken`. None of them throws.
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct ActionItem;
struct ActionQueue;
struct BulkOperator;
struct HttpResponse;

namespace action_queue {

// The send phase of one item in the card.
enum class ItemPhase { idle, sending, sent };

inline constexpr int kBulkHideDelayMs = 700;
inline constexpr int kSingleHideDelayMs = 900;

// A digest of what the user read of the item (draft, context, context status, channel, subject); stable
// within one run.
QString contentHash(const ActionItem& item);

// The bulk-eligible items; for a `sufficientContext` operator only those with sufficient context whose
// message mode is absent or "freeform".
QList<ActionItem> pickForOperator(const BulkOperator& op, const QList<ActionItem>& items);

// "/approvals", or "/approvals?node=" with the distinct first two segments of the items' nodes, sorted
// and each query-encoded, joined with ",". Any item without a node, or no nodes at all, gives "/approvals".
QString pendingRouteFor(const QList<ActionItem>& items);

// "now", "<m>m ago", "<h>h ago" or "<d>d ago" for an item that arrived at `at`.
QString relativeTime(const QDateTime& now, const QDateTime& at);

// The answer of a bulk send: the approved ids and the optional confirmation of a token send.
struct BulkAnswer {
    QSet<QString> approved;
    int selected = 0;  // confirm.selected, else the number approved
    int dropped = 0;   // length of confirm.dropped
    int remaining = 0; // confirm.remaining
};
BulkAnswer readBulkAnswer(const QJsonValue& body);

// The outcome toast of a bulk send by identifiers.
enum class OutcomeTone { none, success, warning, error };
struct BulkOutcome {
    OutcomeTone tone = OutcomeTone::none;
    QString title;
};
BulkOutcome bulkOutcome(int sent, int failed);

// The success toast of a bulk send by token.
struct TokenSendSummary {
    QString title;
    std::optional<QString> message;
};
TokenSendSummary tokenSendSummary(const BulkAnswer& answer);

// The confirmation body: "<n> draft(s) ready to send."
QString readyToSendLine(int count);

// The error line of a failed single send.
QString singleSendError(const HttpResponse& answer);
// The message of a failed token send (title "Couldn't send").
QString tokenSendError(const HttpResponse& answer);

inline constexpr char16_t kCouldNotSend[] = u"Could not send. Please try again.";

QCoro::Task<HttpResponse> approveOne(QString id);
QCoro::Task<HttpResponse> bulkApproveIds(QStringList ids);
QCoro::Task<HttpResponse> bulkApproveToken(QString token);

} // namespace action_queue
