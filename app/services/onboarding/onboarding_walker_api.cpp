#include "services/onboarding/onboarding_walker_api.h"

#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace {

QStringList walkerStrings(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& item : value.toArray())
        if (item.isString())
            out.append(item.toString());
    return out;
}

} // namespace

WalkerState WalkerState::fromJson(const QJsonObject& json)
{
    WalkerState state;
    state.beatOrder = walkerStrings(json.value(QLatin1StringView("beatOrder")));
    state.revisitableBeats = walkerStrings(json.value(QLatin1StringView("revisitableBeats")));
    return state;
}

std::optional<QString> WalkerState::previousBeatBefore(const QString& beat) const
{
    const qsizetype at = beatOrder.indexOf(beat);
    if (at < 0)
        return std::nullopt;
    for (qsizetype i = at - 1; i >= 0; --i)
        if (revisitableBeats.contains(beatOrder.at(i)))
            return beatOrder.at(i);
    return std::nullopt;
}

std::optional<QString> routeForBeat(const QString& beat)
{
    if (beat == QLatin1StringView("intro"))
        return QStringLiteral("/onboarding/persona-pick");
    static const QStringList setupBeats { QStringLiteral("research"), QStringLiteral("footprint"),
                                          QStringLiteral("module-picker"), QStringLiteral("connections"),
                                          QStringLiteral("goals"), QStringLiteral("rules"),
                                          QStringLiteral("brand-kit"), QStringLiteral("team-invites") };
    if (setupBeats.contains(beat))
        return QStringLiteral("/onboarding/") + beat;
    return std::nullopt;
}

OnboardingWalkerApi::OnboardingWalkerApi(HttpClient& http)
    : http_(&http)
{
}

QCoro::Task<WalkerState> OnboardingWalkerApi::getState()
{
    const HttpResponse answer = co_await http_->get(ApiHttpClient::url(QStringLiteral("/onboarding/state")));
    HttpFailure::throwIfFailed(answer);
    const QJsonValue body = answer.data();
    if (!body.isObject())
        throw std::runtime_error(QByteArray("Unexpected GET /onboarding/state shape: ").append(answer.body).toStdString());
    QJsonObject state = body.toObject();
    // Keys sit at the top level; an answer wrapped in the usual envelope is read from its data.
    if (!state.contains(QLatin1StringView("beatOrder")) && state.value(QLatin1StringView("data")).isObject())
        state = state.value(QLatin1StringView("data")).toObject();
    co_return WalkerState::fromJson(state);
}

QCoro::Task<> OnboardingWalkerApi::skip(QString reason)
{
    QJsonObject body;
    body.insert(QStringLiteral("reason"), reason);
    const QString path = ApiHttpClient::url(QStringLiteral("/onboarding/complete"));
    const HttpResponse answer = co_await http_->put(path, HttpBody(body));
    HttpFailure::throwIfFailed(answer);
    try {
        co_await AuthService::instance().fetchSessionContext();
    } catch (...) {
        qCInfo(lcService).noquote() << "[OnboardingWalkerApi] Session refresh after skip failed: "
                                 + exceptionText(std::current_exception());
    }
}
