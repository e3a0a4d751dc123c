#include "services/decisions/decision_repository.h"

#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLoggingCategory>

#include <cmath>

namespace {

QString decisionRepoPath(const QString& id, const QString& tail = {})
{
    return QStringLiteral("/decisions/") + url::pathSegment(id) + tail;
}

bool decisionRepoSuccess(const QJsonValue& body)
{
    return body.isObject() && body.toObject().value(QLatin1StringView("status")) == QJsonValue(QStringLiteral("success"));
}

QJsonValue decisionRepoData(const QJsonValue& body)
{
    return body.isObject() ? body.toObject().value(QLatin1StringView("data")) : QJsonValue();
}

QString decisionRepoStatusText(const HttpResponse& answer)
{
    return answer.hasStatus() ? QString::number(answer.status) : QStringLiteral("null");
}

void decisionRepoLog(const QString& line) { qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionRepository] ") + line; }

std::optional<Decision> decisionRepoReadDecision(const QJsonValue& data, QString* error)
{
    if (!data.isObject()) {
        *error = QStringLiteral("data is not an object");
        return std::nullopt;
    }
    return Decision::fromJson(data.toObject(), error);
}

OrderedJsonArray decisionRepoTexts(const QStringList& texts) { return OrderedJsonArray::from(texts); }

} // namespace

DecisionRepository::DecisionRepository()
    : http_(&ApiHttpClient::http())
{
}

DecisionRepository::DecisionRepository(HttpClient& http)
    : http_(&http)
{
}

bool DecisionRepository::isUsableId(const QString& id)
{
    return url::isPlainId(id);
}

QCoro::Task<PaginatedResponse<Decision>> DecisionRepository::getDecisions(PaginationParams params, std::optional<QString> status)
{
    HttpClient& http = *http_;
    HttpRequestOptions options;
    const QMap<QString, QString> query = params.toQueryParams();
    options.query.append({QStringLiteral("page"), query.value(QStringLiteral("page"))});
    options.query.append({QStringLiteral("limit"), query.value(QStringLiteral("limit"))});
    if (status)
        options.query.append({QStringLiteral("status"), *status});
    const HttpResponse answer = co_await http.get(ApiHttpClient::url(QStringLiteral("/decisions")), options);
    try {
        HttpFailure::throwIfFailed(answer);
        const QJsonValue body = answer.data();
        // A refusal is a failure the page shows with a retry, never an empty list.
        if (!decisionRepoSuccess(body))
            throw ServiceStateError(QStringLiteral("decisions: the server did not answer success"));
        const QJsonValue data = decisionRepoData(body);
        if (!data.isObject())
            throw ServiceStateError(QStringLiteral("decisions: data is not an object"));
        // One entry of the wrong shape is skipped (and logged) rather than failing every other rule.
        const auto readOne = [](const QJsonValue& item) -> std::optional<std::optional<Decision>> {
            QString error;
            std::optional<Decision> d = item.isObject() ? Decision::fromJson(item.toObject(), &error) : std::nullopt;
            if (!d)
                decisionRepoLog(QStringLiteral("Skipped a decision that could not be read: ")
                                + (error.isEmpty() ? QStringLiteral("not an object") : error));
            return d;
        };
        QString error;
        std::optional<PaginatedResponse<std::optional<Decision>>> raw = PaginatedResponse<std::optional<Decision>>::fromJson(
            PaginatedResponse<Decision>::extractData(data), readOne, &error);
        if (!raw)
            throw ServiceStateError(QStringLiteral("decisions: ") + error);
        PaginatedResponse<Decision> page;
        page.pagination = raw->pagination;
        page.metadata = raw->metadata;
        for (std::optional<Decision>& d : raw->items) {
            if (d)
                page.items.append(std::move(*d));
        }
        co_return page;
    } catch (const std::exception& failure) {
        decisionRepoLog(QStringLiteral("Failed to fetch decisions: ") + QString::fromUtf8(failure.what()));
        throw;
    }
}

QCoro::Task<std::optional<Decision>> DecisionRepository::getDecision(QString id)
{
    const DecisionRead read = co_await readDecision(id);
    co_return read.decision;
}

QCoro::Task<DecisionRead> DecisionRepository::readDecision(QString id)
{
    DecisionRead read;
    if (!isUsableId(id)) {
        decisionRepoLog(QStringLiteral("Failed to fetch decision %1: unusable id").arg(id));
        read.notFound = true;
        co_return read;
    }
    HttpClient& http = *http_;
    const HttpResponse answer = co_await http.get(ApiHttpClient::url(decisionRepoPath(id)));
    if (!answer.isSuccess()) {
        decisionRepoLog(QStringLiteral("Failed to fetch decision %1: %2").arg(id, answer.failureText()));
        read.notFound = answer.status == 404 || answer.status == 410;
        co_return read;
    }
    if (!decisionRepoSuccess(answer.data()))
        co_return read;
    QString error;
    read.decision = decisionRepoReadDecision(decisionRepoData(answer.data()), &error);
    if (!read.decision)
        decisionRepoLog(QStringLiteral("Failed to fetch decision %1: %2").arg(id, error));
    co_return read;
}

QCoro::Task<DecisionExecutionFeed> DecisionRepository::getDecisionExecutionsPage(QString id, int page)
{
    if (!isUsableId(id)) {
        decisionRepoLog(QStringLiteral("executions page failed on %1: unusable id").arg(id));
        co_return DecisionExecutionFeed{.failed = true};
    }
    HttpClient& http = *http_;
    HttpRequestOptions options;
    options.query.append({QStringLiteral("page"), QString::number(page)});
    options.query.append({QStringLiteral("limit"), QStringLiteral("50")});
    const HttpResponse answer = co_await http.get(ApiHttpClient::url(decisionRepoPath(id, QStringLiteral("/executions"))), options);
    if (!answer.isSuccess()) {
        decisionRepoLog(QStringLiteral("executions page failed on %1: %2").arg(id, answer.failureText()));
        co_return DecisionExecutionFeed{.failed = true};
    }
    const QJsonValue data = decisionRepoData(answer.data());
    if (!data.isObject())
        co_return DecisionExecutionFeed{.failed = true};
    const QJsonValue items = data.toObject().value(QLatin1StringView("items"));
    if (!items.isUndefined() && !items.isNull() && !items.isArray()) {
        decisionRepoLog(QStringLiteral("executions page failed on %1: items is not a list").arg(id));
        co_return DecisionExecutionFeed{.failed = true};
    }
    DecisionExecutionFeed feed;
    for (const QJsonValue& e : items.toArray()) {
        if (!e.isObject())
            continue;
        QString error;
        std::optional<DecisionExecution> run = DecisionExecution::fromJson(e.toObject(), &error);
        if (!run) {
            decisionRepoLog(QStringLiteral("skipped an unreadable run of %1: %2").arg(id, error));
            continue;
        }
        feed.items.append(std::move(*run));
    }
    const QJsonValue total = data.toObject().value(QLatin1StringView("total"));
    feed.total = total.isDouble() && std::isfinite(total.toDouble()) ? int(std::trunc(total.toDouble())) : int(feed.items.size());
    co_return feed;
}

QCoro::Task<std::optional<DecisionScopeOptions>> DecisionRepository::getScopeOptions(QString decisionId)
{
    HttpClient& http = *http_;
    HttpRequestOptions options;
    options.query.append({QStringLiteral("decisionId"), decisionId});
    const HttpResponse answer = co_await http.get(ApiHttpClient::url(QStringLiteral("/decisions/scope-options")), options);
    if (!answer.isSuccess()) {
        decisionRepoLog(QStringLiteral("Failed to load scope options: ") + answer.failureText());
        co_return std::nullopt;
    }
    const QJsonValue data = decisionRepoData(answer.data());
    if (!decisionRepoSuccess(answer.data()) || !data.isObject())
        co_return std::nullopt;
    co_return DecisionScopeOptions::fromJson(data.toObject());
}

QCoro::Task<std::optional<Decision>> DecisionRepository::toggleDecisionStatus(QString id, DecisionStatus status)
{
    DecisionUpdate update;
    update.status = status;
    co_return co_await updateDecision(std::move(id), std::move(update));
}

QCoro::Task<std::optional<Decision>> DecisionRepository::updateDecision(QString id, DecisionUpdate update)
{
    if (!isUsableId(id)) {
        decisionRepoLog(QStringLiteral("Failed to update decision %1: unusable id").arg(id));
        co_return std::nullopt;
    }
    OrderedJsonObject body;
    if (update.condition)
        body.insert(QStringLiteral("condition"), *update.condition);
    if (update.boundTo)
        body.insert(QStringLiteral("boundTo"), decisionRepoTexts(*update.boundTo));
    if (update.everywhere)
        body.insert(QStringLiteral("everywhere"), true);
    if (update.status)
        body.insert(QStringLiteral("status"), toWire(*update.status));
    if (update.relevanceScore)
        body.insert(QStringLiteral("relevanceScore"), *update.relevanceScore);
    HttpClient& http = *http_;
    const HttpResponse answer = co_await http.put(ApiHttpClient::url(decisionRepoPath(id)), body);
    if (!answer.isSuccess()) {
        decisionRepoLog(QStringLiteral("Failed to update decision %1: %2").arg(id, answer.failureText()));
        co_return std::nullopt;
    }
    if (!decisionRepoSuccess(answer.data()))
        co_return std::nullopt;
    QString error;
    std::optional<Decision> d = decisionRepoReadDecision(decisionRepoData(answer.data()), &error);
    if (!d)
        decisionRepoLog(QStringLiteral("Failed to update decision %1: %2").arg(id, error));
    co_return d;
}

QCoro::Task<DecisionActionsSave> DecisionRepository::updateDecisionActions(QList<DecisionAction> actions, QString decisionId,
                                                                           std::optional<QString> reconfirmActionId)
{
    DecisionActionsSave result;
    if (!isUsableId(decisionId)) {
        decisionRepoLog(QStringLiteral("Failed to update actions on %1: unusable id").arg(decisionId));
        co_return result;
    }
    OrderedJsonArray list;
    for (const DecisionAction& a : actions) {
        OrderedJsonObject json = a.toJson();
        if (reconfirmActionId && a.id == reconfirmActionId)
            json.insert(QStringLiteral("reconfirm"), true);
        list.append(json);
    }
    OrderedJsonObject body;
    body.insert(QStringLiteral("actions"), list);
    HttpClient& http = *http_;
    const HttpResponse answer = co_await http.put(ApiHttpClient::url(decisionRepoPath(decisionId)), body);
    if (!answer.isSuccess()) {
        const QJsonObject body = answer.object();
        const QJsonValue code = body.value(QLatin1StringView("code"));
        const QString codeText = code.isString() ? code.toString() : QStringLiteral("null");
        result.stale = answer.status == 409 && codeText == QLatin1StringView("stale");
        if (answer.status == 403 && codeText == QLatin1StringView("owner_only") && body.value(QLatin1StringView("message")).isString())
            result.refusal = body.value(QLatin1StringView("message")).toString();
        decisionRepoLog(QStringLiteral("Failed to update actions on %1: %2 %3").arg(decisionId, decisionRepoStatusText(answer), codeText));
        co_return result;
    }
    if (!decisionRepoSuccess(answer.data()))
        co_return result;
    QString error;
    result.decision = decisionRepoReadDecision(decisionRepoData(answer.data()), &error);
    if (!result.decision)
        decisionRepoLog(QStringLiteral("Failed to update actions on %1: %2").arg(decisionId, error));
    co_return result;
}

QCoro::Task<ActionStepsSave> DecisionRepository::updateActionSteps(QString actionId, DecisionAction asRead, QString decisionId,
                                                                   QList<RuleActionStep> steps)
{
    ActionStepsSave result;
    if (!isUsableId(actionId) || !isUsableId(decisionId)) {
        decisionRepoLog(QStringLiteral("Failed to set steps on %1: unusable id").arg(actionId));
        co_return result;
    }
    OrderedJsonArray pairs;
    for (const RuleActionStep& s : steps)
        pairs.append(s.toJson());
    OrderedJsonObject expect;
    expect.insert(QStringLiteral("prose"), asRead.proseAsRead.value_or(asRead.prose));
    expect.insert(QStringLiteral("pairs"), asRead.pairsAsRead ? OrderedJsonValue(*asRead.pairsAsRead) : OrderedJsonValue());
    const QString path = decisionRepoPath(decisionId, QStringLiteral("/actions/") + url::pathSegment(actionId) + QStringLiteral("/pairs"));
    HttpClient& http = *http_;
    OrderedJsonObject body;
    body.insert(QStringLiteral("pairs"), pairs);
    body.insert(QStringLiteral("expect"), expect);
    const HttpResponse answer = co_await http.patch(ApiHttpClient::url(path), body);
    if (!answer.isSuccess()) {
        const QJsonValue message = answer.object().value(QLatin1StringView("message"));
        const QString words = message.isString() ? message.toString() : QString();
        result.conflict = answer.status == 409;
        if (answer.status == 400 && message.isString())
            result.message = words;
        decisionRepoLog(QStringLiteral("Failed to set steps on %1: %2 %3").arg(actionId, decisionRepoStatusText(answer), words));
        co_return result;
    }
    if (!decisionRepoSuccess(answer.data()))
        co_return result;
    const QJsonValue data = decisionRepoData(answer.data());
    QString error = QStringLiteral("data is not an object");
    if (data.isObject())
        result.action = DecisionAction::fromJson(data.toObject(), &error);
    if (!result.action)
        decisionRepoLog(QStringLiteral("Failed to set steps on %1: %2").arg(actionId, error));
    co_return result;
}

QCoro::Task<bool> DecisionRepository::deleteDecision(QString id)
{
    if (!isUsableId(id)) {
        decisionRepoLog(QStringLiteral("Failed to delete decision %1: unusable id").arg(id));
        co_return false;
    }
    HttpClient& http = *http_;
    const HttpResponse answer = co_await http.del(ApiHttpClient::url(decisionRepoPath(id)));
    if (!answer.isSuccess()) {
        decisionRepoLog(QStringLiteral("Failed to delete decision %1: %2").arg(id, answer.failureText()));
        co_return false;
    }
    co_return decisionRepoSuccess(answer.data());
}

QCoro::Task<std::optional<RuleCreated>> DecisionRepository::createRule(RuleDraft draft, std::optional<qint64> nowMicros)
{
    HttpClient& http = *http_;
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const auto note = [](const QJsonObject& body) -> std::optional<QString> {
        const QJsonValue v = body.value(QLatin1StringView("approvalNote"));
        return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    if (draft.starterKey) {
        OrderedJsonObject body;
        body.insert(QStringLiteral("condition"), draft.condition);
        body.insert(QStringLiteral("actions"), decisionRepoTexts(draft.actionProse));
        body.insert(QStringLiteral("boundTo"), decisionRepoTexts(draft.boundTo));
        body.insert(QStringLiteral("starterKey"), *draft.starterKey);
        body.insert(QStringLiteral("origin"), "MANUAL");
        if (draft.requiresApproval)
            body.insert(QStringLiteral("requiresApproval"), *draft.requiresApproval);
        if (draft.filtersOut)
            body.insert(QStringLiteral("filtersOut"), true);
        const HttpResponse answer = co_await http.post(ApiHttpClient::url(QStringLiteral("/decisions")), body, options);
        if (!answer.isSuccess()) {
            decisionRepoLog(QStringLiteral("Failed to create starter rule: ") + answer.failureText());
            co_return std::nullopt;
        }
        const QJsonValue data = decisionRepoData(answer.data());
        const QJsonValue id = data.isObject() ? data.toObject().value(QLatin1StringView("id")) : QJsonValue();
        if (!decisionRepoSuccess(answer.data()) || !id.isString() || id.toString().isEmpty())
            co_return std::nullopt;
        co_return RuleCreated{id.toString(), note(answer.object())};
    }

    const QString rowKey = QStringLiteral("app:")
                           + QString::number(nowMicros.value_or(QDateTime::currentMSecsSinceEpoch() * 1000));
    OrderedJsonArray actions;
    for (const QString& prose : draft.actionProse) {
        OrderedJsonObject a;
        a.insert(QStringLiteral("prose"), prose);
        if (draft.requiresApproval)
            a.insert(QStringLiteral("requiresApproval"), *draft.requiresApproval);
        actions.append(a);
    }
    OrderedJsonObject row;
    row.insert(QStringLiteral("rowKey"), rowKey);
    row.insert(QStringLiteral("ticked"), true);
    row.insert(QStringLiteral("condition"), draft.condition);
    row.insert(QStringLiteral("boundTo"), decisionRepoTexts(draft.boundTo));
    row.insert(QStringLiteral("actions"), actions);
    if (draft.filtersOut)
        row.insert(QStringLiteral("filtersOut"), true);
    OrderedJsonObject body;
    OrderedJsonArray rows;
    rows.append(row);
    body.insert(QStringLiteral("rows"), rows);
    body.insert(QStringLiteral("origin"), "MANUAL");
    body.insert(QStringLiteral("mode"), "api");
    if (draft.requiresApproval == false)
        body.insert(QStringLiteral("operatorGoAhead"), true);
    const HttpResponse answer = co_await http.post(ApiHttpClient::url(QStringLiteral("/decisions/commit")), body, options);
    if (!answer.isSuccess()) {
        decisionRepoLog(QStringLiteral("Failed to create rule: ") + answer.failureText());
        co_return std::nullopt;
    }
    if (!decisionRepoSuccess(answer.data()))
        co_return std::nullopt;
    const QJsonValue data = decisionRepoData(answer.data());
    const QJsonValue answered = data.isObject() ? data.toObject().value(QLatin1StringView("rows")) : QJsonValue();
    for (const QJsonValue& e : answered.toArray()) {
        if (!e.isObject())
            continue;
        const QJsonObject o = e.toObject();
        const QJsonValue id = o.value(QLatin1StringView("decisionId"));
        if (o.value(QLatin1StringView("rowKey")) == QJsonValue(rowKey) && id.isString() && !id.toString().isEmpty())
            co_return RuleCreated{id.toString(), note(answer.object())};
    }
    co_return std::nullopt;
}
