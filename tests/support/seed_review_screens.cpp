#include "seed_review_screens.h"

#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject reviewSeedRow(const char* id, const char* type, const char* payload)
{
    return { { "id", QString::fromLatin1(id) }, { "actionType", QString::fromLatin1(type) }, { "status", "PENDING" },
        { "createdAt", QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs) },
        { "payload", QJsonDocument::fromJson(QByteArray(payload).replace('\'', '"')).object() } };
}

} // namespace

QList<QJsonObject> reviewScreensDemoRows()
{
    return {
        reviewSeedRow("rv-ad-spend", "AD_SPEND_CHANGE",
            "{'platform': 'meta', 'adAccountName': 'Harbour Bistro', 'adSetName': 'Weekend brunch', 'adSetId': '238411907', 'currency': 'EUR', "
            "'currentDailyBudget': 40, 'proposedDailyBudget': 52.5, 'reason': 'Brunch bookings from this ad set cost 30% less than the rest.', "
            "'mandateDescription': 'Move budget towards ad sets that book tables for less than 8 euros'}"),
        reviewSeedRow("rv-budget-cross", "BUDGET_SHIFT",
            "{'kind': 'cross-campaign', 'platform': 'google', 'adAccountName': 'Harbour Bistro', 'currency': 'USD', "
            "'crossCampaign': {'from': {'campaignName': 'Winter menu', 'currentDailyBudget': 40, 'proposedDailyBudget': 30}, "
            "'to': {'campaignName': 'Spring terrace', 'currentDailyBudget': 60, 'proposedDailyBudget': 70}}, "
            "'reason': 'Spring terrace converts twice as well since the weather turned.'}"),
        reviewSeedRow("rv-budget-within", "BUDGET_SHIFT",
            "{'kind': 'within-campaign', 'platform': 'meta', 'adAccountName': 'Harbour Bistro', 'currency': 'EUR', "
            "'withinCampaign': {'shifts': [{'adSetName': 'Lunch regulars', 'currentDailyBudget': 25, 'proposedDailyBudget': 15}, "
            "{'adSetId': '771204583', 'currentDailyBudget': 0, 'proposedDailyBudget': 25}]}}"),
        reviewSeedRow("rv-calendar-create", "CALENDAR_CREATE",
            "{'eventData': {'title': 'Supplier tasting with Marea Fish', 'startTime': 'Thu 14 May, 15:00', 'duration': '45 min', "
            "'location': 'Harbour Bistro, back room', 'attendees': ['chef@harbour.example', '', 'marea@fish.example']}, "
            "'reasoning': 'Marea asked twice for a slot this week.', 'reasoningBullets': ['Your Thursday afternoons are free', 'The tasting fits before service'], "
            "'draftMessage': 'Hi Marea, Thursday at 15:00 works for us. See you in the back room.'}"),
        reviewSeedRow("rv-calendar-delete", "CALENDAR_DELETE",
            "{'title': 'Weekly menu review', 'proposedTime': 'Mon 9:00', 'durationLabel': '1 h'}"),
        reviewSeedRow("rv-goal-decisions", "GOAL_DECISIONS_REVIEW",
            "{'goalName': 'Fill the terrace on weekdays', 'wireGroups': ["
            "{'key': 'bookings', 'title': 'Bookings', 'rows': ["
            "{'rowKey': 'b1', 'condition': 'When a weekday table for 4+ is booked', 'severity': 'important', 'actions': ['Send a confirmation'], 'posture': 'acts', 'streams': ['Bookings']},"
            "{'rowKey': 'b2', 'condition': 'When a booking is cancelled the same day', 'severity': 'critical', 'actions': ['Offer the table to the waitlist'], 'posture': 'asks', 'ticked': false},"
            "{'rowKey': 'b3', 'condition': 'When a guest books for the third time', 'actions': ['Add them as a regular'], 'posture': 'mixed'}]},"
            "{'key': 'reviews', 'title': 'Reviews', 'rows': ["
            "{'rowKey': 'r1', 'condition': 'When a review mentions the terrace', 'actions': ['Draft a thank-you'], 'ticked': false},"
            "{'rowKey': 'r2', 'condition': 'When a review is 2 stars or less', 'severity': 'critical', 'existing': true, 'merged': true, 'actions': ['Ask me first']}]}]}"),
        reviewSeedRow("rv-goal-retired", "GOAL_DECISIONS_REVIEW",
            "{'kind': 'delete', 'reason': 'achieved', 'goalName': 'Launch the spring menu', 'decisions': ["
            "{'condition': 'When a spring dish sells out', 'keepsRule': false},"
            "{'condition': 'When a supplier is late', 'keepsRule': true, 'note': 'Also serves Keep the kitchen stocked'}]}"),
        reviewSeedRow("rv-connector-rules", "CONNECTOR_RULES_REVIEW", "{'connectionId': 'conn-ads-1', 'provider': 'google_ads', 'ruleCount': 3}"),
        reviewSeedRow("rv-deep-dive", "DEEP_DIVE_REQUEST",
            "{'title': 'Worth a deeper look?', 'body': '', 'context': 'Three catering requests came in this week from companies near the harbour.'}"),
        reviewSeedRow("rv-memory-conflict", "MEMORY_CONFLICT",
            "{'title': 'Which opening time is right?', 'body': 'One note says you open at 11:00 on Sundays, a newer one says 12:00.', "
            "'options': [{'id': 'newer', 'label': 'The newer one (12:00)'}, {'id': 'older', 'label': 'The earlier one (11:00)'}, "
            "{'id': 'both', 'label': 'Keep both'}]}"),
    };
}

void seedReviewScreens(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    addPendingDetailRows(reviewScreensDemoRows());
    service.route("POST", "/memory/conflicts/:id/answer", [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        const QString answer = request.json().toObject().value("answer").toString();
        if (answer != QLatin1String("newer") && answer != QLatin1String("older") && answer != QLatin1String("both")) {
            reply.sendError(400, "Pick one of the answers.", { { "reason", "bad_answer" } });
            return;
        }
        std::optional<QJsonObject> row = pendingDetailRow(id);
        if (!row || row->value("status").toString() != QLatin1String("PENDING")) {
            reply.sendError(409, "This question was already answered.", { { "reason", row ? "already_closed" : "not_found" } });
            return;
        }
        QJsonObject payload = row->value("payload").toObject();
        payload.insert("answer", answer);
        row->insert("payload", payload);
        row->insert("status", "RESOLVED");
        addPendingDetailRows({ *row });
        reply.sendJson(QJsonObject { { "message", answer == QLatin1String("both") ? "I kept both notes." : "Noted, I kept that one." } });
    });
}
