#include "seed_approval_around.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QHash>
#include <QJsonArray>

namespace {

bool approvalAroundOwns(const QHash<QString, QString>& params)
{
    return params.value(QStringLiteral("id")).startsWith(QLatin1String("pa-around-"));
}

QString approvalAroundAt(const QDateTime& now, qint64 secondsAgo)
{
    return now.addSecs(-secondsAgo).toUTC().toString(Qt::ISODateWithMs);
}

QJsonObject approvalAroundRow(const QString& id, const QString& line, const QJsonObject& payload, const QDateTime& now)
{
    return QJsonObject { { "id", id }, { "actionType", "AROUND_DEMO" }, { "status", "PENDING" }, { "line", line },
                         { "createdAt", approvalAroundAt(now, 1800) }, { "payload", payload } };
}

QJsonObject approvalAroundMessage(const QString& name, const QString& address, const QString& subject, const QString& body, bool own)
{
    QJsonObject message { { "id", QString(name + subject).toLower().remove(' ') }, { "fromName", name }, { "fromAddress", address },
                          { "subject", subject }, { "body", body } };
    if (own)
        message.insert("isFromOperator", true);
    return message;
}

QJsonObject approvalAroundThread(const QJsonArray& messages, int total, bool truncated)
{
    return QJsonObject { { "available", true }, { "messages", messages }, { "totalCount", total }, { "truncated", truncated } };
}

} // namespace

namespace seed_approval_around {

QList<std::pair<QString, QJsonObject>> calls(const QDateTime& now)
{
    return {
        { "dialing", QJsonObject { { "status", "dialing" }, { "dispatchedAt", approvalAroundAt(now, 90) } } },
        { "dialing-stale", QJsonObject { { "status", "dialing" }, { "dispatchedAt", approvalAroundAt(now, 660) } } },
        { "answered", QJsonObject { { "status", "answered" }, { "callOutcome", "caller_hangup" }, { "talkMs", 2500 },
                                    { "transcriptSnippet", "Yes, Thursday at ten works. Please bring the signed lease." } } },
        { "no_answer", QJsonObject { { "status", "no_answer" }, { "callOutcome", "voicemail" } } },
        { "failed", QJsonObject { { "status", "failed" }, { "failureReason", "The number is not in service." } } },
        { "blocked", QJsonObject { { "status", "blocked" }, { "blockedReason", "Calls to this country are turned off." } } },
    };
}

QList<QJsonObject> rows(const QDateTime& now)
{
    QList<QJsonObject> all;
    for (const auto& [status, call] : calls(now))
        all.append(approvalAroundRow(QStringLiteral("pa-around-call-") + status, QStringLiteral("Call the landlord about the viewing"),
                                     QJsonObject { { "call", call } }, now));
    const QJsonObject record { { "who", "Dana Reyes" }, { "kind", "email" } };
    const QJsonObject source { { "threadIds", QJsonArray { "thread-1" } } };
    for (const QString& tail : { "thread", "thread-one", "thread-empty", "thread-gone", "thread-missing", "thread-failing" })
        all.append(approvalAroundRow(QStringLiteral("pa-around-") + tail, QStringLiteral("Reply to Dana about the invoice"),
                                     QJsonObject { { "record", record }, { "sourceRef", source } }, now));
    all.append(approvalAroundRow(QStringLiteral("pa-around-decision-1"), QStringLiteral("Send the renewal quote"),
                                 QJsonObject { { "card", QJsonObject { { "version", 1 }, { "headline", "Send the renewal quote" },
                                                                     { "summary", "Acme's plan renews on the 1st; the quote is ready." },
                                                                     { "fields", QJsonArray {} } } } },
                                 now));
    all.append(approvalAroundRow(QStringLiteral("pa-around-decision-2"), QStringLiteral("Move the follow-up call to Friday"),
                                 QJsonObject { { "card", QJsonObject { { "version", 1 }, { "headline", "Move the follow-up call" },
                                                                     { "summary", "Jordan asked for Friday instead of Thursday." },
                                                                     { "fields", QJsonArray {} } } } },
                                 now));
    return all;
}

QList<DecisionRef> decisionRefs()
{
    QList<DecisionRef> refs;
    DecisionRef quote;
    quote.pendingActionId = QStringLiteral("pa-around-decision-1");
    quote.label = QStringLiteral("Send Acme the renewal quote before their plan renews on the 1st");
    quote.route = QStringLiteral("/pending-action/pa-around-decision-1");
    refs.append(quote);
    DecisionRef call;
    call.pendingActionId = QStringLiteral("pa-around-decision-2");
    call.label = QStringLiteral("Move the follow-up call with Jordan to Friday");
    refs.append(call);
    return refs;
}

} // namespace seed_approval_around

void seedApprovalAround(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.routeWhen("GET", "/pending-actions/:id", approvalAroundOwns, [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        for (const QJsonObject& row : seed_approval_around::rows(QDateTime::currentDateTimeUtc()))
            if (row.value("id").toString() == id) {
                reply.sendData(row);
                return;
            }
        reply.sendError(404, "Not found");
    });
    service.routeWhen("GET", "/pending-actions/:id/source-thread", approvalAroundOwns, [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        if (id == QLatin1String("pa-around-thread")) {
            reply.sendData(approvalAroundThread(
                QJsonArray {
                    approvalAroundMessage("Dana Reyes", "dana@reyes.studio", "Invoice 2291", "Hi, the invoice shows 12 hours but we agreed on 10. Could you check?", false),
                    approvalAroundMessage("Sam", "sam@quenby.example", "Re: Invoice 2291", "Thanks Dana, I'll look into it today.", true),
                    approvalAroundMessage("Dana Reyes", "dana@reyes.studio", "Re: Invoice 2291", "Any news? Our books close on Friday.", false),
                },
                12, true));
        } else if (id == QLatin1String("pa-around-thread-one")) {
            reply.sendData(approvalAroundThread(
                QJsonArray { approvalAroundMessage("Dana Reyes", QString(), "Invoice 2291", "Could you resend the invoice as a PDF?", false) }, 1, false));
        } else if (id == QLatin1String("pa-around-thread-empty")) {
            reply.sendData(approvalAroundThread(QJsonArray {}, 0, false));
        } else if (id == QLatin1String("pa-around-thread-gone")) {
            reply.sendData(QJsonObject { { "available", false }, { "reason", "rows_unavailable" }, { "messages", QJsonArray {} } });
        } else if (id == QLatin1String("pa-around-thread-missing")) {
            reply.sendError(404, "This action is no longer here.");
        } else if (id == QLatin1String("pa-around-thread-failing")) {
            reply.sendError(500, "");
        } else {
            reply.sendData(QJsonObject { { "available", false } });
        }
    });
}
