#include "services/pending_action/pending_queue.h"

#include "models/json_text_form.h"
#include "services/http/api_http_client.h"
#include "services/service_state_error.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/json_read.h"
#include "utils/url_helpers.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

QString queueIdText(const QJsonObject& row)
{
    return jsonTextForm(row.value(QLatin1StringView("id"))).value_or(QString());
}

QList<QJsonObject> queueObjectItems(const QJsonValue& data)
{
    QList<QJsonObject> items;
    const QJsonValue array = data.toObject().value(QLatin1StringView("items"));
    for (const QJsonValue& item : array.toArray()) {
        if (item.isObject())
            items.append(item.toObject());
    }
    return items;
}

QString queueValueKind(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

QString queueResolvedSince(Clock* clock, qint64 seconds)
{
    return clock->now().toUTC().addSecs(-seconds).toString(Qt::ISODateWithMs);
}

// The types and exclusions every read of the scope sends.
void queueTypeFilters(const PendingQueueScope& scope, QueryItems& items)
{
    if (!scope.actionTypes.isEmpty())
        items.append({ QStringLiteral("actionType"), scope.actionTypes.join(QLatin1Char(',')) });
    if (!scope.excludeActionTypes.isEmpty())
        items.append({ QStringLiteral("excludeActionType"), scope.excludeActionTypes.join(QLatin1Char(',')) });
}

HttpRequestOptions queueQuietOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true; // the queue shows its own error states
    return options;
}

// Throws for a transport or status failure and for a body that is not a success envelope.
QJsonObject queueSuccessBody(const HttpResponse& answer)
{
    if (!answer.isSuccess())
        ApiError::fromFailedResponse(answer).raise();
    const QJsonValue body = answer.data();
    if (body.isObject()) {
        const QJsonObject object = body.toObject();
        const QJsonValue success = object.value(QLatin1StringView("success"));
        if (object.value(QLatin1StringView("status")) == QJsonValue(QStringLiteral("success")) || (success.isBool() && success.toBool()))
            return object;
    }
    throw ServiceStateError(QStringLiteral("pending-actions returned ") + [&body] {
        if (!body.isObject())
            return queueValueKind(body);
        const QJsonObject object = body.toObject();
        for (const QLatin1StringView key : { QLatin1StringView("status"), QLatin1StringView("message") }) {
            if (const auto text = jsonTextForm(object.value(key)))
                return *text;
        }
        return QStringLiteral("no status");
    }());
}

} // namespace

QString PendingQueueScope::key() const
{
    const QChar comma(QLatin1Char(','));
    return QStringList { actionTypes.join(comma), excludeActionTypes.join(comma), nodes.join(comma), ids.join(comma), status,
        resolvedSinceDays ? QString::number(*resolvedSinceDays) : QString() }
        .join(QLatin1Char('|'));
}

PendingQueue::PendingQueue(PendingQueueScope scope, Clock* clock, QObject* parent)
    : QObject(parent)
    , scope_(std::move(scope))
    , clock_(clock ? clock : &Clock::system())
{
}

PendingQueue::~PendingQueue() = default;

void PendingQueue::setSearch(const QString& search)
{
    if (search_ == search)
        return;
    search_ = search;
    emit changed();
}

bool PendingQueue::showsFailed() const
{
    return scope_.status == QLatin1String("PENDING") && scope_.ids.isEmpty() && !searching();
}

QString PendingQueue::searchText(const QJsonObject& row)
{
    QStringList parts;
    auto add = [&parts](const QJsonValue& value) {
        if (const auto text = jsonTextForm(value))
            parts << text->toLower();
    };
    for (const char* key : { "actionType", "platform", "nodeLabel" })
        add(row.value(QLatin1StringView(key)));
    const QJsonValue payload = row.value(QLatin1StringView("payload"));
    if (payload.isObject()) {
        for (const char* key : { "draftText", "commentText", "commentAuthorName", "subject", "parentPostText" })
            add(payload.toObject().value(QLatin1StringView(key)));
    }
    return parts.join(QLatin1Char(' '));
}

QList<QJsonObject> PendingQueue::visibleRows() const
{
    QList<QJsonObject> shown;
    if (scope_.ids.isEmpty()) {
        shown = rows_;
    } else {
        for (const QString& id : scope_.ids) {
            for (const QJsonObject& row : rows_) {
                if (queueIdText(row) == id)
                    shown.append(row);
            }
        }
    }
    const QString needle = search_.trimmed().toLower();
    if (needle.isEmpty())
        return shown;
    QList<QJsonObject> matching;
    for (const QJsonObject& row : std::as_const(shown)) {
        if (searchText(row).contains(needle))
            matching.append(row);
    }
    return matching;
}

QCoro::Task<> PendingQueue::fetch(bool refresh)
{
    if (refresh) {
        ++generation_;
        groupLoaded_ = false;
        page_ = 1;
        loading_ = true;
        loadingMore_ = false;
        error_ = nullptr;
        emit changed();
    }
    const quint64 generation = generation_;
    const int page = page_;
    QPointer<PendingQueue> self(this);

    QueryItems items { { QStringLiteral("status"), scope_.status } };
    if (scope_.resolvedSinceDays)
        items.append({ QStringLiteral("resolvedSince"), queueResolvedSince(clock_, qint64(*scope_.resolvedSinceDays) * 86400) });
    items.append({ QStringLiteral("page"), QString::number(page) });
    items.append({ QStringLiteral("limit"), QString::number(kPageSize) });
    queueTypeFilters(scope_, items);
    if (!scope_.nodes.isEmpty())
        items.append({ QStringLiteral("node"), scope_.nodes.join(QLatin1Char(',')) });
    if (!scope_.ids.isEmpty())
        items.append({ QStringLiteral("ids"), scope_.ids.join(QLatin1Char(',')) });
    const QString scopeKey = scope_.key();

    std::exception_ptr failure;
    QJsonObject body;
    try {
        const HttpResponse answer = co_await ApiHttpClient::http().get(
            ApiHttpClient::url(url::appendQuery(u"/pending-actions", items)), queueQuietOptions());
        if (!answer.isSuccess()) {
            try {
                ApiError::fromFailedResponse(answer).raise();
            } catch (...) {
                qCWarning(lcService).noquote() << QStringLiteral("[PENDING_QUEUE] Fetch failed (") + scopeKey + QStringLiteral("): ")
                        + exceptionText(std::current_exception());
                throw;
            }
        }
        body = queueSuccessBody(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != generation_)
        co_return;

    if (failure) {
        if (!scope_.ids.isEmpty())
            groupLoaded_ = true;
        if (page == 1) {
            error_ = failure;
            loading_ = false;
            emit changed();
        } else {
            loadingMore_ = false;
            page_ = page - 1;
            emit changed();
            emit loadMoreFailed();
        }
        co_return;
    }

    const QJsonObject data = body.value(QLatin1StringView("data")).toObject();
    const QList<QJsonObject> pageItems = queueObjectItems(data);
    const QJsonObject pagination = data.value(QLatin1StringView("pagination")).toObject();
    const std::optional<qint64> pages = json::wholeNumber(pagination.value(QLatin1StringView("totalPages")));
    const QJsonValue serverTotal = pagination.value(QLatin1StringView("total"));

    if (page == 1)
        rows_ = pageItems;
    else
        rows_.append(pageItems);
    totalPages_ = pages ? int(std::clamp<qint64>(*pages, 0, std::numeric_limits<int>::max())) : 1;
    loading_ = false;
    loadingMore_ = false;

    if (page == 1)
        fetchFailed(generation);

    if (!scope_.ids.isEmpty()) {
        groupLoaded_ = true;
        qint64 count = 0;
        for (const QJsonObject& row : std::as_const(rows_)) {
            if (scope_.ids.contains(queueIdText(row)))
                ++count;
        }
        total_ = count;
    } else if (serverTotal.isDouble()) {
        total_ = qint64(serverTotal.toDouble());
    }
    emit changed();
    if (total_ && (!scope_.ids.isEmpty() || serverTotal.isDouble()) && onTotal)
        onTotal(*total_);
}

QCoro::Task<> PendingQueue::fetchFailed(quint64 generation)
{
    if (!showsFailed()) {
        if (!failedRows_.isEmpty()) {
            failedRows_.clear();
            emit changed();
        }
        co_return;
    }
    QPointer<PendingQueue> self(this);
    QueryItems items { { QStringLiteral("status"), QStringLiteral("FAILED") },
        { QStringLiteral("resolvedSince"), queueResolvedSince(clock_, 604800) }, { QStringLiteral("page"), QStringLiteral("1") },
        { QStringLiteral("limit"), QString::number(kFailedLimit) } };
    queueTypeFilters(scope_, items);
    if (!scope_.nodes.isEmpty())
        items.append({ QStringLiteral("node"), scope_.nodes.join(QLatin1Char(',')) });
    const HttpResponse answer = co_await ApiHttpClient::http().get(
        ApiHttpClient::url(url::appendQuery(u"/pending-actions", items)), queueQuietOptions());
    if (!self || generation != generation_ || !answer.isSuccess())
        co_return;
    failedRows_ = queueObjectItems(answer.object().value(QLatin1StringView("data")));
    emit changed();
}

QCoro::Task<> PendingQueue::loadMore()
{
    if (loadingMore_ || page_ >= totalPages_)
        co_return;
    loadingMore_ = true;
    ++page_;
    emit changed();
    co_await fetch(false);
}

void PendingQueue::removeItem(const QString& id)
{
    const qsizetype removed = rows_.removeIf([&id](const QJsonObject& row) { return queueIdText(row) == id; });
    if (removed == 0)
        return;
    if (total_ && *total_ > 0) {
        total_ = *total_ - 1;
        if (onTotal)
            onTotal(*total_);
    }
    emit changed();
}

QCoro::Task<std::optional<PendingGroupRows>> PendingQueue::loadGroupRows(QString nodeKey)
{
    // Nothing of the queue is touched after the first wait: the view may drop it meanwhile.
    const PendingQueueScope scope = scope_;
    QList<QJsonObject> rows;
    bool complete = false;
    try {
        for (int page = 1; page <= kGroupMaxPages; ++page) {
            QueryItems items { { QStringLiteral("status"), scope.status }, { QStringLiteral("page"), QString::number(page) },
                { QStringLiteral("limit"), QString::number(kGroupPageSize) } };
            queueTypeFilters(scope, items);
            items.append({ QStringLiteral("node"), nodeKey.isEmpty() ? QStringLiteral("none") : nodeKey });
            const HttpResponse answer = co_await ApiHttpClient::http().get(
                ApiHttpClient::url(url::appendQuery(u"/pending-actions", items)), queueQuietOptions());
            if (!answer.isSuccess())
                ApiError::fromFailedResponse(answer).raise();
            const QJsonValue body = answer.data();
            if (!body.isObject() || !body.toObject().value(QLatin1StringView("data")).isObject())
                co_return std::nullopt;
            const QJsonObject data = body.toObject().value(QLatin1StringView("data")).toObject();
            rows.append(queueObjectItems(data));
            const std::optional<qint64> pages = json::wholeNumber(data.value(QLatin1StringView("pagination")).toObject().value(QLatin1StringView("totalPages")));
            if (page >= pages.value_or(1)) {
                complete = true;
                break;
            }
        }
    } catch (...) {
        qCWarning(lcService).noquote() << QStringLiteral("[PENDING_QUEUE] Group read failed (") + nodeKey + QStringLiteral("): ")
                + exceptionText(std::current_exception());
        co_return std::nullopt;
    }

    PendingGroupRows group;
    group.complete = complete;
    QSet<QString> seen;
    for (const QJsonObject& row : std::as_const(rows)) {
        const bool inGroup = nodeKey.isEmpty() ? jsonTextForm(row.value(QLatin1StringView("nodeLabel"))).value_or(QString()).isEmpty()
                                               : jsonTextForm(row.value(QLatin1StringView("node"))) == nodeKey;
        if (!inGroup)
            continue;
        const QString id = queueIdText(row);
        if (!id.isEmpty()) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
        }
        group.rows.append(row);
    }
    co_return group;
}
