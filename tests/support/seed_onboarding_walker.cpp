// The onboarding walker's state and its early completion on the general API host. The state keeps the
// walk's beats in order with the ones the user may go back to; completing records the reason.
#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>

#include <memory>

namespace {

struct OnboardingWalkerSeedState {
    QString completedReason;
};

} // namespace

void seedOnboardingWalker(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto state = std::make_shared<OnboardingWalkerSeedState>();
    service.route("GET", "/onboarding/state", [state](const StandInRequest&, StandInReply& reply) {
        reply.sendJson(QJsonObject {
            { "beatOrder", QJsonArray { "intro", "research", "footprint", "module-picker", "connections", "goals", "rules",
                                        "brand-kit", "team-invites" } },
            { "revisitableBeats", QJsonArray { "intro", "footprint", "module-picker", "connections", "goals", "rules",
                                               "brand-kit" } },
            { "currentSubstep", state->completedReason.isEmpty() ? QJsonValue(QJsonObject { { "moduleId", "research" } })
                                                                 : QJsonValue(QJsonValue::Null) },
            { "progress", QJsonObject { { "completed", 1 }, { "total", 9 } } },
            { "personaSet", true },
        });
    });
    service.route("PUT", "/onboarding/complete", [state](const StandInRequest& request, StandInReply& reply) {
        const QString reason = request.json().toObject().value("reason").toString();
        if (reason.isEmpty()) {
            reply.sendError(400, "reason is required");
            return;
        }
        state->completedReason = reason;
        reply.sendData(QJsonObject { { "completed", true }, { "reason", reason } });
    });
}
