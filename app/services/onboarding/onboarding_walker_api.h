// The onboarding walker's REST client: the walker state and leaving onboarding early.
//
//     OnboardingWalkerApi api(ApiHttpClient::http());
//     const WalkerState state = co_await api.getState();
//     const auto back = routeForBeat(state.previousBeatBefore(QStringLiteral("brand-kit")).value_or(""));
//
// `services/onboarding/onboarding_walker_api.h`: `WalkerState{beatOrder, revisitableBeats}` (`fromJson`,
// `previousBeatBefore`), `routeForBeat(beat)`, `OnboardingWalkerApi(http)` with `getState()` (GET
// "/onboarding/state") and `skip(reason)` (PUT "/onboarding/complete", then a session read whose failure is only
// logged). Local service: `seed_onboarding_walker.cpp`.
//
// Tests: `tests/shell_scaffold/`; shots `app_scaffold_{wide,narrow,narrow_selection}_*`,
// `onboarding_chrome_{wide,narrow}_*`, `onboarding_skip_menu_*`.
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class HttpClient;

struct WalkerState {
    QStringList beatOrder;         // the beats in walking order
    QStringList revisitableBeats;  // the beats the user may go back to

    // The answer's top-level keys (strings only in the lists; other items dropped).
    static WalkerState fromJson(const QJsonObject& json);
    // The nearest beat before `beat` in the order that may be revisited; none when there is none or
    // `beat` is not in the order.
    std::optional<QString> previousBeatBefore(const QString& beat) const;
};

// The page of a walker beat: "intro" is the persona pick, the setup beats are "/onboarding/<beat>".
std::optional<QString> routeForBeat(const QString& beat);

class OnboardingWalkerApi {
public:
    explicit OnboardingWalkerApi(HttpClient& http);

    // GET "/onboarding/state". Failures propagate; an answer that is not an object fails too.
    QCoro::Task<WalkerState> getState();
    // PUT "/onboarding/complete" with {"reason": reason} (a failure propagates), then reads the session
    // again (a failure there is only logged).
    QCoro::Task<> skip(QString reason);

private:
    HttpClient* http_;
};
