#include "seed_decisions.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>

#include <memory>
#include <optional>

namespace {

struct DecisionSeedPlace {
    const char* node;
    const char* label;
    const char* area;
    const char* areaLabel;
};

const DecisionSeedPlace kDecisionSeedPlaces[] = {
    {"messaging.email", "Email inbox", "messaging", "Messages"},
    {"messaging.dm", "Direct messages", "messaging", "Messages"},
    {"reputation.comments", "Comments", "reputation", "Reputation"},
    {"reputation.reviews", "Reviews", "reputation", "Reputation"},
    {"market.competitors", "Competitors", "market", "Market"},
    {"operations.billing", "Billing", "operations", "Operations"},
};

QJsonObject decisionSeedPlace(const DecisionSeedPlace& p)
{
    return {{"node", p.node}, {"label", p.label}, {"area", p.area}, {"areaLabel", p.areaLabel}};
}

QJsonArray decisionSeedSteps(int i)
{
    switch (i % 4) {
    case 0: return {QJsonObject{{"verb", "send"}, {"thing", "email"}}, QJsonObject{{"verb", "notify"}, {"thing", "operator"}, {"input", QJsonObject{{"when", "list"}}}}};
    case 1: return {QJsonObject{{"verb", "create"}, {"thing", "task"}}};
    case 2: return {QJsonObject{{"verb", "ignore"}, {"thing", "item"}}};
    default: return {};
    }
}

QJsonObject decisionSeedRule(int i, const QDateTime& now)
{
    const DecisionSeedPlace& place = kDecisionSeedPlaces[i % 6];
    const QString id = QStringLiteral("rule-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    QJsonArray actions;
    if (i % 5 != 4) {
        actions.append(QJsonObject{{"id", id + "-a1"}, {"prose", QStringLiteral("Handle it the usual way (%1)").arg(i + 1)},
                                   {"sortOrder", 0}, {"pairs", decisionSeedSteps(i)}, {"kind", i % 3 == 0 ? "card" : "quiet"},
                                   {"runsAlone", i % 7 == 0}, {"requiresApproval", i % 7 != 0},
                                   {"updatedAt", now.addDays(-2).toString(Qt::ISODateWithMs)},
                                   {"outcomes", QJsonObject{{"done", i % 9}, {"asking", i % 2}, {"windowDays", 30}}}});
    }
    QJsonObject rule{{"id", id}, {"userId", "u1"},
                     {"condition", QStringLiteral("When a message about order %1 arrives in %2").arg(1000 + i).arg(place.label)},
                     {"action", "Handle it the usual way"}, {"status", i % 11 == 10 ? "PAUSED" : "ACTIVE"},
                     {"relevanceScore", 1 + i % 10}, {"triggerCount", i % 4},
                     {"createdAt", now.addDays(-i).toString(Qt::ISODateWithMs)},
                     {"updatedAt", now.addDays(-i).toString(Qt::ISODateWithMs)},
                     {"actions", actions}, {"origin", "MANUAL"}};
    if (i % 4 != 0)
        rule.insert("lastTriggeredAt", now.addSecs(-3600 * (i + 1)).toString(Qt::ISODateWithMs));
    if (i % 10 == 9) {
        rule.insert("boundTo", QJsonArray{});
    } else if (i % 10 == 8) {
        rule.insert("boundTo", QJsonArray{"stream:feed-" + QString::number(i)});
    } else {
        rule.insert("boundTo", QJsonArray{QStringLiteral("node:") + place.node});
        rule.insert("boundToPlaces", QJsonArray{decisionSeedPlace(place)});
    }
    if (i % 13 == 12)
        rule.insert("filtersOut", true);
    return rule;
}

std::optional<qsizetype> decisionSeedIndex(const QList<QJsonObject>& rules, const QString& id)
{
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (rules.at(i).value("id").toString() == id)
            return i;
    }
    return std::nullopt;
}

QJsonObject decisionSeedFacets(const QList<QJsonObject>& rules, const QString& status)
{
    QMap<QString, int> counts;
    int unplaced = 0;
    for (const QJsonObject& r : rules) {
        if (!status.isEmpty() && r.value("status").toString() != status)
            continue;
        const QJsonArray places = r.value("boundToPlaces").toArray();
        if (places.isEmpty())
            ++unplaced;
        for (const QJsonValue& p : places) {
            counts[p["node"].toString()] += 1;
            counts[p["area"].toString()] += 1;
        }
    }
    QJsonArray facets;
    for (const char* area : {"messaging", "reputation", "market", "operations"}) {
        for (const DecisionSeedPlace& p : kDecisionSeedPlaces) {
            if (QLatin1String(p.area) != QLatin1String(area))
                continue;
            if (!facets.isEmpty() && facets.last()["area"].toString() == QLatin1String(area)) {
            } else {
                facets.append(QJsonObject{{"node", area}, {"label", p.areaLabel}, {"area", area}, {"areaLabel", p.areaLabel}, {"count", counts.value(area)}});
            }
            facets.append(QJsonObject{{"node", p.node}, {"label", p.label}, {"area", area}, {"areaLabel", p.areaLabel}, {"count", counts.value(p.node)}});
        }
    }
    return {{"facets", facets}, {"unplacedCount", unplaced}};
}

} // namespace

namespace seed_decisions {

QList<QJsonObject> rules(const QDateTime& now)
{
    QList<QJsonObject> out;
    for (int i = 0; i < 150; ++i)
        out.append(decisionSeedRule(i, now));
    // The rule whose steps are still being worked out.
    QJsonObject& pending = out[2];
    pending.insert("id", "rule-pending");
    pending.insert("condition", "When a customer asks for a refund by email");
    QJsonArray actions{QJsonObject{{"id", "rule-pending-a1"}, {"prose", "Reply with our refund policy"}, {"sortOrder", 0},
                                   {"pairsPending", true}, {"updatedAt", QJsonValue()}}};
    pending.insert("actions", actions);
    return out;
}

void serve(StandInService& service, const QList<QJsonObject>& initial)
{
    auto rules = std::make_shared<QList<QJsonObject>>(initial);
    // The pending rule's action is dated 20 s before it is first read.
    auto firstRead = std::make_shared<QDateTime>();
    const auto stamped = [rules, firstRead](qsizetype index) {
        QJsonObject rule = rules->at(index);
        if (rule.value("id").toString() == QLatin1String("rule-pending")) {
            if (!firstRead->isValid())
                *firstRead = QDateTime::currentDateTimeUtc();
            QJsonArray actions = rule.value("actions").toArray();
            QJsonObject a = actions.at(0).toObject();
            if (a.value("updatedAt").isNull() || a.value("updatedAt").isUndefined())
                a.insert("updatedAt", firstRead->addSecs(-20).toString(Qt::ISODateWithMs));
            actions[0] = a;
            rule.insert("actions", actions);
        }
        return rule;
    };
    service.route("GET", "/decisions", [rules, stamped](const StandInRequest& request, StandInReply& reply) {
        const int page = qMax(1, request.queryItem("page").toInt());
        const int limit = qBound(1, request.queryItem("limit").isEmpty() ? 20 : request.queryItem("limit").toInt(), 100);
        const QString status = request.queryItem("status");
        QList<qsizetype> matching;
        for (qsizetype i = 0; i < rules->size(); ++i) {
            if (status.isEmpty() || rules->at(i).value("status").toString() == status)
                matching.append(i);
        }
        QJsonArray items;
        for (qsizetype i = qsizetype(page - 1) * limit; i < matching.size() && i < qsizetype(page) * limit; ++i)
            items.append(stamped(matching.at(i)));
        const int total = int(matching.size());
        reply.sendData(QJsonObject{{"items", items},
                                   {"pagination", QJsonObject{{"page", page}, {"limit", limit}, {"total", total},
                                                              {"totalPages", (total + limit - 1) / limit},
                                                              {"hasMore", page * limit < total}}}});
    });
    service.route("GET", "/decisions/:id", [rules, stamped](const StandInRequest& request, StandInReply& reply) {
        const std::optional<qsizetype> index = decisionSeedIndex(*rules, request.param("id"));
        if (!index)
            return reply.sendError(404, "Decision not found");
        reply.sendData(stamped(*index));
    });
    service.route("PUT", "/decisions/:id", [rules, stamped](const StandInRequest& request, StandInReply& reply) {
        const std::optional<qsizetype> index = decisionSeedIndex(*rules, request.param("id"));
        if (!index)
            return reply.sendError(404, "Decision not found");
        QJsonObject rule = (*rules)[*index];
        const QJsonObject body = request.json().toObject();
        for (const char* key : {"condition", "boundTo", "status", "relevanceScore"}) {
            if (body.contains(key))
                rule.insert(key, body.value(key));
        }
        if (body.value("everywhere").toBool())
            rule.insert("boundTo", QJsonArray{});
        if (body.contains("actions")) {
            QJsonArray actions;
            for (const QJsonValue& sent : body.value("actions").toArray()) {
                QJsonObject a = sent.toObject();
                for (const QJsonValue& old : rule.value("actions").toArray()) {
                    if (old["id"] == a.value("id")) {
                        QJsonObject merged = old.toObject();
                        for (auto it = a.begin(); it != a.end(); ++it)
                            merged.insert(it.key(), it.value());
                        a = merged;
                    }
                }
                a.remove("reconfirm");
                actions.append(a);
            }
            rule.insert("actions", actions);
        }
        rule.insert("updatedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        (*rules)[*index] = rule;
        reply.sendData(stamped(*index));
    });
    service.route("DELETE", "/decisions/:id", [rules](const StandInRequest& request, StandInReply& reply) {
        const std::optional<qsizetype> index = decisionSeedIndex(*rules, request.param("id"));
        if (!index)
            return reply.sendError(404, "Decision not found");
        rules->removeAt(*index);
        reply.sendData(QJsonObject{{"deleted", true}});
    });
    service.route("PATCH", "/decisions/:id/actions/:actionId/pairs", [rules](const StandInRequest& request, StandInReply& reply) {
        const std::optional<qsizetype> index = decisionSeedIndex(*rules, request.param("id"));
        if (!index)
            return reply.sendError(404, "Decision not found");
        QJsonObject rule = (*rules)[*index];
        QJsonArray actions = rule.value("actions").toArray();
        const QJsonObject body = request.json().toObject();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QJsonObject a = actions.at(i).toObject();
            if (a.value("id").toString() != request.param("actionId"))
                continue;
            const QJsonObject expect = body.value("expect").toObject();
            if (expect.value("prose") != a.value("prose") || expect.value("pairs") != (a.contains("pairs") ? a.value("pairs") : QJsonValue()))
                return reply.sendError(409, "This action changed elsewhere");
            a.insert("pairs", body.value("pairs"));
            a.insert("pairsSource", "operator");
            a.insert("pairsPending", false);
            actions[i] = a;
            rule.insert("actions", actions);
            (*rules)[*index] = rule;
            return reply.sendData(a);
        }
        reply.sendError(404, "Action not found");
    });
    service.route("GET", "/decisions/:id/executions", [rules](const StandInRequest& request, StandInReply& reply) {
        if (!decisionSeedIndex(*rules, request.param("id")))
            return reply.sendError(404, "Decision not found");
        const int page = qMax(1, request.queryItem("page").toInt());
        const int limit = 50;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QJsonArray items;
        static const char* const outcomes[] = {"done", "asking", "declined", "failed", "working", "already"};
        for (int i = (page - 1) * limit; i < 120 && i < page * limit; ++i) {
            items.append(QJsonObject{{"id", QStringLiteral("run-%1").arg(i + 1)}, {"type", "RUN"},
                                     {"summary", QStringLiteral("Handled message %1").arg(i + 1)}, {"outcome", outcomes[i % 6]},
                                     {"doneBy", i % 2 ? "orlo" : "operator"},
                                     {"createdAt", now.addSecs(-3600 * (i + 1)).toString(Qt::ISODateWithMs)}});
        }
        reply.sendData(QJsonObject{{"items", items}, {"total", 120}});
    });
    // Literal paths after "/decisions/:id": the route added last wins. The one facets route of the stand-in:
    // every entry has node, label, area, areaLabel and count, and the body has unplacedCount, so both the
    // decisions page and the review list's place groups read it.
    service.route("GET", "/decisions/facets", [rules](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(decisionSeedFacets(*rules, request.queryItem("status")));
    });
    service.route("GET", "/decisions/scope-options", [](const StandInRequest&, StandInReply& reply) {
        QJsonArray nodes;
        for (const char* area : {"messaging", "reputation", "market", "operations"})
            nodes.append(QJsonObject{{"path", area}, {"depth", 1}, {"area", area}});
        for (const DecisionSeedPlace& p : kDecisionSeedPlaces)
            nodes.append(QJsonObject{{"path", p.node}, {"parentPath", p.area}, {"depth", 2}, {"area", p.area},
                                     {"areaLabel", p.areaLabel}, {"label", p.label},
                                     {"streams", QJsonArray{QJsonObject{{"id", QStringLiteral("%1-main").arg(p.node)}, {"label", "Main"}}}}});
        reply.sendData(QJsonObject{{"nodes", nodes}, {"current", QJsonObject{{"everywhere", false}}}});
    });
    service.route("POST", "/decisions/commit", [rules](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject row = request.json()["rows"][0].toObject();
        const QString id = QStringLiteral("rule-new-%1").arg(rules->size() + 1);
        QJsonObject rule{{"id", id}, {"condition", row.value("condition")}, {"boundTo", row.value("boundTo")}, {"status", "ACTIVE"}};
        rules->prepend(rule);
        reply.sendJson(QJsonObject{{"status", "success"}, {"approvalNote", QJsonValue()},
                                   {"data", QJsonObject{{"rows", QJsonArray{QJsonObject{{"rowKey", row.value("rowKey")}, {"decisionId", id}}}}}}});
    });
    service.route("POST", "/decisions", [rules](const StandInRequest& request, StandInReply& reply) {
        const QString id = QStringLiteral("rule-new-%1").arg(rules->size() + 1);
        rules->prepend(QJsonObject{{"id", id}, {"condition", request.json()["condition"]}, {"status", "ACTIVE"}});
        reply.sendData(QJsonObject{{"id", id}});
    });
}

} // namespace seed_decisions

void seedDecisions(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    seed_decisions::serve(service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
}
