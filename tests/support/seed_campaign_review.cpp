#include "seed_campaign_review.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonArray>
#include <QSet>

#include <climits>
#include <functional>

namespace {

struct CampaignSeedEntry {
    QJsonObject campaign;
    bool moving = false;
    bool failNext = false;
};

QHash<QString, CampaignSeedEntry>& campaignSeedStore()
{
    static QHash<QString, CampaignSeedEntry> store;
    return store;
}

CampaignSeedEntry& campaignSeedEntry(const QString& sagaId)
{
    auto& store = campaignSeedStore();
    if (!store.contains(sagaId))
        store.insert(sagaId, CampaignSeedEntry { campaignReviewSeedDemo(sagaId), true, false });
    return store[sagaId];
}

bool campaignSeedReady(const QJsonObject& row)
{
    return row.value("status").toString("PENDING") == QLatin1String("PENDING") && row.value("flags").toArray().isEmpty();
}

// Applies `change` to every row; returns how many it changed.
int campaignSeedEachRow(QJsonObject& campaign, const std::function<bool(QJsonObject&)>& change)
{
    int changed = 0;
    QJsonArray sections = campaign.value("sections").toArray();
    for (qsizetype s = 0; s < sections.size(); ++s) {
        QJsonObject section = sections.at(s).toObject();
        QJsonArray rows = section.value("rows").toArray();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QJsonObject row = rows.at(r).toObject();
            if (change(row)) {
                rows[r] = row;
                ++changed;
            }
        }
        section.insert("rows", rows);
        sections[s] = section;
    }
    campaign.insert("sections", sections);
    return changed;
}

void campaignSeedSetSaga(QJsonObject& campaign, const QString& key, const QJsonValue& value)
{
    QJsonObject saga = campaign.value("saga").toObject();
    saga.insert(key, value);
    campaign.insert("saga", saga);
}

void campaignSeedAdvance(QJsonObject& campaign)
{
    campaignSeedEachRow(campaign, [](QJsonObject& row) {
        if (row.value("status").toString() != QLatin1String("EXECUTING"))
            return false;
        row.insert("status", "COMPLETED");
        row.insert("result", QJsonObject { { "delivered", true } });
        return true;
    });
    int open = 0;
    campaignSeedEachRow(campaign, [&open](QJsonObject& row) {
        const QString status = row.value("status").toString("PENDING");
        if (status == QLatin1String("EXECUTING") || (status == QLatin1String("PENDING") && row.value("flags").toArray().isEmpty()))
            ++open;
        return false;
    });
    const QString status = campaign.value("saga").toObject().value("status").toString();
    if (open == 0 && status != QLatin1String("ABANDONED"))
        campaignSeedSetSaga(campaign, "status", "COMPLETED");
}

QJsonObject campaignSeedEmail(int n, const QJsonArray& flags = {})
{
    QJsonObject row { { "postId", QStringLiteral("email-%1").arg(n) },
                      { "target", QJsonObject { { "name", QStringLiteral("Customer %1").arg(n) }, { "handle", QStringLiteral("customer%1@example.com").arg(n) } } },
                      { "variables", QJsonObject { { "first_name", QStringLiteral("Customer %1").arg(n) }, { "offer_code", QStringLiteral("SPRING%1").arg(n) } } },
                      { "content", QJsonObject { { "text", QStringLiteral("Hi Customer %1, our spring sale starts Monday. Use SPRING%1 at checkout.").arg(n) } } },
                      { "status", "PENDING" } };
    if (!flags.isEmpty())
        row.insert("flags", flags);
    if (n == 1)
        row.insert("media", QJsonArray { QJsonObject { { "type", "document" }, { "name", "spring-catalogue.pdf" } },
                                         QJsonObject { { "type", "video" } } });
    return row;
}

QJsonObject campaignSeedCall(int n)
{
    return { { "postId", QStringLiteral("call-%1").arg(n) },
             { "target", QJsonObject { { "name", QStringLiteral("Member %1").arg(n) }, { "phone", QStringLiteral("+44 20 7946 %1").arg(1000 + n) } } },
             { "variables", QJsonObject { { "first_name", QStringLiteral("Member %1").arg(n) } } },
             { "status", "PENDING" } };
}

void campaignSeedServeReview(const StandInRequest& request, StandInReply& reply)
{
    CampaignSeedEntry& entry = campaignSeedEntry(request.param("id"));
    if (entry.failNext) {
        entry.failNext = false;
        return reply.sendError(500, QStringLiteral("Review unavailable"));
    }
    if (entry.moving)
        campaignSeedAdvance(entry.campaign);
    qint64 total = 0;
    campaignSeedEachRow(entry.campaign, [&total](QJsonObject&) {
        ++total;
        return false;
    });
    QJsonObject data = entry.campaign;
    data.insert("page", QJsonObject { { "offset", 0 }, { "limit", 100 }, { "total", total } });
    reply.sendData(data);
}

void campaignSeedServeRelease(const StandInRequest& request, StandInReply& reply)
{
    CampaignSeedEntry& entry = campaignSeedEntry(request.param("id"));
    const QJsonObject body = request.json().toObject();
    const QString scope = body.value("scope").toString();
    QSet<QString> chosen;
    for (const QJsonValue& id : body.value("postIds").toArray())
        chosen.insert(id.toString());
    int budget = scope == QLatin1String("all-unflagged") ? body.value("canaryCount").toInt(INT_MAX) : INT_MAX;
    const int released = campaignSeedEachRow(entry.campaign, [&](QJsonObject& row) {
        if (!campaignSeedReady(row) || budget <= 0)
            return false;
        if (scope == QLatin1String("selected") && !chosen.contains(row.value("postId").toString()))
            return false;
        --budget;
        row.insert("status", "EXECUTING");
        return true;
    });
    const QJsonObject saga = entry.campaign.value("saga").toObject();
    campaignSeedSetSaga(entry.campaign, "releasedCount", saga.value("releasedCount").toInt() + released);
    campaignSeedSetSaga(entry.campaign, "status", "IN_PROGRESS");
    reply.sendData(QJsonObject { { "released", released } });
}

void campaignSeedServePatch(const StandInRequest& request, StandInReply& reply)
{
    CampaignSeedEntry& entry = campaignSeedEntry(request.param("id"));
    const QString postId = request.param("postId");
    const QJsonObject body = request.json().toObject();
    const int changed = campaignSeedEachRow(entry.campaign, [&](QJsonObject& row) {
        if (row.value("postId").toString() != postId)
            return false;
        if (body.contains("fields"))
            row.insert("variables", body.value("fields"));
        if (body.value("skip").toBool())
            row.insert("status", "EXPIRED");
        return true;
    });
    if (changed == 0)
        return reply.sendError(404, QStringLiteral("Post not found"));
    reply.sendData(QJsonObject { { "postId", postId } });
}

void campaignSeedServeCancel(const StandInRequest& request, StandInReply& reply)
{
    CampaignSeedEntry& entry = campaignSeedEntry(request.param("id"));
    campaignSeedEachRow(entry.campaign, [](QJsonObject& row) {
        if (row.value("status").toString("PENDING") != QLatin1String("PENDING"))
            return false;
        row.insert("status", "EXPIRED");
        return true;
    });
    campaignSeedSetSaga(entry.campaign, "status", "ABANDONED");
    reply.sendData(QJsonObject { { "cancelled", true } });
}

void campaignSeedServeRegenerate(const StandInRequest& request, StandInReply& reply)
{
    CampaignSeedEntry& entry = campaignSeedEntry(request.param("id"));
    const QJsonObject body = request.json().toObject();
    QSet<QString> chosen;
    for (const QJsonValue& id : body.value("postIds").toArray())
        chosen.insert(id.toString());
    const QString guidance = body.value("guidance").toString();
    campaignSeedEachRow(entry.campaign, [&](QJsonObject& row) {
        if (!chosen.contains(row.value("postId").toString()))
            return false;
        row.insert("content", QJsonObject { { "text", QStringLiteral("A fresh draft (%1).").arg(guidance) } });
        row.remove("flags");
        return true;
    });
    reply.sendData(QJsonObject { { "queued", chosen.size() } });
}

} // namespace

QJsonObject campaignReviewSeedDemo(const QString& sagaId)
{
    QJsonArray emails;
    emails.append(campaignSeedEmail(1));
    emails.append(campaignSeedEmail(2, QJsonArray { QJsonObject { { "code", "missing_email" }, { "message", "This customer has no e-mail address on file." } } }));
    emails.append(campaignSeedEmail(3));
    QJsonArray calls;
    for (int n = 1; n <= 24; ++n)
        calls.append(campaignSeedCall(n));
    const QJsonObject emailSection { { "channel", "email" }, { "mode", "dm" },
                                     { "header", QJsonObject { { "script", "Hi {{ first_name }}, our spring sale starts Monday. Use {{offer_code}} at checkout." } } },
                                     { "rows", emails } };
    const QJsonObject callSection {
        { "channel", "voice" }, { "mode", "call" },
        { "header", QJsonObject { { "brief", QJsonObject { { "persona", "Warm and brief, like a neighbour with good news." },
                                                           { "goal", "Invite members to the spring open evening." },
                                                           { "guardrails", QJsonArray { "Never ask for payment details", "Offer to call back later" } } } } } },
        { "rows", calls } };
    return { { "saga", QJsonObject { { "id", sagaId }, { "status", "AWAITING_REVIEW" }, { "reviewRequired", true }, { "totalPosts", 27 },
                                     { "releasedCount", 0 }, { "counts", QJsonObject { { "flagged", 1 } } } } },
             { "sections", QJsonArray { emailSection, callSection } } };
}

void campaignReviewSeedPut(const QString& sagaId, const QJsonObject& campaign, bool moving)
{
    campaignSeedStore().insert(sagaId, CampaignSeedEntry { campaign, moving, false });
}

QJsonObject campaignReviewSeedGet(const QString& sagaId) { return campaignSeedEntry(sagaId).campaign; }

void campaignReviewSeedFailNext(const QString& sagaId) { campaignSeedEntry(sagaId).failNext = true; }

void campaignReviewSeedClear() { campaignSeedStore().clear(); }

void seedCampaignReviewRoutes(StandInService& service)
{
    service.route("GET", "/broadcast/saga/:id/review", &campaignSeedServeReview);
    service.route("POST", "/broadcast/saga/:id/release", &campaignSeedServeRelease);
    service.route("PATCH", "/broadcast/saga/:id/posts/:postId", &campaignSeedServePatch);
    service.route("POST", "/broadcast/saga/:id/cancel", &campaignSeedServeCancel);
    service.route("POST", "/broadcast/saga/:id/regenerate", &campaignSeedServeRegenerate);
}

void seedCampaignReview(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    seedCampaignReviewRoutes(service);
}
