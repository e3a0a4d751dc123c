// The words and sums of the review list's bulk actions: the merged replies of a chunked bulk approve or
// decline and their summary, the outcome of a group send by token and its lines, and the notes of the
// confirmations. Pure functions over raw JSON; nothing here talks to the server.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct NodeFacets;
namespace review_list { struct NodeGroup; }

namespace bulk {

// Ids go to the bulk endpoints in chunks of this many; approve all and approve selected ask first above
// kFrictionAbove ids.
inline constexpr int kChunkSize = 50;
inline constexpr int kFrictionAbove = 20;

// The ids in order, cut into runs of at most `size`.
QList<QStringList> chunked(const QStringList& ids, int size = kChunkSize);

// Adds every array entry of a reply's "data" to `merged`; arrays under the same key are concatenated.
void mergeReply(QJsonObject& merged, const QJsonValue& data);
// The lengths of the arrays under `keys`; a missing or non-array entry counts 0.
int countUnder(const QJsonObject& merged, const QStringList& keys);
// The distinct ids (as text) under `keys`, first seen first.
QStringList idsUnder(const QJsonObject& merged, const QStringList& keys);
// "skippedActionIds", "permissionDeniedIds" and "failedActionIds" added up.
int refusedCount(const QJsonObject& merged);

enum class BulkOutcomeTone { success, warning, error, nothing };

struct BulkOutcome {
    BulkOutcomeTone tone = BulkOutcomeTone::nothing;
    QString text;
};

// "3 items sent, 1 could not be sent" and its tone (success without refusals, error without successes).
BulkOutcome summariseBulkOutcome(const QJsonObject& merged, const QStringList& countKeys, const QString& verb);

enum class BulkSendStatus { sent, stale, invalid, failed };

struct BulkSendOutcome {
    BulkSendStatus status = BulkSendStatus::failed;
    int selected = 0;
    std::optional<int> started;
    int dropped = 0;
    QStringList droppedMessages;
    int remaining = 0;
    std::optional<QString> message;

    // A successful token send's reply body.
    static BulkSendOutcome fromReply(const QJsonValue& body);
    // A token send the server refused with `status` (0: no answer) and this error body.
    static BulkSendOutcome fromError(int status, const QJsonValue& body);
};

// "Sent 4, 2 more waiting".
QString sentLine(const BulkSendOutcome& outcome);
// "Started preparing 4, 2 more waiting".
QString startedLine(const BulkSendOutcome& outcome);
// "2 couldn't be sent: <reasons>" ("weren't started" when preparing); none when nothing was dropped.
std::optional<QString> droppedLine(const BulkSendOutcome& outcome, bool preparing);

// " 2 need you on their own row and stay here." (singular for one); empty below one.
QString restNote(int rest);
// The note on how much of a node group an action reaches; empty when it reaches all of it.
QString scopeNote(int n, bool complete, bool searching, bool cut);

// An agent question (answered on its own row, never in bulk): payload "payloadKind" "question-card-v1" or
// "ask-v2", "toolName" "ask_operator", or a "questionCard" object.
bool isQuestionRow(const QJsonObject& row);
// May be declined in bulk: not terminal and not a question.
bool mayDecline(const QJsonObject& row);
// May be approved in bulk (see review_list::mayBulkApprove), questions excluded.
bool mayApprove(const QJsonObject& row);
// The ids, as text and in row order, of the rows that pass the rule (approve: may be approved in bulk;
// otherwise: may be declined), leaving out rows without an id and rows whose card `busy` says is acting.
QStringList idsOf(const QList<QJsonObject>& rows, bool approve, const std::function<bool(const QString& id)>& busy = {});

// Whether the server holds more of a node group's place than the list has loaded, and, for the unplaced
// group, the server's count.
struct GroupReach {
    std::optional<qint64> total;
    bool more = false;
};
GroupReach serverReach(const review_list::NodeGroup& group, const QList<review_list::NodeGroup>& allGroups,
    const std::optional<NodeFacets>& facets, bool hasMore);

} // namespace bulk
