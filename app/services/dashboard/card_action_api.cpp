#include "services/dashboard/card_action_api.h"

#include "models/action_ref.h"
#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QRegularExpression& cardOperationPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(POST|PUT|PATCH)\\s+(/[A-Za-z0-9/_\\-.:]+)$"));
    return pattern;
}

bool cardIsBlankText(const QJsonValue& value)
{
    return !value.isString() || value.toString().trimmed().isEmpty();
}

// The body of a failed answer, or none when nothing came back.
QJsonValue cardFailureBody(const HttpResponse& response)
{
    return response.hasStatus() ? response.data() : QJsonValue(QJsonValue::Undefined);
}

// The card reports every outcome in its own toast, so the client's general error notice would say it twice.
HttpRequestOptions cardQuietOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

QString cardPendingActionPath(const QString& id, QLatin1StringView verb)
{
    return QStringLiteral("/pending-actions/") + url::pathSegment(id) + QLatin1Char('/') + verb;
}

QCoro::Task<CardWriteResult> cardPostDecision(QString id, QLatin1StringView verb, QJsonObject body)
{
    if (id.isEmpty()) {
        qCWarning(lcService).noquote() << QStringLiteral("[CardActionApi] No pending action to decide");
        co_return CardWriteResult { false, QString::fromUtf16(CardActionApi::kRefused) };
    }
    const QString path = cardPendingActionPath(id, verb);
    const HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body, cardQuietOptions());
    if (response.isSuccess())
        co_return CardWriteResult { true, QString::fromUtf16(CardActionApi::kDone) };
    qCInfo(lcService).noquote() << QStringLiteral("[CardActionApi] Decision failed: ") + response.failureText();
    co_return CardWriteResult { false, CardActionApi::failureMessage(cardFailureBody(response)) };
}

} // namespace

std::optional<CardActionApi::Operation> CardActionApi::parseOperation(const QString& op)
{
    const QRegularExpressionMatch match = cardOperationPattern().match(op.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString path = match.captured(2);
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return std::nullopt;
    }
    return Operation { match.captured(1).toLatin1(), path };
}

QString CardActionApi::failureMessage(const QJsonValue& body)
{
    const QJsonValue message = body.isObject() ? body.toObject().value(QLatin1String("operatorMessage")) : QJsonValue();
    if (!cardIsBlankText(message))
        return message.toString().trimmed();
    return QString::fromUtf16(kFailed);
}

QString CardActionApi::summary(const QJsonValue& body)
{
    const QJsonValue data = body.isObject() ? body.toObject().value(QLatin1String("data")) : QJsonValue();
    const QJsonValue results = data.isObject() ? data.toObject().value(QLatin1String("results")) : QJsonValue();
    if (!results.isArray() || results.toArray().isEmpty())
        return QString::fromUtf16(kDone);

    int enrolled = 0;
    int others = 0;
    QJsonObject firstOther;
    for (const QJsonValue& element : results.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        const QJsonValue result = object.value(QLatin1String("result"));
        if (result.isString() && result.toString() == QLatin1String("enrolled")) {
            ++enrolled;
        } else {
            if (others == 0)
                firstOther = object;
            ++others;
        }
    }

    QStringList parts;
    if (enrolled > 0) {
        parts << QStringLiteral("Started following up %1. Drafts come back here for your approval when each step is due.")
                     .arg(enrolled);
    }
    if (others > 0) {
        const QJsonValue message = firstOther.value(QLatin1String("message"));
        parts << QStringLiteral("%1 couldn't start").arg(others)
                + (cardIsBlankText(message) ? QStringLiteral(".") : QStringLiteral(": ") + message.toString().trimmed());
    }
    return parts.isEmpty() ? QString::fromUtf16(kDone) : parts.join(QLatin1Char(' '));
}

QCoro::Task<CardWriteResult> CardActionApi::perform(ActionRefTarget target)
{
    const std::optional<Operation> operation = parseOperation(target.op);
    if (!operation) {
        qCWarning(lcService).noquote() << QStringLiteral("[CardActionApi] Refused an operation the client does not send");
        co_return CardWriteResult { false, QString::fromUtf16(kRefused) };
    }
    HttpBody body;
    if (!target.args.isEmpty())
        body = HttpBody(target.args);
    const HttpResponse response =
        co_await ApiHttpClient::http().request(operation->method, ApiHttpClient::url(operation->path), body,
                                                 cardQuietOptions());
    if (response.isSuccess())
        co_return CardWriteResult { true, summary(response.data()) };
    qCInfo(lcService).noquote() << QStringLiteral("[CardActionApi] Write failed: ") + response.failureText();
    co_return CardWriteResult { false, failureMessage(cardFailureBody(response)) };
}

QCoro::Task<CardWriteResult> CardActionApi::approve(QString pendingActionId, std::optional<QString> channel)
{
    QJsonObject body;
    if (channel)
        body.insert(QStringLiteral("chosenChannel"), *channel);
    return cardPostDecision(std::move(pendingActionId), QLatin1StringView("approve"), body);
}

QCoro::Task<CardWriteResult> CardActionApi::reject(QString pendingActionId)
{
    return cardPostDecision(std::move(pendingActionId), QLatin1StringView("reject"), QJsonObject());
}

QCoro::Task<CardDecideAnswer> CardActionApi::decide(QString verb, ActionRefTarget target)
{
    // The awaited results go through locals: an await inside a braced initialiser is miscompiled by
    // some compilers.
    CardDecideAnswer answer;
    if (verb == QLatin1String("approve") || verb == QLatin1String("accept")) {
        answer.handled = true;
        answer.result = co_await approve(target.id, target.channel);
    } else if (verb == QLatin1String("reject") || verb == QLatin1String("decline") || verb == QLatin1String("dismiss")) {
        answer.handled = true;
        answer.result = co_await reject(target.id);
    }
    co_return answer;
}
