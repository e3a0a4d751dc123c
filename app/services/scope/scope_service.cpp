#include "services/scope/scope_service.h"

#include "models/json_text_form.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "services/team_access_service.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonValue>

#include <exception>

namespace {

const QString kScopeSubjectsPath = QStringLiteral("/user/operates-subjects");
const QString kScopeKindsPath = QStringLiteral("/user/operates-subjects/kinds");

void scopeLogFailure(const QString& operation, const std::exception_ptr& error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    qCDebug(lcService).noquote() << QStringLiteral("[ScopeService] ") + operation + QStringLiteral(" failed: ") + text;
}

// The "data" member of the answer's envelope (undefined when the body is no object).
QJsonValue scopeAnswerData(const HttpResponse& answer)
{
    const QJsonValue body = answer.data();
    return body.isObject() ? body.toObject().value(QLatin1StringView("data")) : QJsonValue();
}

QString scopeSubjectPath(const QString& subjectId)
{
    return ApiHttpClient::url(kScopeSubjectsPath + QLatin1Char('/') + url::pathSegment(subjectId));
}

QList<QJsonObject> scopeObjectsOf(const QJsonValue& value)
{
    QList<QJsonObject> objects;
    if (!value.isArray())
        return objects;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

Subject scopeReadSubject(const QJsonObject& object)
{
    QString error;
    std::optional<Subject> subject = Subject::fromJson(object, &error);
    if (!subject)
        throw ServiceStateError(QStringLiteral("unreadable subject: ") + error);
    return std::move(*subject);
}

// The subject of a write's answer, or the operation's "malformed response" error.
Subject scopeSubjectOf(const HttpResponse& answer, const char* operation)
{
    HttpFailure::throwIfFailed(answer);
    const QJsonValue data = scopeAnswerData(answer);
    if (!data.isObject())
        throw ServiceStateError(QStringLiteral("ScopeService.") + QLatin1StringView(operation)
                                + QStringLiteral(": malformed response"));
    return scopeReadSubject(data.toObject());
}

// The pick options and the operated subjects are read in the background: a failure is logged and the
// caller keeps what it shows, so the global error toast stays silent.
HttpRequestOptions scopeBackgroundRead()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

} // namespace

CanonicalConstituency CanonicalConstituency::fromJson(const QJsonObject& object)
{
    CanonicalConstituency entry;
    entry.id = jsonTextForm(object.value(QLatin1StringView("id"))).value_or(QString());
    entry.name = jsonTextForm(object.value(QLatin1StringView("name"))).value_or(QString());
    entry.state = jsonTextForm(object.value(QLatin1StringView("state"))).value_or(QString());
    entry.level = jsonTextForm(object.value(QLatin1StringView("level"))).value_or(QString());
    entry.district = jsonTextForm(object.value(QLatin1StringView("district")));
    return entry;
}

ScopeService::ScopeService()
    : http_(&ApiHttpClient::http())
{
}

ScopeService::ScopeService(HttpClient& http)
    : http_(&http)
{
}

QCoro::Task<std::optional<DashboardPickOptions>> ScopeService::fetchPickOptions()
{
    HttpClient& http = *http_;
    std::optional<DashboardPickOptions> options;
    std::exception_ptr failure;
    try {
        const HttpResponse answer = co_await http.get(ApiHttpClient::url(QStringLiteral("/dashboard/scopes")), scopeBackgroundRead());
        HttpFailure::throwIfFailed(answer);
        const QJsonValue body = answer.data();
        options = body.isObject() ? DashboardPickOptions::fromJson(body.toObject()) : DashboardPickOptions();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A team that refuses access or is suspended simply has no picks.
        if (isTeamAccessRefusal(failure))
            options = DashboardPickOptions();
        else
            scopeLogFailure(QStringLiteral("fetchPickOptions"), failure);
    }
    co_return options;
}

QCoro::Task<QList<Subject>> ScopeService::fetchOperatesSubjects()
{
    HttpClient& http = *http_;
    QList<Subject> subjects;
    try {
        const HttpResponse answer = co_await http.get(ApiHttpClient::url(kScopeSubjectsPath), scopeBackgroundRead());
        HttpFailure::throwIfFailed(answer);
        for (const QJsonObject& object : scopeObjectsOf(scopeAnswerData(answer)))
            subjects.append(scopeReadSubject(object));
    } catch (...) {
        scopeLogFailure(QStringLiteral("fetchOperatesSubjects"), std::current_exception());
    }
    co_return subjects;
}

QCoro::Task<Subject> ScopeService::addOperates(NewSubject subject)
{
    HttpClient& http = *http_;
    OrderedJsonObject body;
    body.insertIf(QStringLiteral("canonicalId"), subject.canonicalId);
    body.insertIf(QStringLiteral("name"), subject.name);
    body.insertIf(QStringLiteral("category"), subject.category);
    body.insertIf(QStringLiteral("unitKind"), subject.unitKind);
    body.insertIf(QStringLiteral("startedOn"), subject.startedOn);
    body.insertIf(QStringLiteral("insideId"), subject.insideId);
    const HttpResponse answer = co_await http.post(ApiHttpClient::url(kScopeSubjectsPath), body);
    Subject created = scopeSubjectOf(answer, "addOperates");
    co_return created;
}

QCoro::Task<Subject> ScopeService::renameOperates(QString subjectId, QString name)
{
    HttpClient& http = *http_;
    OrderedJsonObject body;
    body.insert(QStringLiteral("name"), name);
    const HttpResponse answer = co_await http.patch(scopeSubjectPath(subjectId), body);
    Subject changed = scopeSubjectOf(answer, "renameOperates");
    co_return changed;
}

QCoro::Task<> ScopeService::setInside(QString subjectId, std::optional<QString> insideId)
{
    HttpClient& http = *http_;
    OrderedJsonObject body;
    body.insert(QStringLiteral("insideId"), insideId ? OrderedJsonValue(*insideId) : OrderedJsonValue());
    const HttpResponse answer = co_await http.patch(scopeSubjectPath(subjectId), body);
    HttpFailure::throwIfFailed(answer);
}

QCoro::Task<Subject> ScopeService::setDates(QString subjectId, bool clearCompleted, std::optional<QString> completedOn)
{
    HttpClient& http = *http_;
    OrderedJsonObject body;
    if (clearCompleted)
        body.insert(QStringLiteral("completedOn"), OrderedJsonValue());
    else if (completedOn)
        body.insert(QStringLiteral("completedOn"), *completedOn);
    const HttpResponse answer = co_await http.patch(scopeSubjectPath(subjectId), body);
    Subject changed = scopeSubjectOf(answer, "setDates");
    co_return changed;
}

QCoro::Task<> ScopeService::removeOperates(QString subjectId)
{
    HttpClient& http = *http_;
    const HttpResponse answer = co_await http.del(scopeSubjectPath(subjectId));
    HttpFailure::throwIfFailed(answer);
}

QCoro::Task<QStringList> ScopeService::listKinds()
{
    HttpClient& http = *http_;
    QStringList kinds;
    try {
        const HttpResponse answer = co_await http.get(ApiHttpClient::url(kScopeKindsPath));
        HttpFailure::throwIfFailed(answer);
        const QJsonValue data = scopeAnswerData(answer);
        const QJsonValue list = data.isObject() ? data.toObject().value(QLatin1StringView("kinds")) : QJsonValue();
        for (const QJsonObject& entry : scopeObjectsOf(list)) {
            const QJsonValue kind = entry.value(QLatin1StringView("kind"));
            if (kind.isString() && !kind.toString().isEmpty())
                kinds.append(kind.toString());
        }
    } catch (...) {
        scopeLogFailure(QStringLiteral("listKinds"), std::current_exception());
    }
    co_return kinds;
}

QCoro::Task<std::optional<KindResolution>> ScopeService::resolveKind(QString phrase)
{
    HttpClient& http = *http_;
    std::optional<KindResolution> resolution;
    try {
        HttpRequestOptions options;
        options.query.append({QStringLiteral("phrase"), phrase});
        const HttpResponse answer = co_await http.get(ApiHttpClient::url(kScopeKindsPath), options);
        HttpFailure::throwIfFailed(answer);
        const QJsonValue data = scopeAnswerData(answer);
        const QJsonValue resolved = data.isObject() ? data.toObject().value(QLatin1StringView("resolved")) : QJsonValue();
        if (resolved.isObject()) {
            const QJsonObject entry = resolved.toObject();
            const QString kind = jsonTextForm(entry.value(QLatin1StringView("kind"))).value_or(QString());
            if (!kind.isEmpty()) {
                const QJsonValue plural = entry.value(QLatin1StringView("plural"));
                resolution = KindResolution {
                    entry.value(QLatin1StringView("isNew")) == QJsonValue(true),
                    kind,
                    plural.isString() && !plural.toString().isEmpty() ? plural.toString() : kind,
                };
            }
        }
    } catch (...) {
        scopeLogFailure(QStringLiteral("resolveKind"), std::current_exception());
    }
    co_return resolution;
}

QCoro::Task<> ScopeService::renameKind(QString from, QString to, std::optional<QString> plural)
{
    HttpClient& http = *http_;
    OrderedJsonObject body;
    body.insert(QStringLiteral("from"), from);
    body.insert(QStringLiteral("to"), to);
    if (plural && !plural->isEmpty())
        body.insert(QStringLiteral("plural"), *plural);
    const HttpResponse answer = co_await http.patch(ApiHttpClient::url(kScopeKindsPath), body);
    HttpFailure::throwIfFailed(answer);
}

QCoro::Task<QList<CanonicalConstituency>> ScopeService::searchConstituencies(QString country, std::optional<QString> level,
                                                                             std::optional<QString> q,
                                                                             std::optional<QString> state)
{
    HttpClient& http = *http_;
    QList<CanonicalConstituency> entries;
    try {
        HttpRequestOptions options;
        options.query.append({QStringLiteral("country"), country});
        if (state)
            options.query.append({QStringLiteral("state"), *state});
        if (level)
            options.query.append({QStringLiteral("level"), *level});
        if (q)
            options.query.append({QStringLiteral("q"), *q});
        options.query.append({QStringLiteral("limit"), QStringLiteral("50")});
        const HttpResponse answer = co_await http.get(ApiHttpClient::url(QStringLiteral("/catalog/constituencies")), options);
        HttpFailure::throwIfFailed(answer);
        for (const QJsonObject& entry : scopeObjectsOf(scopeAnswerData(answer)))
            entries.append(CanonicalConstituency::fromJson(entry));
    } catch (...) {
        scopeLogFailure(QStringLiteral("searchConstituencies"), std::current_exception());
    }
    co_return entries;
}
