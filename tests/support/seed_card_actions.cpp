#include "seed_card_actions.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

bool cardActionsOwnId(const QHash<QString, QString>& params)
{
    return params.value(QStringLiteral("id")).startsWith(QString::fromUtf16(seed_card_actions::kIdPrefix));
}

void cardActionsDecision(const StandInRequest& request, StandInReply& reply)
{
    const QString id = request.param(QStringLiteral("id"));
    if (id == QString::fromUtf16(seed_card_actions::kUnsupportedId)) {
        reply.sendError(501, QStringLiteral("Not implemented"));
        return;
    }
    if (id == QString::fromUtf16(seed_card_actions::kRefusedId)) {
        reply.sendJson(QJsonObject { { "status", "error" },
                                     { "operatorMessage", QString::fromUtf16(seed_card_actions::kRefusedSentence) } },
                       409);
        return;
    }
    reply.sendData(QJsonObject { { "id", id } });
}

void cardActionsFeedQuestion(const StandInRequest& request, StandInReply& reply)
{
    const QString feed = request.queryItem(QStringLiteral("feedId"));
    if (feed == QString::fromUtf16(seed_card_actions::kFeedWithQuestion)) {
        reply.sendJson(QJsonObject {
            { "ok", true },
            { "question",
              QJsonObject {
                  { "text", "Where does this feed belong?" },
                  { "choices", QJsonArray { QJsonObject { { "key", "sales" }, { "label", "Sales" } },
                                            QJsonObject { { "key", "" }, { "label", "No key" } },
                                            QJsonObject { { "key", "support" }, { "label", "Support" } } } },
                  { "moreChoices",
                    QJsonArray { QJsonObject { { "key", "press" }, { "label", "Press" }, { "group", "Outreach" } } } },
                  { "somethingElse", QJsonObject { { "label", "Somewhere else" } } },
              } },
        });
        return;
    }
    if (feed == QStringLiteral("card-act-gone")) {
        reply.sendJson(QJsonObject { { "ok", false }, { "message", QString::fromUtf16(seed_card_actions::kGoneFeedSentence) } },
                       404);
        return;
    }
    reply.sendJson(QJsonObject { { "ok", true } });
}

} // namespace

void seedCardActions(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.routeWhen("POST", "/pending-actions/:id/approve", cardActionsOwnId, cardActionsDecision);
    service.routeWhen("POST", "/pending-actions/:id/reject", cardActionsOwnId, cardActionsDecision);
    service.routeWhen("PATCH", "/orlo/input-streams/:id", cardActionsOwnId,
                      [](const StandInRequest& request, StandInReply& reply) {
                          reply.sendData(QJsonObject { { "id", request.param(QStringLiteral("id")) },
                                                       { "status", request.json()["status"] } });
                      });
    service.routeWhen("POST", "/orlo/input-streams/:id/report-broken", cardActionsOwnId,
                      [](const StandInRequest& request, StandInReply& reply) {
                          reply.sendData(QJsonObject { { "id", request.param(QStringLiteral("id")) } });
                      });
    service.route("GET", "/feeds/placement/question", cardActionsFeedQuestion);
    service.route("POST", "/feeds/placement/answer", [](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        if (body.value(QStringLiteral("choice")).toString().isEmpty()) {
            reply.sendJson(QJsonObject { { "ok", false }, { "message", "Pick one of the answers." } }, 422);
            return;
        }
        reply.sendJson(QJsonObject { { "ok", true }, { "message", "Got it, I'll file it there." } });
    });
    service.route("POST", QString::fromUtf16(seed_card_actions::kFollowUpPath),
                  [](const StandInRequest& request, StandInReply& reply) {
                      QJsonArray results;
                      for (const QJsonValue& contact : request.json()["contacts"].toArray()) {
                          const bool ok = !contact.toString().startsWith(QStringLiteral("x"));
                          results.append(ok ? QJsonObject { { "result", "enrolled" } }
                                            : QJsonObject { { "result", "skipped" },
                                                            { "message", "  No e-mail address on file  " } });
                      }
                      reply.sendData(QJsonObject { { "results", results } });
                  });
    service.route("PATCH", QString::fromUtf16(seed_card_actions::kItemPathPrefix) + QStringLiteral(":id"),
                  [](const StandInRequest& request, StandInReply& reply) {
                      if (request.param(QStringLiteral("id")) == QStringLiteral("card-act-locked")) {
                          reply.sendJson(QJsonObject { { "status", "error" },
                                                       { "operatorMessage",
                                                         QString::fromUtf16(seed_card_actions::kLockedSentence) } },
                                         423);
                          return;
                      }
                      reply.sendData(QJsonObject { { "id", request.param(QStringLiteral("id")) } });
                  });
}
