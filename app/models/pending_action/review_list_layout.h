// How the pending-action review list orders its rows and which waiting row it shows open. Everything here
// is worked out afresh on every layout from the raw rows (see utils/pending_action_status.h); nothing is
// cached. Comment replies gather under the post they answer; other rows gather by their node when asked,
// else stand alone. Entries sort critical first, then newest first, undated last (stable).
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace review_list {

// The row's "id" as text; empty when missing.
QString rowId(const QJsonObject& row);
// "status" upper-cased; empty when missing.
QString rowStatus(const QJsonObject& row);
// "createdAt" parsed; none when missing or unreadable.
std::optional<QDateTime> createdAt(const QJsonObject& row);

// A FAILED row that may be tried again.
bool isRetryRow(const QJsonObject& row);
// Not a retry row, and its status is set and not PENDING.
bool isTerminalStatus(const QJsonObject& row);
// Payload "criticality" is CRITICAL (any case).
bool isRowCritical(const QJsonObject& row);
// A waiting row that needs the operator's input (times, choices, fields to fill) before it can go.
bool hasTimes(const QJsonObject& row);
// An e-mail reply whose send routing still needs an answer.
bool emailNeedsAnswer(const QJsonObject& row);
// May be approved in bulk: not terminal, not a question, no open e-mail routing, no input wanted, and
// "bulkApprovable" is the boolean true.
bool mayBulkApprove(const QJsonObject& row, bool isQuestion = false);
// Shown folded when it is not the open row: outside a scoped group and selection mode, neither settled
// nor a retry row.
bool isFoldable(const QJsonObject& row, bool groupScoped, bool selectionMode);

struct NodeGroup {
    QString node;  // empty for rows without a place
    QString label;
    QList<QJsonObject> rows; // newest first

    std::optional<QDateTime> mostRecentCreatedAt() const;
    // The first two non-empty dotted parts of the node ("a.b"), none with fewer than two.
    std::optional<QString> bucket() const;
};

struct EngagementGroup {
    QString key; // "<platform>::<parent post id>" or "row:<id>"
    QList<QJsonObject> rows; // oldest first

    std::optional<QDateTime> mostRecentCreatedAt() const;
};

struct Entry {
    enum class Kind { engagement, node, single };
    Kind kind = Kind::single;
    EngagementGroup engagement;
    NodeGroup node;
    QJsonObject row;
    bool critical = false;
    std::optional<QDateTime> newestAt;

    // "post:<key>" or "node:<node>" for groups; empty for a single row.
    QString groupKey() const;
    // The rows the entry shows: a node group its first three unless `full`.
    QList<QJsonObject> shownRows(bool full) const;
};

inline const QString kUnplacedLabel = QStringLiteral("Tuning Orlo to you");

QList<Entry> buildEntries(const QList<QJsonObject>& rows, bool groupByNode);

// What the accordion needs besides the entries.
struct AccordionState {
    QSet<QString> collapsed; // group keys
    QSet<QString> fullNodes; // node keys
    std::optional<QString> openId;
    bool groupScoped = false;
    bool selectionMode = false;
};

// The id of the open foldable row: the tapped one while it is still shown, else the first foldable row
// shown; none when nothing folds. `rowOf` gives the newest copy of a row.
std::optional<QString> openFoldableId(const QList<Entry>& entries, const AccordionState& state,
    const std::function<QJsonObject(const QJsonObject&)>& rowOf);

// The closed line: the card headline, else "line", else "Something to review".
QString closedTitle(const QJsonObject& row);
// The body preview on one line: the card's body field, else payload "draftBody", else "draftText".
QString closedPreview(const QJsonObject& row);
// Whether the row offers the "Edit" door.
bool hasEditDoor(const QJsonObject& row, bool isQuestion = false);
// The edit title: the card headline when not blank, else "line", trimmed.
QString editTitle(const QJsonObject& row);

} // namespace review_list
