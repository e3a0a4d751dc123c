#include "services/dashboard/feed_placement_service.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"

#include <QJsonArray>

namespace {

HttpRequestOptions feedPlacementOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}

QList<FeedPlacementChoice> feedPlacementChoices(const QJsonValue& value)
{
    QList<FeedPlacementChoice> choices;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            continue;
        FeedPlacementChoice choice = FeedPlacementChoice::fromJson(element.toObject());
        if (!choice.key.isEmpty() && !choice.label.isEmpty())
            choices.append(std::move(choice));
    }
    return choices;
}

QString feedPlacementText(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

// A body the result can be read from: any answer below 500 that is an object.
std::optional<FeedPlacementResult> feedPlacementReadAnswer(const HttpResponse& response)
{
    if (!response.isSuccess() && (!response.hasStatus() || response.status >= 500))
        return std::nullopt;
    const QJsonValue body = response.data();
    if (!body.isObject())
        return std::nullopt;
    return FeedPlacementService::read(body);
}

} // namespace

FeedPlacementChoice FeedPlacementChoice::fromJson(const QJsonObject& json)
{
    FeedPlacementChoice choice;
    choice.key = feedPlacementText(json.value(QLatin1String("key")));
    choice.label = feedPlacementText(json.value(QLatin1String("label")));
    const QJsonValue group = json.value(QLatin1String("group"));
    if (group.isString())
        choice.group = group.toString();
    return choice;
}

FeedPlacementResult FeedPlacementService::read(const QJsonValue& body)
{
    FeedPlacementResult result;
    if (!body.isObject())
        return result;
    const QJsonObject object = body.toObject();
    const QJsonValue message = object.value(QLatin1String("message"));
    if (message.isString())
        result.message = message.toString();
    const QJsonValue ok = object.value(QLatin1String("ok"));
    if (!ok.isBool() || !ok.toBool())
        return result;
    result.ok = true;
    const QJsonValue questionValue = object.value(QLatin1String("question"));
    if (!questionValue.isObject())
        return result;
    const QJsonObject json = questionValue.toObject();
    FeedPlacementQuestion question;
    question.text = feedPlacementText(json.value(QLatin1String("text")));
    question.choices = feedPlacementChoices(json.value(QLatin1String("choices")));
    question.moreChoices = feedPlacementChoices(json.value(QLatin1String("moreChoices")));
    const QJsonValue label = json.value(QLatin1String("somethingElse")).toObject().value(QLatin1String("label"));
    if (label.isString())
        question.somethingElseLabel = label.toString();
    result.question = std::move(question);
    return result;
}

QCoro::Task<FeedPlacementResult> FeedPlacementService::question(QString feedId) const
{
    HttpRequestOptions options = feedPlacementOptions();
    options.query = { { QStringLiteral("feedId"), feedId } };
    const HttpResponse response =
        co_await ApiHttpClient::http().get(ApiHttpClient::url(QStringLiteral("/feeds/placement/question")), options);
    if (std::optional<FeedPlacementResult> result = feedPlacementReadAnswer(response))
        co_return *result;
    qCInfo(lcService).noquote() << QStringLiteral("[FeedPlacementService] Question failed: ") + response.failureText();
    co_return FeedPlacementResult { false, std::nullopt, QString::fromUtf16(kLoadFailure) };
}

QCoro::Task<FeedPlacementResult> FeedPlacementService::answer(QString feedId, QString choiceKey) const
{
    const QJsonObject body { { QStringLiteral("feedId"), feedId }, { QStringLiteral("choice"), choiceKey } };
    const HttpResponse response = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(QStringLiteral("/feeds/placement/answer")), body, feedPlacementOptions());
    if (std::optional<FeedPlacementResult> result = feedPlacementReadAnswer(response))
        co_return *result;
    qCInfo(lcService).noquote() << QStringLiteral("[FeedPlacementService] Answer failed: ") + response.failureText();
    co_return FeedPlacementResult { false, std::nullopt, QString::fromUtf16(kSaveFailure) };
}
