#include "seed_reply_screens.h"

#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "stand_in_service.h"

#include "utils/pending_action_status.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Single quotes stand for double quotes so the rows stay readable.
QJsonObject replySeedJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

QJsonObject replySeedRow(const char* id, const char* type, const char* status, const QDateTime& created, QJsonObject payload,
                         QJsonObject extra = {})
{
    QJsonObject row = extra;
    row.insert(QStringLiteral("id"), QString::fromLatin1(id));
    row.insert(QStringLiteral("actionType"), QString::fromLatin1(type));
    row.insert(QStringLiteral("status"), QString::fromLatin1(status));
    row.insert(QStringLiteral("createdAt"), created.toUTC().toString(Qt::ISODate));
    row.insert(QStringLiteral("payload"), payload);
    return row;
}

QString replySeedIso(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate);
}

} // namespace

QList<QJsonObject> replyScreenRows(const QDateTime& now)
{
    QList<QJsonObject> rows;

    QJsonObject google = replySeedJson(
        "{'provider':'google_business_profile','subjectName':'Harbour Street Bakery','rating':4,'reviewAuthor':'Maya Chen',"
        "'reviewBody':'Lovely sourdough and friendly staff. The queue on Saturday was long though.',"
        "'vendorUrl':'https://reviews.example/harbour-street/r/8812','draftReplyText':'Thank you Maya! We are adding a second till on Saturdays.'}");
    google.insert(QStringLiteral("reviewCreatedAt"), replySeedIso(now.addSecs(-3 * 3600)));
    rows << replySeedRow(kReplySeedReviewApi, "REVIEW_REPLY", "PENDING", now.addSecs(-3 * 3600), google,
                         replySeedJson("{'platformConfig':{'platformName':'Google','supportsApiPosting':true}}"));

    QJsonObject amazon = replySeedJson(
        "{'provider':'amazon_seller_central','subjectName':'Stoneware mug, 350 ml','rating':2,'authorName':'J. Okafor',"
        "'body':'Arrived chipped.','reviewName':'114-2233445-1','draftReplyText':'We are sorry it arrived chipped: a replacement is on its way.'}");
    amazon.insert(QStringLiteral("reviewCreatedAt"), replySeedIso(now.addDays(-9)));
    const QJsonObject byHand = replySeedJson(
        "{'platformConfig':{'platformName':'Seller Hub','platformWebUrl':'https://sellerhub.example/reviews','supportsApiPosting':false}}");
    rows << replySeedRow(kReplySeedReviewByHand, "REVIEW_REPLY", "PENDING", now.addDays(-1), amazon, byHand);

    QJsonObject handed = amazon;
    handed.insert(QStringLiteral("manualSendRequired"), true);
    QJsonObject handedExtra = byHand;
    handedExtra.insert(QStringLiteral("outcome"), replySeedJson("{'result':'handed_off','line':'Ready for you to post'}"));
    rows << replySeedRow(kReplySeedReviewHandedOff, "REVIEW_REPLY", "EXECUTED", now.addDays(-2), handed, handedExtra);

    QJsonObject dm = replySeedJson(
        "{'platform':'instagram','messageMode':'freeform','contactDisplay':'@lena.bakes','criticality':'CRITICAL',"
        "'criticalityReason':'Asks about an allergy before collecting today.','inboundPreview':'Is the rye nut-free?',"
        "'draftText':'Yes, our rye is baked in a nut-free room. See you later!'}");
    dm.insert(QStringLiteral("conversationWindow"),
              QJsonArray {QJsonObject {{"text", "Do you have rye today?"}, {"direction", "INBOUND"}, {"at", replySeedIso(now.addSecs(-2 * 3600))}},
                          QJsonObject {{"text", "We do, until 4pm."}, {"direction", "outbound"}, {"at", replySeedIso(now.addSecs(-100 * 60))}},
                          QJsonObject {{"text", "Is the rye nut-free?"}, {"direction", "INBOUND"}, {"at", replySeedIso(now.addSecs(-20 * 60))}}});
    rows << replySeedRow(kReplySeedDirectMessage, "DM_REPLY", "PENDING", now.addSecs(-20 * 60), dm);

    QJsonObject chatApp = replySeedJson(
        "{'platform':'WhatsApp','messageMode':'template-required','contactDisplay':'+44 7700 900123','inboundPreview':'Is my cake ready?'}");
    chatApp.insert(QStringLiteral("draftText"), QString::fromLatin1(kReplySeedTemplateDraft));
    rows << replySeedRow(kReplySeedTemplate, "DM_REPLY", "PENDING", now.addDays(-2), chatApp);

    const char* comments[][4] = {
        {"rp-comment-1", "Sam Ortiz", "sortiz", "Do you ship the starter kit abroad?"},
        {"rp-comment-2", "", "breadfan_22", "Best croissants in town!"},
        {"rp-comment-3", "Priya N", "88213004", "What time do you open on Sundays?"},
    };
    int minutes = 90;
    for (const auto& comment : comments) {
        QJsonObject payload = replySeedJson(
            "{'platform':'facebook','parentPostId':'post-771','parentPostText':'Our new sourdough starter kit is here: flour, jar and a guide.',"
            "'parentPostUrl':'https://social.example/harbourbakery/posts/771','pageName':'Harbour Street Bakery'}");
        payload.insert(QStringLiteral("commentAuthorName"), QString::fromUtf8(comment[1]));
        payload.insert(QStringLiteral("commentAuthorHandle"), QString::fromUtf8(comment[2]));
        payload.insert(QStringLiteral("commentText"), QString::fromUtf8(comment[3]));
        payload.insert(QStringLiteral("draftText"), QStringLiteral("Thanks for asking! ") + QString::fromUtf8(comment[3]).left(12) + QStringLiteral("… we will check."));
        rows << replySeedRow(comment[0], "COMMENT_REPLY", "PENDING", now.addSecs(-minutes * 60), payload);
        minutes -= 20;
    }

    QJsonObject email = replySeedJson(
        "{'subject':'Catering for 40 on the 14th?','senderDisplayName':'Olivia Hart','senderOrganization':'Northwind Events',"
        "'senderTitle':'Event coordinator','fromAddress':'olivia@northwind.example','snippet':'Could you quote pastries and coffee for 40 people on the 14th?',"
        "'platform':'gmail','reasoningSummary':'A catering request with a date and head count: worth a quick quote.',"
        "'classification':'QUOTE_REQUEST','classificationConfidence':0.92,'threadContextCount':2,"
        "'draftReplyText':'Hi Olivia, happy to help. For 40 people we suggest our mixed pastry platter and coffee urns.',"
        "'mailboxChoice':{'reason':'no_mailbox','candidates':[{'connectionId':'conn-mail-1','provider':'google','address':'orders@harbour.example'}]},"
        "'recipients':{'to':['olivia@northwind.example'],'cc':['events@northwind.example']}}");
    email.insert(QStringLiteral("receivedAt"), replySeedIso(now.addSecs(-5 * 3600)));
    rows << replySeedRow(kReplySeedEmail, "EMAIL_REPLY", "PENDING", now.addSecs(-5 * 3600), email);

    QJsonObject noTo = email;
    noTo.insert(QStringLiteral("subject"), QStringLiteral("Re: invoice copy"));
    noTo.insert(QStringLiteral("recipients"), replySeedJson("{'to':[],'cc':['accounts@northwind.example']}"));
    rows << replySeedRow(kReplySeedEmailBlocked, "EMAIL_REPLY", "PENDING", now.addDays(-1), noTo);

    QJsonObject sent = replySeedJson(
        "{'subject':'Opening hours','fromName':'Tom Reyes','fromAddress':'tom@example.net','snippet':'Are you open on bank holidays?',"
        "'responseText':'Hi Tom, yes: 8am to 2pm on bank holidays.','draftReplyText':'Hi Tom, yes: 8am to 2pm.'}");
    sent.insert(QStringLiteral("respondedAt"), replySeedIso(now.addDays(-3)));
    rows << replySeedRow(kReplySeedEmailSent, "EMAIL_REPLY", "EXECUTED", now.addDays(-3), sent);
    return rows;
}

void seedReplyScreens(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    addPendingDetailRows(replyScreenRows(QDateTime::currentDateTimeUtc()));
    // A reply handed to the operator to post by hand is settled already; marking it posted is accepted and
    // ends the hand-off. Every other approve goes on to the detail rows' route.
    const auto handedOff = [](const QHash<QString, QString>& params) {
        const std::optional<QJsonObject> row = pendingDetailRow(params.value(QStringLiteral("id")));
        return row && awaitsManualPost(*row);
    };
    service.routeWhen("POST", "/pending-actions/:id/approve", handedOff, [](const StandInRequest& request, StandInReply& reply) {
        QJsonObject row = *pendingDetailRow(request.param("id"));
        QJsonObject payload = row.value(QStringLiteral("payload")).toObject();
        payload.insert(QStringLiteral("manualSendRequired"), false);
        row.insert(QStringLiteral("payload"), payload);
        row.insert(QStringLiteral("outcome"), replySeedJson("{'result':'posted','line':'Posted by you'}"));
        addPendingDetailRows({row});
        reply.sendData(QJsonObject {{QStringLiteral("id"), row.value(QStringLiteral("id"))}, {QStringLiteral("status"), QStringLiteral("EXECUTED")}});
    });
    // The conversation a reply row carries on in ("Open the conversation").
    const auto replyRow = [](const QHash<QString, QString>& params) { return params.value(QStringLiteral("id")).startsWith(QLatin1String("rp-")); };
    service.routeWhen("POST", "/pending-actions/:id/thread", replyRow, [](const StandInRequest&, StandInReply& reply) {
        reply.sendData(QJsonObject {{QStringLiteral("conversationId"), QStringLiteral("demo-conversation")}});
    });
}
