#include "seed_panel_run.h"

#include "stand_in_service.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray panelRunEvent(const QJsonObject& event)
{
    return "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\n";
}

} // namespace

void routePanelRunRespond(StandInService& service, PanelRunRespond variant)
{
    service.route("POST", "/conversation/respond", [variant](const StandInRequest& request, StandInReply& reply) {
        QString conversationId = request.json().toObject().value(QStringLiteral("conversationId")).toString();
        if (conversationId.isEmpty())
            conversationId = kPanelRunNewId;
        const QByteArray meta = panelRunEvent(QJsonObject { { "type", "meta" }, { "conversationId", conversationId } });
        const QByteArray thinking = panelRunEvent(QJsonObject { { "type", "thinking" }, { "message", "Reading the document" } });
        switch (variant) {
        case PanelRunRespond::splitMeta: {
            // A stray event, a meta whose id is no text, then the real meta cut in the middle.
            const QByteArray wrongType = panelRunEvent(QJsonObject { { "type", "meta" }, { "conversationId", 42 } });
            const QByteArray head = ": keep-alive\nevent: message\n" + thinking + wrongType;
            const QByteArray body = head + meta + thinking;
            reply.sendChunked(StandInService::splitAt(body, { int(head.size() + meta.size() / 2) }, 5));
            return;
        }
        case PanelRunRespond::doneFirst:
            reply.sendChunked({ { thinking + "data: [DONE]\n\n" + meta, 0 } });
            return;
        case PanelRunRespond::refused:
            reply.sendError(503, "The assistant is busy");
            return;
        case PanelRunRespond::silent:
            reply.startStream();
            return;
        case PanelRunRespond::noMeta:
            // The meta line is never finished: the unfinished last line is not read.
            reply.sendChunked({ { thinking + "data: {\"type\":\"meta\",\"conversationId\":\"x\"}", 0 } });
            return;
        }
    });
}

void seedPanelRun(StandInService& service, LocalHost host)
{
    if (host != LocalHost::Assistant)
        return;
    service.routeWhen(
        "GET", "/conversation/:id/run-status",
        [](const QHash<QString, QString>& params) {
            const QString id = params.value(QStringLiteral("id"));
            return id == kPanelRunGoneId || id == kPanelRunBusyId || id == kPanelRunIdleId || id == kPanelRunBrokenId;
        },
        [](const StandInRequest& request, StandInReply& reply) {
            const QString id = request.param("id");
            if (id == kPanelRunGoneId)
                reply.sendError(404, "Conversation not found");
            else if (id == kPanelRunBrokenId)
                reply.sendError(500, "Run status unavailable");
            else
                reply.sendData(QJsonObject { { "active", id == kPanelRunBusyId } });
        });
}
