#include "seed_artifact_actions.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <QJsonObject>

void seedArtifactActions(StandInService& service, LocalHost host)
{
    if (host != LocalHost::Auth)
        return;
    const auto account = [](const char* provider, bool connected) {
        return QJsonObject {{QStringLiteral("provider"), QLatin1String(provider)}, {QStringLiteral("connected"), connected}};
    };
    service.routeData("GET", QStringLiteral("/oauth/connections"),
                      QJsonArray {account("twitter", true), account("linkedinCommunity", true), account("facebook", false)});
    const auto product = [](const char* name, bool connected, const char* status) {
        return QJsonObject {{QStringLiteral("product"), QLatin1String(name)}, {QStringLiteral("connected"), connected},
                            {QStringLiteral("status"), QLatin1String(status)}};
    };
    service.routeData("GET", QStringLiteral("/oauth/product-connections"),
                      QJsonArray {product("meta_instagram", true, "connected"), product("meta_facebook", false, "pending_assets")});
}
