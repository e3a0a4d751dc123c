#include "services/chat/link_preview_service.h"

#include "services/http/api_http_client.h"
#include "services/http/api_result.h"
#include "services/http/http_client.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/url_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <stdexcept>

namespace {

QString linkPreviewText(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1StringView(key)).toString();
}

std::optional<QString> linkPreviewOptionalText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<QDateTime> linkPreviewDate(const QJsonObject& object, const char* key)
{
    const QString raw = linkPreviewText(object, key);
    if (raw.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(raw, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(raw, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QString linkPreviewPath(const char* collection, const QString& id)
{
    return QLatin1StringView(collection) + url::pathSegment(id);
}

// GET `path`; the `data` object (when `requireSuccess`, only for `status` "success"), else nothing.
QCoro::Task<std::optional<QJsonObject>> linkPreviewGetData(QString path, bool requireSuccess)
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(path));
    if (!answer.isSuccess() || answer.status >= 400)
        throw std::runtime_error(answer.failureText().toStdString());
    const QJsonObject body = answer.object();
    if (requireSuccess && !ApiEnvelope::isSuccess(body))
        co_return std::nullopt;
    const QJsonValue data = body.value(QLatin1StringView("data"));
    if (!data.isObject())
        co_return std::nullopt;
    co_return data.toObject();
}

// As linkPreviewGetData, with a failure logged and turned into nothing.
QCoro::Task<std::optional<QJsonObject>> linkPreviewQuietGet(QString what, QString path, bool requireSuccess)
{
    std::optional<QJsonObject> data;
    try {
        data = co_await linkPreviewGetData(path, requireSuccess);
    } catch (...) {
        qCWarning(lcChat).noquote() << QStringLiteral("[LinkPreviewService] ") + what + QStringLiteral(" failed: ")
                + exceptionText(std::current_exception());
    }
    co_return data;
}

} // namespace

QCoro::Task<std::optional<LinkedTask>> LinkPreviewService::task(QString id)
{
    const std::optional<QJsonObject> data =
        co_await linkPreviewQuietGet(QStringLiteral("task(%1)").arg(id), linkPreviewPath("/tasks/", id), false);
    if (!data)
        co_return std::nullopt;
    co_return LinkedTask {linkPreviewText(*data, "title"), linkPreviewText(*data, "status"), linkPreviewDate(*data, "dueDate")};
}

QCoro::Task<std::optional<LinkedGoal>> LinkPreviewService::goal(QString id)
{
    if (id.trimmed().isEmpty())
        co_return std::nullopt;
    const std::optional<QJsonObject> data =
        co_await linkPreviewQuietGet(QStringLiteral("goal(%1)").arg(id), linkPreviewPath("/goals/", id), false);
    if (!data)
        co_return std::nullopt;
    co_return LinkedGoal {linkPreviewText(*data, "name"), linkPreviewText(*data, "status"), linkPreviewDate(*data, "horizonEnd")};
}

QCoro::Task<std::optional<LinkedDecision>> LinkPreviewService::decision(QString id)
{
    const std::optional<QJsonObject> data =
        co_await linkPreviewQuietGet(QStringLiteral("decision(%1)").arg(id), linkPreviewPath("/decisions/", id), true);
    if (!data)
        co_return std::nullopt;
    co_return LinkedDecision {linkPreviewText(*data, "description"), linkPreviewText(*data, "status"),
                              data->value(QLatin1StringView("triggerCount")).toInt()};
}

QCoro::Task<std::optional<LinkedNote>> LinkPreviewService::note(QString id)
{
    if (id.trimmed().isEmpty()) {
        qCWarning(lcChat).noquote() << QStringLiteral("[LinkPreviewService] note: empty id");
        co_return std::nullopt;
    }
    const std::optional<QJsonObject> data =
        co_await linkPreviewQuietGet(QStringLiteral("note(%1)").arg(id), linkPreviewPath("/notes/", id), true);
    if (!data)
        co_return std::nullopt;
    QStringList tags;
    for (const QJsonValue& tag : data->value(QLatin1StringView("tags")).toArray())
        tags << tag.toString();
    co_return LinkedNote {linkPreviewText(*data, "title"), linkPreviewText(*data, "content"), tags,
                          linkPreviewDate(*data, "updatedAt").value_or(QDateTime())};
}

QCoro::Task<LinkedReport> LinkPreviewService::report(QString id)
{
    try {
        const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(linkPreviewPath("/reports/", id)));
        if (!answer.isSuccess() || answer.status >= 400)
            throw std::runtime_error(answer.failureText().toStdString());
        QJsonObject body = answer.object();
        if (!body.value(QLatin1StringView("id")).isString()) {
            if (!body.value(QLatin1StringView("data")).isObject())
                throw std::runtime_error("Unexpected /reports/:id response shape");
            body = body.value(QLatin1StringView("data")).toObject();
        }
        co_return LinkedReport {linkPreviewText(body, "title"), linkPreviewOptionalText(body, "anchorSubjectName"),
                                linkPreviewOptionalText(body, "periodLabel"), linkPreviewText(body, "period")};
    } catch (...) {
        qCWarning(lcChat).noquote() << QStringLiteral("[LinkPreviewService] report(%1) failed: ").arg(id)
                + exceptionText(std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<LinkedContact>> LinkPreviewService::contact(QString id)
{
    try {
        const QString trimmed = id.trimmed();
        if (trimmed.isEmpty())
            throw std::invalid_argument("Contact ID cannot be empty");
        const std::optional<QJsonObject> data = co_await linkPreviewGetData(linkPreviewPath("/contacts/", trimmed), false);
        if (!data)
            co_return std::nullopt;
        co_return LinkedContact {linkPreviewText(*data, "name"), linkPreviewText(*data, "organization"),
                                 linkPreviewText(*data, "title"), linkPreviewText(*data, "email"),
                                 linkPreviewText(*data, "phone"), linkPreviewText(*data, "description")};
    } catch (...) {
        qCWarning(lcChat).noquote() << QStringLiteral("[LinkPreviewService] contact(%1) failed: ").arg(id)
                + exceptionText(std::current_exception());
        throw;
    }
}
