#include "seed_mailbox_routing.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonObject mailboxRoutingSeedNamed()
{
    return QJsonObject {{QStringLiteral("kind"), QStringLiteral("mailbox")},
                        {QStringLiteral("connectionId"), QString::fromLatin1(kMailboxRoutingSeedConnection)},
                        {QStringLiteral("address"), QString::fromLatin1(kMailboxRoutingSeedAddress)},
                        {QStringLiteral("provider"), QStringLiteral("google")}};
}

QJsonObject mailboxRoutingSeedAsk()
{
    const QJsonArray candidates {
        QJsonObject {{QStringLiteral("connectionId"), QString::fromLatin1(kMailboxRoutingSeedConnection)},
                     {QStringLiteral("address"), QString::fromLatin1(kMailboxRoutingSeedAddress)},
                     {QStringLiteral("provider"), QStringLiteral("google")},
                     {QStringLiteral("isDefault"), false}},
        QJsonObject {{QStringLiteral("connectionId"), QString::fromLatin1(kMailboxRoutingSeedOtherConnection)},
                     {QStringLiteral("address"), QString::fromLatin1(kMailboxRoutingSeedOtherAddress)},
                     {QStringLiteral("provider"), QStringLiteral("microsoft")},
                     {QStringLiteral("isDefault"), true}},
    };
    return QJsonObject {{QStringLiteral("kind"), QStringLiteral("ask")},
                        {QStringLiteral("reason"), QStringLiteral("no_mailbox")},
                        {QStringLiteral("candidates"), candidates}};
}

} // namespace

void seedMailboxRouting(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.route("GET", "/pending-actions/:id/sending-mailbox", [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param(QStringLiteral("id"));
        if (id.startsWith(QLatin1String("broken"))) {
            reply.sendError(500, QString::fromLatin1(kMailboxRoutingSeedFailure));
        } else if (id.startsWith(QLatin1String("ask-"))) {
            reply.sendData(mailboxRoutingSeedAsk());
        } else if (id.startsWith(QLatin1String("slow-"))) {
            reply.sendLater(kMailboxRoutingSeedDelayMs, [](StandInReply& later) { later.sendData(mailboxRoutingSeedNamed()); });
        } else {
            reply.sendData(mailboxRoutingSeedNamed());
        }
    });
}
