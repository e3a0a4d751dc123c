#include "services/questions/question_answer_api.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QUrl>

namespace {

QString questionTrimmedText(const QJsonObject& body, const QString& key)
{
    const QJsonValue value = body.value(key);
    return value.isString() ? value.toString().trimmed() : QString();
}

QuestionAnswerResult questionRefusal(const QJsonObject& body)
{
    QuestionAnswerResult result;
    const QString message = questionTrimmedText(body, QStringLiteral("message"));
    result.message = message.isEmpty() ? QString::fromUtf16(QuestionAnswerApi::kDefaultFailure) : message;
    const QString reason = body.value(QStringLiteral("reason")).toString();
    result.gone = reason == QLatin1String("already_closed") || reason == QLatin1String("contact_gone") || reason == QLatin1String("not_found");
    result.cellChanged = reason == QLatin1String("cell_changed");
    result.notAllowed = reason == QLatin1String("not_allowed");
    return result;
}

QuestionAnswerResult questionAccepted(const QJsonObject& answer)
{
    QuestionAnswerResult result;
    result.ok = true;
    const QJsonValue message = answer.value(QStringLiteral("message"));
    result.message = message.isString() ? message.toString() : QStringLiteral("Done");
    result.stale = answer.value(QStringLiteral("stale")) == QJsonValue(true);
    result.stillOpen = answer.value(QStringLiteral("status")) == QJsonValue(QStringLiteral("open"));
    return result;
}

} // namespace

std::optional<QString> QuestionAnswerApi::pathFor(const QString& actionType, const QString& id)
{
    if (actionType.toUpper() != QLatin1String("MEMORY_CONFLICT") || id.trimmed().isEmpty())
        return std::nullopt;
    return QStringLiteral("/memory/conflicts/") + url::pathSegment(id) + QStringLiteral("/answer");
}

bool QuestionAnswerApi::isAnswerPath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("//")))
        return false;
    for (const QChar c : path)
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('\\'))
            return false;
    // Dot segments are judged as the server sees them, after one decoding.
    const QString decoded = QUrl::fromPercentEncoding(path.section(QLatin1Char('?'), 0, 0).toUtf8());
    if (decoded.contains(QLatin1Char('\\')) || decoded.startsWith(QLatin1String("//")))
        return false;
    for (const QString& segment : decoded.split(QLatin1Char('/')))
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    return !HttpClient::isAbsoluteAddress(path);
}

QCoro::Task<QuestionAnswerResult> QuestionAnswerApi::answer(QString path, QJsonObject body)
{
    QuestionAnswerResult failed;
    failed.message = QString::fromUtf16(kDefaultFailure);
    if (!isAnswerPath(path)) {
        qCWarning(lcHitl) << "question answer path refused:" << path.left(80);
        co_return failed;
    }
    try {
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        const HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body, std::move(options));
        const QJsonValue data = response.data();
        const QJsonObject reply = data.isObject() ? data.toObject() : QJsonObject();
        if (response.isSuccess()) {
            const QJsonValue status = reply.value(QStringLiteral("status"));
            if (status == QJsonValue(QStringLiteral("success"))) {
                const QJsonValue inner = reply.value(QStringLiteral("data"));
                QJsonObject answer = inner.isObject() ? inner.toObject() : QJsonObject();
                if (!answer.contains(QStringLiteral("message")) && reply.contains(QStringLiteral("message")))
                    answer.insert(QStringLiteral("message"), reply.value(QStringLiteral("message")));
                co_return questionAccepted(answer);
            }
            if (status.isUndefined() || status.isNull() || status == QJsonValue(QStringLiteral("open")))
                co_return questionAccepted(reply);
            qCInfo(lcHitl) << "question answer refused in a" << response.status << "answer:" << status.toVariant().toString();
            co_return questionRefusal(reply);
        }
        if (!response.hasStatus()) {
            qCWarning(lcHitl) << "question answer failed:" << response.errorText;
            co_return failed;
        }
        qCInfo(lcHitl) << "question answer refused:" << response.status << reply.value(QStringLiteral("reason")).toString();
        co_return questionRefusal(reply);
    } catch (const std::exception& error) {
        qCWarning(lcHitl) << "question answer failed:" << error.what();
    }
    co_return failed;
}
