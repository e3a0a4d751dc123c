#include "seed_action_queue.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <memory>

namespace {

bool actionQueueOwns(const QHash<QString, QString>& params)
{
    return params.value(QStringLiteral("id")).startsWith(QLatin1String("aq-"));
}

} // namespace

void seedActionQueue(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.routeWhen("POST", "/pending-actions/:id/approve", actionQueueOwns, [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param(QStringLiteral("id"));
        if (id.startsWith(QLatin1String("aq-501-")))
            return reply.sendError(501, QStringLiteral("Not implemented"));
        if (id.startsWith(QLatin1String("aq-refused-")))
            return reply.sendError(409, QStringLiteral("  Contact has opted out  "));
        if (id.startsWith(QLatin1String("aq-down-")))
            return reply.send(500, QByteArray());
        if (id.startsWith(QLatin1String("aq-drop-")))
            return reply.dropConnection();
        reply.sendData(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("status"), QStringLiteral("APPROVED")}});
    });
}

void seedActionQueueBulk(StandInService& service)
{
    auto spent = std::make_shared<QSet<QString>>();
    service.route("POST", "/pending-actions/bulk-approve", [spent](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        if (body.contains(QLatin1String("bulkToken"))) {
            const QString token = body.value(QLatin1String("bulkToken")).toString();
            if (token == QLatin1String("aq-token-403"))
                return reply.sendError(403, QStringLiteral("Forbidden"));
            if (token == QLatin1String("aq-token-busy"))
                return reply.sendError(409, QStringLiteral("  Another send is running  "));
            if (token == QLatin1String("aq-token-drop"))
                return reply.dropConnection();
            if (spent->contains(token))
                return reply.sendError(410, QStringLiteral("This list has changed"));
            spent->insert(token);
            return reply.sendData(QJsonObject{
                {QStringLiteral("confirm"),
                 QJsonObject{{QStringLiteral("selected"), 3}, {QStringLiteral("dropped"), QJsonArray{QStringLiteral("aq-x")}},
                             {QStringLiteral("remaining"), 0}}}});
        }
        QJsonArray approved;
        const QJsonArray ids = body.value(QLatin1String("pendingActionIds")).toArray();
        for (qsizetype i = 0; i < ids.size(); i += 2)
            approved.append(ids.at(i));
        reply.sendData(QJsonObject{{QStringLiteral("approvedActionIds"), approved}});
    });
}
