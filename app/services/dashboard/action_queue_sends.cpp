#include "services/dashboard/action_queue_sends.h"

#include "models/home/widget_action_queue.h"
#include "services/http/api_http_client.h"
#include "services/pending_action/bulk_approve_api.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace action_queue {

namespace {

// The card reports every send in its own toast and rows, so the client's general error notice stays quiet.
HttpRequestOptions queueQuietOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

int truncated(const QJsonValue& v)
{
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return 0;
    return int(std::clamp(std::trunc(d), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// The answer body's trimmed "message" when it is text with a non-blank character.
std::optional<QString> serverMessage(const HttpResponse& answer)
{
    const QJsonValue message = answer.object().value(QLatin1StringView("message"));
    if (message.isString() && !message.toString().trimmed().isEmpty())
        return message.toString().trimmed();
    return std::nullopt;
}

} // namespace

QString contentHash(const ActionItem& item)
{
    const QString joined = item.draft.value_or(QString()) + item.context.value_or(QString())
        + actionItemContextStatusName(item.contextStatus) + item.chosenChannel.value_or(QString())
        + item.draftSubject.value_or(QString());
    const QByteArray digest = QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha1);
    // The first eight bytes, written as decimal digits.
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(digest[i]);
    return QString::number(value);
}

QList<ActionItem> pickForOperator(const BulkOperator& op, const QList<ActionItem>& items)
{
    QList<ActionItem> picked;
    for (const ActionItem& item : items) {
        if (!item.primaryAction.bulkEligible)
            continue;
        if (op.appliesTo == BulkOperatorScope::SufficientContext) {
            if (item.contextStatus != ActionItemContextStatus::Sufficient)
                continue;
            const std::optional<QString> mode = item.messageMode();
            if (mode && *mode != QLatin1String("freeform"))
                continue;
        }
        picked.append(item);
    }
    return picked;
}

QString pendingRouteFor(const QList<ActionItem>& items)
{
    const QString base = QStringLiteral("/approvals");
    QSet<QString> nodes;
    for (const ActionItem& item : items) {
        if (!item.node)
            return base;
        nodes.insert(item.node->split(QLatin1Char('.')).mid(0, 2).join(QLatin1Char('.')));
    }
    if (nodes.isEmpty())
        return base;
    QStringList sorted(nodes.cbegin(), nodes.cend());
    std::sort(sorted.begin(), sorted.end()); // code-unit order
    QStringList encoded;
    for (const QString& node : sorted)
        encoded << url::queryComponent(node, QueryEncoding::Plain);
    return base + QStringLiteral("?node=") + encoded.join(QLatin1Char(','));
}

QString relativeTime(const QDateTime& now, const QDateTime& at)
{
    const qint64 seconds = at.secsTo(now);
    const qint64 minutes = seconds / 60;
    if (minutes < 1)
        return QStringLiteral("now");
    if (minutes < 60)
        return QStringLiteral("%1m ago").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours > 23)
        return QStringLiteral("%1d ago").arg(hours / 24);
    return QStringLiteral("%1h ago").arg(hours);
}

BulkAnswer readBulkAnswer(const QJsonValue& body)
{
    const QJsonObject data = body.toObject().value(QLatin1StringView("data")).toObject();
    BulkAnswer answer;
    for (const QJsonValue& id : data.value(QLatin1StringView("approvedActionIds")).toArray())
        answer.approved.insert(id.isString() ? id.toString() : id.toVariant().toString());
    answer.selected = int(answer.approved.size());
    const QJsonValue confirmValue = data.value(QLatin1StringView("confirm"));
    if (confirmValue.isObject()) {
        const QJsonObject confirm = confirmValue.toObject();
        if (confirm.value(QLatin1StringView("selected")).isDouble())
            answer.selected = truncated(confirm.value(QLatin1StringView("selected")));
        if (confirm.value(QLatin1StringView("dropped")).isArray())
            answer.dropped = int(confirm.value(QLatin1StringView("dropped")).toArray().size());
        if (confirm.value(QLatin1StringView("remaining")).isDouble())
            answer.remaining = truncated(confirm.value(QLatin1StringView("remaining")));
    }
    return answer;
}

BulkOutcome bulkOutcome(int sent, int failed)
{
    QStringList parts;
    if (sent > 0)
        parts << QStringLiteral("%1 %2 sent").arg(sent).arg(sent == 1 ? QStringLiteral("reply") : QStringLiteral("replies"));
    if (failed > 0)
        parts << QStringLiteral("%1 could not be sent").arg(failed);
    if (parts.isEmpty())
        return {};
    const OutcomeTone tone = sent >= 1 && failed == 0 ? OutcomeTone::success
        : sent != 0                                   ? OutcomeTone::warning
                                                      : OutcomeTone::error;
    return {tone, parts.join(QStringLiteral(", "))};
}

TokenSendSummary tokenSendSummary(const BulkAnswer& answer)
{
    TokenSendSummary summary;
    summary.title = answer.remaining < 1
        ? QStringLiteral("Sent %1").arg(answer.selected)
        : QStringLiteral("Sent %1, %2 more waiting").arg(answer.selected).arg(answer.remaining);
    if (answer.dropped >= 1)
        summary.message = QStringLiteral("%1 couldn't be sent.").arg(answer.dropped);
    return summary;
}

QString readyToSendLine(int count)
{
    return QStringLiteral("%1 %2 ready to send.").arg(count).arg(count == 1 ? QStringLiteral("draft") : QStringLiteral("drafts"));
}

QString singleSendError(const HttpResponse& answer)
{
    if (answer.status == 501)
        return QStringLiteral("Not ready to send yet. Your draft is saved.");
    if (answer.hasStatus()) {
        if (auto message = serverMessage(answer))
            return *message;
    }
    return QString::fromUtf16(kCouldNotSend);
}

QString tokenSendError(const HttpResponse& answer)
{
    if (answer.status == 403)
        return QStringLiteral("This send isn't valid any more. Open the card again.");
    if (answer.hasStatus()) {
        if (auto message = serverMessage(answer))
            return *message;
    }
    return QStringLiteral("Please try again.");
}

QCoro::Task<HttpResponse> approveOne(QString id)
{
    const QString path = QStringLiteral("/pending-actions/") + url::pathSegment(id) + QStringLiteral("/approve");
    HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), {}, queueQuietOptions());
    if (!answer.isSuccess())
        qCInfo(lcService) << "[ActionQueueCard] send of one draft failed:" << answer.failureText();
    co_return answer;
}

QCoro::Task<HttpResponse> bulkApproveIds(QStringList ids)
{
    const QJsonObject body{{QStringLiteral("pendingActionIds"), QJsonArray::fromStringList(ids)}};
    HttpResponse answer =
        co_await ApiHttpClient::http().post(ApiHttpClient::url(QString::fromLatin1(BulkApproveApi::kApprovePath)), body,
                                            queueQuietOptions());
    if (!answer.isSuccess())
        qCInfo(lcService) << "[ActionQueueCard] bulk send of" << ids.size() << "drafts failed:" << answer.failureText();
    co_return answer;
}

QCoro::Task<HttpResponse> bulkApproveToken(QString token)
{
    const QJsonObject body{{QStringLiteral("bulkToken"), token}};
    HttpResponse answer =
        co_await ApiHttpClient::http().post(ApiHttpClient::url(QString::fromLatin1(BulkApproveApi::kApprovePath)), body,
                                            queueQuietOptions());
    if (!answer.isSuccess())
        qCInfo(lcService) << "[ActionQueueCard] prepared bulk send failed:" << answer.failureText();
    co_return answer;
}

} // namespace action_queue
