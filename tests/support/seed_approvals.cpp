// Pending actions behind the chat's approval cards: `GET /pending-actions/by-interrupt` answers the row of
// a demo interrupt (ids "demo-approval-...") from its third lookup on, as a server that records the action
// a moment after the interrupt; every other interrupt has none (404). `GET /pending-actions/<id>` serves
// that row. On the assistant host, a turn asking for an approval gets a kind-less interrupt with a card.
#include "local_service_seeds.h"
#include "seed_approvals.h"

#include "stand_in_service.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace {

QJsonObject approvalsDemoRow()
{
    return { { "id", QString::fromLatin1(kApprovalDemoRowId) },
             { "status", "PENDING" },
             { "actionType", "EMAIL_SEND" },
             { "actionLabel", "Send the e-mail" },
             { "conversationId", "demo-conversation" },
             { "createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) },
             { "payload", QJsonObject { { "card", approvalDemoInterruptMetadata(QString()).value("card") } } } };
}

QByteArray approvalsSse(const QJsonObject& chunk) { return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n"; }

void seedApprovalsGeneral(StandInService& service)
{
    service.route("GET", "/pending-actions/:id", [](const StandInRequest& request, StandInReply& reply) {
        if (request.param("id") != QLatin1String(kApprovalDemoRowId)) {
            reply.sendError(404, "Pending action not found");
            return;
        }
        reply.sendData(approvalsDemoRow());
    });
    // Added after the route by id, so that it wins for its own path.
    auto lookups = std::make_shared<QHash<QString, int>>();
    service.route("GET", "/pending-actions/by-interrupt", [lookups](const StandInRequest& request, StandInReply& reply) {
        const QString conversationId = request.queryItem("conversationId");
        const QString interruptId = request.queryItem("interruptId");
        if (conversationId.isEmpty() || interruptId.isEmpty()) {
            reply.sendError(400, "conversationId and interruptId are required");
            return;
        }
        const int attempt = ++(*lookups)[conversationId + QLatin1Char('/') + interruptId];
        if (!interruptId.startsWith(QLatin1String(kApprovalDemoInterruptPrefix)) || attempt < kApprovalDemoFoundOnLookup) {
            reply.sendError(404, "No pending action for this interrupt");
            return;
        }
        reply.sendData(approvalsDemoRow());
    });
}

} // namespace

QJsonObject approvalDemoInterruptMetadata(const QString& interruptId)
{
    const QJsonObject card {
        { "version", 1 },
        { "headline", "E-mail the supplier about the new delivery date" },
        { "summary", "I'll tell **Harbour Supplies** that the order now arrives on Thursday and ask them to confirm." },
        { "action", QJsonObject { { "label", "Send e-mail" } } },
        { "fields", QJsonArray { QJsonObject { { "key", "to" }, { "kind", "text" }, { "label", "To" }, { "value", "orders@harbour-supplies.example" },
                                               { "format", "email" } },
                                 QJsonObject { { "key", "deliverOn" }, { "kind", "date" }, { "label", "Delivery date" }, { "value", "2026-03-05" },
                                               { "zone", "Europe/Oslo" }, { "inferred", true } } } },
        { "choices", QJsonArray { QJsonObject { { "id", "send-tomorrow" }, { "label", "Send tomorrow morning" } } } },
    };
    QJsonObject metadata { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "card", card } };
    if (!interruptId.isEmpty())
        metadata.insert("interruptId", interruptId);
    return metadata;
}

bool writeApprovalDemoTurn(StandInReply& reply, const QJsonObject& body)
{
    const QString command = body.value(QStringLiteral("command")).toString();
    if (!command.contains(QLatin1String("approval"), Qt::CaseInsensitive))
        return false;
    static int turns = 0;
    ++turns;
    QString conversationId = body.value(QStringLiteral("conversationId")).toString();
    if (conversationId.isEmpty())
        conversationId = QStringLiteral("demo-approval-chat-%1").arg(QDateTime::currentMSecsSinceEpoch());
    const QString interruptId = QStringLiteral("%1%2").arg(QLatin1String(kApprovalDemoInterruptPrefix)).arg(turns);
    QByteArray stream;
    stream += approvalsSse({ { "type", "meta" }, { "conversationId", conversationId },
                             { "userMessageId", QStringLiteral("%1-u-approval-%2").arg(conversationId).arg(turns) } });
    stream += approvalsSse({ { "text", "Shall I send the supplier the new delivery date?" }, { "metadata", approvalDemoInterruptMetadata(interruptId) } });
    stream += "data: [DONE]\n\n";
    reply.sendChunked({ StandInChunk { stream, 0 } });
    return true;
}

void seedApprovals(StandInService& service, LocalHost host)
{
    if (host == LocalHost::General)
        seedApprovalsGeneral(service);
}
