#include "models/pending_action/bulk_actions.h"

#include "models/json_text_form.h"
#include "models/node_facets.h"
#include "models/pending_action/review_list_layout.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace bulk {

namespace {

const QStringList& refusedKeys()
{
    static const QStringList keys { QStringLiteral("skippedActionIds"), QStringLiteral("permissionDeniedIds"), QStringLiteral("failedActionIds") };
    return keys;
}

std::optional<int> bulkNumber(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return int(value.toDouble());
}

} // namespace

QList<QStringList> chunked(const QStringList& ids, int size)
{
    QList<QStringList> chunks;
    const int step = qMax(1, size);
    for (qsizetype at = 0; at < ids.size(); at += step)
        chunks.append(ids.mid(at, step));
    return chunks;
}

void mergeReply(QJsonObject& merged, const QJsonValue& data)
{
    const QJsonObject object = data.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray())
            continue;
        // Taken out, so that appending does not copy what the earlier chunks gathered.
        QJsonArray joined = merged.take(it.key()).toArray();
        for (const QJsonValue& entry : it.value().toArray())
            joined.append(entry);
        merged.insert(it.key(), joined);
    }
}

int countUnder(const QJsonObject& merged, const QStringList& keys)
{
    int total = 0;
    for (const QString& key : keys) {
        const QJsonValue value = merged.value(key);
        if (value.isArray())
            total += int(value.toArray().size());
    }
    return total;
}

QStringList idsUnder(const QJsonObject& merged, const QStringList& keys)
{
    QStringList ids;
    QSet<QString> seen;
    for (const QString& key : keys) {
        for (const QJsonValue& entry : merged.value(key).toArray()) {
            const QString id = jsonTextForm(entry).value_or(QString());
            if (!id.isEmpty() && !seen.contains(id)) {
                seen.insert(id);
                ids.append(id);
            }
        }
    }
    return ids;
}

int refusedCount(const QJsonObject& merged)
{
    return countUnder(merged, refusedKeys());
}

BulkOutcome summariseBulkOutcome(const QJsonObject& merged, const QStringList& countKeys, const QString& verb)
{
    const int done = countUnder(merged, countKeys);
    const int refused = refusedCount(merged);
    if (done == 0 && refused == 0)
        return {};
    QStringList parts;
    if (done > 0)
        parts << QString::number(done) + (done == 1 ? QStringLiteral(" item ") : QStringLiteral(" items ")) + verb;
    if (refused > 0)
        parts << QString::number(refused) + QStringLiteral(" could not be ") + verb;
    const BulkOutcomeTone tone = refused == 0 ? BulkOutcomeTone::success : (done > 0 ? BulkOutcomeTone::warning : BulkOutcomeTone::error);
    return { tone, parts.join(QStringLiteral(", ")) };
}

BulkSendOutcome BulkSendOutcome::fromReply(const QJsonValue& body)
{
    const QJsonValue data = body.toObject().value(QLatin1StringView("data"));
    const QJsonObject d = data.isObject() ? data.toObject() : body.toObject();
    const QJsonValue confirmValue = d.value(QLatin1StringView("confirm"));
    const QJsonObject confirm = confirmValue.toObject();
    const QJsonArray dropped = confirmValue.isObject() ? confirm.value(QLatin1StringView("dropped")).toArray() : QJsonArray {};

    BulkSendOutcome out;
    out.status = BulkSendStatus::sent;
    for (const QJsonValue& entry : dropped) {
        if (!entry.isObject())
            continue;
        const QJsonValue message = entry.toObject().value(QLatin1StringView("message"));
        const QString text = message.isString() ? message.toString().trimmed() : QString();
        if (!text.isEmpty() && !out.droppedMessages.contains(text))
            out.droppedMessages.append(text);
    }
    out.dropped = int(dropped.size());
    if (const auto selected = bulkNumber(confirm.value(QLatin1StringView("selected"))))
        out.selected = *selected;
    else if (const QJsonValue approved = d.value(QLatin1StringView("approvedActionIds")); approved.isArray())
        out.selected = int(approved.toArray().size());
    out.started = bulkNumber(confirm.value(QLatin1StringView("started")));
    out.remaining = bulkNumber(confirm.value(QLatin1StringView("remaining"))).value_or(0);
    return out;
}

BulkSendOutcome BulkSendOutcome::fromError(int status, const QJsonValue& body)
{
    BulkSendOutcome out;
    if (status == 410) {
        out.status = BulkSendStatus::stale;
        return out;
    }
    if (status == 403) {
        out.status = BulkSendStatus::invalid;
        return out;
    }
    out.status = BulkSendStatus::failed;
    if (status <= 0)
        return out;
    // Bare codes ("NOT_FOUND", "invalid_token") and talk of the request's fields are not for the operator.
    static const QRegularExpression bareCode(QStringLiteral("^[A-Za-z_]+$"));
    const QJsonObject object = body.toObject();
    QJsonValue said = object.value(QLatin1StringView("operatorMessage"));
    if (!said.isString())
        said = object.value(QLatin1StringView("message"));
    const QString text = said.isString() ? said.toString().trimmed() : QString();
    if (!text.isEmpty() && !bareCode.match(text).hasMatch() && !text.contains(QLatin1String("pendingActionIds")))
        out.message = text;
    return out;
}

namespace {

QString waitingTail(int remaining)
{
    return remaining >= 1 ? QStringLiteral(", ") + QString::number(remaining) + QStringLiteral(" more waiting") : QString();
}

} // namespace

QString sentLine(const BulkSendOutcome& outcome)
{
    return QStringLiteral("Sent ") + QString::number(outcome.selected) + waitingTail(outcome.remaining);
}

QString startedLine(const BulkSendOutcome& outcome)
{
    return QStringLiteral("Started preparing ") + QString::number(outcome.started.value_or(outcome.selected)) + waitingTail(outcome.remaining);
}

std::optional<QString> droppedLine(const BulkSendOutcome& outcome, bool preparing)
{
    if (outcome.dropped < 1)
        return std::nullopt;
    QString line = QString::number(outcome.dropped) + (preparing ? QStringLiteral(" weren't started") : QStringLiteral(" couldn't be sent"));
    if (outcome.droppedMessages.isEmpty())
        return line + QLatin1Char('.');
    return line + QStringLiteral(": ") + outcome.droppedMessages.join(QLatin1Char(' '));
}

QString restNote(int rest)
{
    if (rest < 1)
        return {};
    if (rest == 1)
        return QStringLiteral(" 1 needs you on its own row and stays here.");
    return QLatin1Char(' ') + QString::number(rest) + QStringLiteral(" need you on their own row and stay here.");
}

QString scopeNote(int n, bool complete, bool searching, bool cut)
{
    if (complete)
        return {};
    const QString count = QString::number(n);
    if (searching)
        return QStringLiteral(" Only the ") + count + QStringLiteral(" your search shows.");
    if (cut)
        return QStringLiteral(" Only the first ") + count + QStringLiteral("; more remain — run it again for the rest.");
    return QStringLiteral(" Only the ") + count + QStringLiteral(" on this page so far; more may be further down the list.");
}

bool isQuestionRow(const QJsonObject& row)
{
    const QJsonObject payload = row.value(QLatin1StringView("payload")).toObject();
    const QString kind = jsonTextForm(payload.value(QLatin1StringView("payloadKind"))).value_or(QString());
    return kind == QLatin1String("question-card-v1") || kind == QLatin1String("ask-v2")
        || jsonTextForm(payload.value(QLatin1StringView("toolName"))).value_or(QString()) == QLatin1String("ask_operator")
        || payload.value(QLatin1StringView("questionCard")).isObject();
}

bool mayDecline(const QJsonObject& row)
{
    return !review_list::isTerminalStatus(row) && !isQuestionRow(row);
}

bool mayApprove(const QJsonObject& row)
{
    return review_list::mayBulkApprove(row, isQuestionRow(row));
}

QStringList idsOf(const QList<QJsonObject>& rows, bool approve, const std::function<bool(const QString& id)>& busy)
{
    QStringList ids;
    for (const QJsonObject& row : rows) {
        if (!(approve ? mayApprove(row) : mayDecline(row)))
            continue;
        const QString id = review_list::rowId(row);
        if (id.isEmpty() || (busy && busy(id)))
            continue;
        ids.append(id);
    }
    return ids;
}

GroupReach serverReach(const review_list::NodeGroup& group, const QList<review_list::NodeGroup>& allGroups,
    const std::optional<NodeFacets>& facets, bool hasMore)
{
    if (!facets)
        return {};
    if (group.node.isEmpty())
        return { facets->unplacedCount, group.rows.size() < facets->unplacedCount };
    if (const std::optional<QString> bucket = group.bucket()) {
        if (const std::optional<NodeFacet> entry = facets->find(*bucket)) {
            qint64 loaded = 0;
            for (const review_list::NodeGroup& other : allGroups) {
                if (other.bucket() == bucket)
                    loaded += other.rows.size();
            }
            return { std::nullopt, loaded < entry->count };
        }
    }
    return { std::nullopt, hasMore };
}

} // namespace bulk
