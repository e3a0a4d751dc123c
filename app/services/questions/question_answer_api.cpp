#include "services/questions/question_answer_api.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

namespace {

QString questionTrimmedText(const QJsonObject& body, const QString& key)
{
    const QJsonValue value = body.value(key);
    return value.isString() ? value.toString().trimmed() : QString();
}

} // namespace

std::optional<QString> QuestionAnswerApi::pathFor(const QString& actionType, const QString& id)
{
    if (actionType.toUpper() != QLatin1String("MEMORY_CONFLICT"))
        return std::nullopt;
    return QStringLiteral("/memory/conflicts/") + url::pathSegment(id) + QStringLiteral("/answer");
}

QCoro::Task<QuestionAnswerResult> QuestionAnswerApi::answer(QString path, QJsonObject body)
{
    QuestionAnswerResult result;
    result.message = QString::fromUtf16(kDefaultFailure);
    try {
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        const HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body, std::move(options));
        const QJsonObject reply = response.object();
        if (response.isSuccess()) {
            result.succeeded = true;
            const QJsonValue message = reply.value(QStringLiteral("message"));
            result.message = message.isString() ? message.toString() : QStringLiteral("Done");
            result.stale = reply.value(QStringLiteral("stale")).toBool(false);
            result.stillOpen = reply.value(QStringLiteral("status")).toString() == QLatin1String("open");
            co_return result;
        }
        if (!response.hasStatus()) {
            qCWarning(lcHitl) << "question answer failed:" << response.errorText;
            co_return result;
        }
        if (const QString message = questionTrimmedText(reply, QStringLiteral("message")); !message.isEmpty())
            result.message = message;
        const QString reason = reply.value(QStringLiteral("reason")).toString();
        result.gone = reason == QLatin1String("already_closed") || reason == QLatin1String("contact_gone") || reason == QLatin1String("not_found");
        result.cellChanged = reason == QLatin1String("cell_changed");
        result.notAllowed = reason == QLatin1String("not_allowed");
        qCInfo(lcHitl) << "question answer refused:" << response.status << reason;
    } catch (const std::exception& error) {
        qCWarning(lcHitl) << "question answer failed:" << error.what();
    }
    co_return result;
}
