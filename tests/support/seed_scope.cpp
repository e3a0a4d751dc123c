#include "seed_scope.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

namespace {

QJsonObject seedScopeSubject(const char* id, const char* name, const char* category, const char* insideId = nullptr)
{
    QJsonObject subject {{"id", id}, {"name", name}, {"category", category}};
    if (insideId)
        subject.insert("insideId", insideId);
    return subject;
}

QJsonObject seedScopePick(const char* token, const char* label, const char* insideId = nullptr)
{
    QJsonObject pick {{"token", token}, {"label", label}};
    if (insideId)
        pick.insert("insideId", insideId);
    return pick;
}

} // namespace

QJsonArray seed_scope::subjects()
{
    return QJsonArray {
        seedScopeSubject("b1", "Harbour Road", "ORGANIZATION"),
        seedScopeSubject("b2", "Mill Lane", "ORGANIZATION", "b1"),
        seedScopeSubject("s1", "Riverside Market", "PLACE"),
    };
}

QJsonObject seed_scope::pickOptions()
{
    return QJsonObject {
        {"groups", QJsonArray {
            QJsonObject {{"kind", "location"}, {"label", "Branches"}, {"items", QJsonArray {
                seedScopePick("subject:b1", "Harbour Road"),
                seedScopePick("subject:b2", "Mill Lane", "b1"),
                seedScopePick("subject:s1", "Riverside Market"),
            }}},
            QJsonObject {{"kind", "channel"}, {"label", "Channels"}, {"items", QJsonArray {
                seedScopePick("channel:web", "Online shop"),
            }}},
        }},
        {"untagged", QJsonObject {{"count", 2}}},
    };
}

void seedScope(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.route("GET", "/user/operates-subjects", [](const StandInRequest&, StandInReply& reply) {
        reply.sendData(seed_scope::subjects());
    });
    service.route("GET", "/dashboard/scopes", [](const StandInRequest&, StandInReply& reply) {
        reply.sendJson(seed_scope::pickOptions());
    });
}
