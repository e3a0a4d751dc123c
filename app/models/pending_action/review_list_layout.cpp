#include "models/pending_action/review_list_layout.h"

#include "models/json_text_form.h"
#include "models/pending_action/card_v1.h"
#include "models/pending_action/email_send_routing.h"
#include "utils/json_read.h"
#include "utils/pending_action_status.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace review_list {

namespace {

QString reviewText(const QJsonValue& value)
{
    return jsonTextForm(value).value_or(QString());
}

std::optional<CardV1> reviewCardOf(const QJsonObject& row)
{
    return CardV1::fromJson(pendingPayloadOf(row).value(QLatin1StringView("card")));
}

bool reviewNonEmptyList(const QJsonObject& payload, QLatin1StringView key)
{
    const QJsonValue value = payload.value(key);
    return value.isArray() && !value.toArray().isEmpty();
}

// Oldest first by a stable insertion sort in which an undated row compares equal to every other row, so
// it never moves a row past it.
// Each row's time is read once; the sorts then compare the parsed times (a comparator that parsed would
// read every time O(n log n) times).
QList<std::pair<std::optional<QDateTime>, QJsonObject>> reviewTimed(const QList<QJsonObject>& rows)
{
    QList<std::pair<std::optional<QDateTime>, QJsonObject>> timed;
    timed.reserve(rows.size());
    for (const QJsonObject& row : rows)
        timed.append({ createdAt(row), row });
    return timed;
}

// Oldest first within each run of dated rows; a row without a readable time stays where it is and
// bounds the runs on either side.
void reviewSortOldestFirst(QList<QJsonObject>& rows)
{
    auto timed = reviewTimed(rows);
    const auto older = [](const auto& a, const auto& b) { return *a.first < *b.first; };
    auto runStart = timed.begin();
    for (auto it = timed.begin();; ++it) {
        if (it == timed.end() || !it->first) {
            std::stable_sort(runStart, it, older);
            if (it == timed.end())
                break;
            runStart = it + 1;
        }
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = timed[i].second;
}

// Newest first, rows without a readable time last, each part in its order.
void reviewSortNewestFirst(QList<QJsonObject>& rows)
{
    auto timed = reviewTimed(rows);
    const auto undated = std::stable_partition(timed.begin(), timed.end(), [](const auto& entry) { return entry.first.has_value(); });
    std::stable_sort(timed.begin(), undated, [](const auto& a, const auto& b) { return *a.first > *b.first; });
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = timed[i].second;
}

} // namespace

QString rowId(const QJsonObject& row)
{
    return reviewText(row.value(QLatin1StringView("id")));
}

QString rowStatus(const QJsonObject& row)
{
    return reviewText(row.value(QLatin1StringView("status"))).toUpper();
}

std::optional<QDateTime> createdAt(const QJsonObject& row)
{
    const QJsonValue value = row.value(QLatin1StringView("createdAt"));
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return std::nullopt;
    const json::IsoTimestamp time = json::IsoTimestamp::parse(value.toString().trimmed());
    if (!time.isValid())
        return std::nullopt;
    return time.utc;
}

bool isRetryRow(const QJsonObject& row)
{
    return rowStatus(row) == QLatin1String("FAILED") && canRetryOf(row);
}

bool isTerminalStatus(const QJsonObject& row)
{
    const QString status = rowStatus(row);
    return !isRetryRow(row) && !status.isEmpty() && status != QLatin1String("PENDING");
}

bool isRowCritical(const QJsonObject& row)
{
    return reviewText(pendingPayloadOf(row).value(QLatin1StringView("criticality"))).toUpper() == QLatin1String("CRITICAL");
}

bool hasTimes(const QJsonObject& row)
{
    if (rowStatus(row) != QLatin1String("PENDING"))
        return false;
    const QJsonObject payload = pendingPayloadOf(row);
    const bool editable = reviewNonEmptyList(payload, QLatin1StringView("editableFields"));
    const QJsonValue cardValue = payload.value(QLatin1StringView("card"));
    if (cardValue.isObject()) {
        const std::optional<CardV1> card = CardV1::fromJson(cardValue);
        if (!card || !card->choices.isEmpty())
            return true;
        const bool wantsInput = std::any_of(card->fields.cbegin(), card->fields.cend(), [](const CardFieldV1& field) {
            return !field.readOnly && field.key != QLatin1String("body") && field.slot.value_or(QString()) != QLatin1String("body");
        });
        return wantsInput || editable;
    }
    return reviewNonEmptyList(payload, QLatin1StringView("batchItems")) || editable;
}

bool emailNeedsAnswer(const QJsonObject& row)
{
    if (reviewText(row.value(QLatin1StringView("actionType"))).toUpper() != QLatin1String("EMAIL_REPLY"))
        return false;
    const QJsonValue payload = row.value(QLatin1StringView("payload"));
    return payload.isObject() && EmailSendRouting::needsAnswer(payload.toObject());
}

bool mayBulkApprove(const QJsonObject& row, bool isQuestion)
{
    const QJsonValue bulk = row.value(QLatin1StringView("bulkApprovable"));
    return !isTerminalStatus(row) && !isQuestion && !emailNeedsAnswer(row) && !hasTimes(row) && bulk.isBool() && bulk.toBool();
}

bool isFoldable(const QJsonObject& row, bool groupScoped, bool selectionMode)
{
    return !groupScoped && !selectionMode && !isTerminalStatus(row) && !isRetryRow(row);
}

std::optional<QDateTime> NodeGroup::mostRecentCreatedAt() const
{
    return rows.isEmpty() ? std::nullopt : createdAt(rows.first());
}

std::optional<QString> NodeGroup::bucket() const
{
    const QStringList parts = node.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return std::nullopt;
    return parts[0] + QLatin1Char('.') + parts[1];
}

std::optional<QDateTime> EngagementGroup::mostRecentCreatedAt() const
{
    std::optional<QDateTime> latest;
    for (const QJsonObject& row : rows) {
        const auto time = createdAt(row);
        if (time && (!latest || *time > *latest))
            latest = time;
    }
    return latest;
}

QString Entry::groupKey() const
{
    switch (kind) {
    case Kind::engagement:
        return QStringLiteral("post:") + engagement.key;
    case Kind::node:
        return QStringLiteral("node:") + node.node;
    case Kind::single:
        break;
    }
    return {};
}

QList<QJsonObject> Entry::shownRows(bool full) const
{
    switch (kind) {
    case Kind::engagement:
        return engagement.rows;
    case Kind::node:
        return full ? node.rows : node.rows.mid(0, 3);
    case Kind::single:
        break;
    }
    return { row };
}

QList<Entry> buildEntries(const QList<QJsonObject>& rows, bool groupByNode)
{
    QList<EngagementGroup> engagements;
    QHash<QString, qsizetype> engagementAt;
    QList<NodeGroup> nodes;
    QHash<QString, qsizetype> nodeAt;
    QList<Entry> entries;

    for (const QJsonObject& row : rows) {
        const QJsonObject payload = pendingPayloadOf(row);
        if (reviewText(row.value(QLatin1StringView("actionType"))).toUpper() == QLatin1String("COMMENT_REPLY")) {
            const QString id = rowId(row);
            if (id.isEmpty())
                continue;
            QString platform = reviewText(row.value(QLatin1StringView("platform")));
            if (!row.contains(QLatin1StringView("platform")) || row.value(QLatin1StringView("platform")).isNull())
                platform = reviewText(payload.value(QLatin1StringView("platform")));
            const QString parent = reviewText(payload.value(QLatin1StringView("parentPostId")));
            const QString key = parent.isEmpty() ? QStringLiteral("row:") + id : platform + QStringLiteral("::") + parent;
            if (!engagementAt.contains(key)) {
                engagementAt.insert(key, engagements.size());
                engagements.append(EngagementGroup { key, {} });
            }
            engagements[engagementAt.value(key)].rows.append(row);
            continue;
        }
        if (!groupByNode) {
            Entry entry;
            entry.row = row;
            entry.critical = isRowCritical(row);
            entry.newestAt = createdAt(row);
            entries.append(entry);
            continue;
        }
        const QString label = reviewText(row.value(QLatin1StringView("nodeLabel")));
        const QString key = label.isEmpty() ? QString() : reviewText(row.value(QLatin1StringView("node")));
        if (!nodeAt.contains(key)) {
            nodeAt.insert(key, nodes.size());
            nodes.append(NodeGroup { key, {}, {} });
        }
        nodes[nodeAt.value(key)].rows.append(row);
    }

    QList<Entry> all;
    for (EngagementGroup& group : engagements) {
        reviewSortOldestFirst(group.rows);
        Entry entry;
        entry.kind = Entry::Kind::engagement;
        entry.engagement = group;
        entry.critical = std::any_of(group.rows.cbegin(), group.rows.cend(), isRowCritical);
        entry.newestAt = group.mostRecentCreatedAt();
        all.append(entry);
    }
    for (NodeGroup& group : nodes) {
        reviewSortNewestFirst(group.rows);
        for (const QJsonObject& row : std::as_const(group.rows)) {
            const QString label = reviewText(row.value(QLatin1StringView("nodeLabel")));
            if (!label.isEmpty()) {
                group.label = label;
                break;
            }
        }
        if (group.node.isEmpty() || group.label.isEmpty())
            group.label = kUnplacedLabel;
        Entry entry;
        entry.kind = Entry::Kind::node;
        entry.node = group;
        entry.critical = std::any_of(group.rows.cbegin(), group.rows.cend(), isRowCritical);
        entry.newestAt = group.mostRecentCreatedAt();
        all.append(entry);
    }
    all.append(entries);

    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        if (a.critical != b.critical)
            return a.critical;
        if (a.newestAt && b.newestAt)
            return *a.newestAt > *b.newestAt;
        return a.newestAt.has_value() && !b.newestAt.has_value();
    });
    return all;
}

std::optional<QString> openFoldableId(const QList<Entry>& entries, const AccordionState& state,
    const std::function<QJsonObject(const QJsonObject&)>& rowOf)
{
    std::optional<QString> first;
    bool openShown = false;
    for (const Entry& entry : entries) {
        const QString key = entry.groupKey();
        if (!key.isEmpty() && state.collapsed.contains(key))
            continue;
        const bool full = state.groupScoped || state.fullNodes.contains(entry.node.node);
        for (const QJsonObject& listed : entry.shownRows(full)) {
            const QJsonObject row = rowOf ? rowOf(listed) : listed;
            const QString id = rowId(listed);
            if (id.isEmpty() || !isFoldable(row, state.groupScoped, state.selectionMode))
                continue;
            if (!first)
                first = id;
            if (state.openId && *state.openId == id)
                openShown = true;
        }
    }
    return openShown ? state.openId : first;
}

QString editTitle(const QJsonObject& row)
{
    if (const std::optional<CardV1> card = reviewCardOf(row); card && !card->headline.trimmed().isEmpty())
        return card->headline.trimmed();
    return reviewText(row.value(QLatin1StringView("line"))).trimmed();
}

QString closedTitle(const QJsonObject& row)
{
    const QString title = editTitle(row);
    return title.isEmpty() ? QStringLiteral("Something to review") : title;
}

QString closedPreview(const QJsonObject& row)
{
    QString text;
    const QJsonObject payload = pendingPayloadOf(row);
    bool fromCard = false;
    if (const std::optional<CardV1> card = reviewCardOf(row)) {
        for (const CardFieldV1& field : card->fields) {
            if (field.slot == QStringLiteral("body")) {
                text = field.value.value_or(field.display);
                fromCard = true;
                break;
            }
        }
    }
    if (!fromCard) {
        text = reviewText(payload.value(QLatin1StringView("draftBody")));
        if (text.isEmpty())
            text = reviewText(payload.value(QLatin1StringView("draftText")));
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return text.replace(spaces, QStringLiteral(" ")).trimmed();
}

bool hasEditDoor(const QJsonObject& row, bool isQuestion)
{
    if (rowId(row).isEmpty() || isTerminalStatus(row) || isRetryRow(row) || isQuestion)
        return false;
    const QJsonValue openOnly = row.value(QLatin1StringView("openOnly"));
    if (openOnly.isBool() && openOnly.toBool())
        return false;
    const std::optional<CardV1> card = reviewCardOf(row);
    if (card && card->bodyKind) {
        const bool sender = reviewText(row.value(QLatin1StringView("actionType"))).toUpper() == QLatin1String("SENDER_CHECK");
        const bool batch = pendingPayloadOf(row).value(QLatin1StringView("batchItems")).isArray();
        return sender || batch;
    }
    return true;
}

} // namespace review_list
