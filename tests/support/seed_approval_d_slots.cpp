#include "seed_approval_d_slots.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject dSlotsParse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QJsonObject dSlotsRow(const QString& id, const QString& type, const QJsonObject& card, QJsonObject payload = {})
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    payload.insert("card", card);
    return QJsonObject { { "id", id }, { "actionType", type }, { "status", "PENDING" },
                         { "createdAt", now.addSecs(-40 * 60).toString(Qt::ISODateWithMs) },
                         { "payload", payload } };
}

bool dSlotsHolds(const QHash<QString, QString>& params)
{
    const QString id = params.value(QStringLiteral("id"));
    return id.startsWith(QLatin1String("pa-four-")) && !fourSlotDemoRow(id).isEmpty();
}

} // namespace

QList<QJsonObject> fourSlotDemoRows()
{
    QList<QJsonObject> rows;
    QJsonObject reply = dSlotsRow(kFourSlotReplyId, "EMAIL_REPLY", dSlotsParse(R"({
        "version": 1, "headline": "Reply to **Dana** about the Saturday table",
        "bodyKind": "limited",
        "sourceItem": {"label": "Their e-mail", "who": "Dana Whitlow", "at": "2026-03-02T15:07:00Z",
                       "excerpt": "Is the table for six still free on Saturday evening?",
                       "threadRef": {"kind": "email-thread", "id": "t-1", "route": "/emails/t-1"}, "count": 3},
        "workings": {"why": "Dana asked twice and the table is still free.",
                     "decisions": [{"id": "d-1", "label": "Answer bookings the same day"}],
                     "voice": [{"id": "pb-1", "label": "Warm and short"}],
                     "read": ["Dana's e-mail", "Saturday's bookings"]},
        "fields": [
            {"key": "to", "kind": "text", "label": "To", "display": "dana@example.com", "value": "dana@example.com", "slot": "envelope", "format": "email"},
            {"key": "subject", "kind": "text", "label": "Subject", "display": "Re: Saturday", "value": "Re: Saturday", "slot": "envelope"},
            {"key": "body", "kind": "longtext", "label": "Reply", "slot": "body", "required": true, "maxLength": 500,
             "value": "Hi Dana, yes, the table for six is still free on Saturday at 7 pm. Shall I hold it for you?",
             "display": "Hi Dana, yes, the table for six is still free on Saturday at 7 pm. Shall I hold it for you?"},
            {"key": "sendAt", "kind": "datetime", "label": "Send at", "display": "Today, 5:00 pm", "value": "2026-03-02T17:00:00Z", "zone": "Europe/London", "why": "Dana reads mail in the evening."},
            {"key": "channel", "kind": "text", "label": "Channel", "display": "E-mail", "value": "email", "readOnly": true}
        ]})"), dSlotsParse(R"({"sendingMailbox": {"address": "hello@bistro.example", "provider": "gmail"},
        "connectionId": "conn-1", "recipients": {"to": ["dana@example.com"], "cc": []}})"));
    reply.insert("expiresAt", QDateTime::currentDateTimeUtc().addSecs(3 * 3600 + 600).toString(Qt::ISODateWithMs));
    rows.append(reply);

    rows.append(dSlotsRow(kFourSlotTicksId, "TASK_BATCH", dSlotsParse(R"({
        "version": 1, "headline": "Tick the follow-ups to send", "bodyKind": "items",
        "envelopeLine": "To 3 customers · from hello@bistro.example",
        "fields": [{"key": "who", "kind": "choice", "label": "Follow-ups", "slot": "body", "multiple": true,
                    "value": ["ana", "ben"],
                    "options": [{"value": "ana", "label": "Ana Ruiz", "hint": "Asked about gift cards"},
                                {"value": "ben", "label": "Ben Okafor"},
                                {"value": "cy", "label": "Cy Laurent", "hint": "Last visit in May"}]}]})")));

    rows.append(dSlotsRow(kFourSlotChangeId, "PRICE_CHANGE", dSlotsParse(R"({
        "version": 1, "headline": "Raise the lunch menu prices", "bodyKind": "change",
        "changes": [{"label": "Soup of the day", "from": "£6.50", "to": "£7.00"},
                    {"label": "Club sandwich", "from": "£9.00", "to": "£9.50"},
                    {"label": "New: kids' plate", "to": "£5.00"}],
        "fields": []})")));

    rows.append(dSlotsRow(kFourSlotLongId, "BROADCAST_POST", dSlotsParse(R"({
        "version": 1, "headline": "Post the spring newsletter", "bodyKind": "long",
        "fields": [{"key": "body", "kind": "longtext", "label": "Newsletter", "slot": "body", "readOnly": true,
                    "value": "Spring is here, and so is our new menu.\n\nFrom Monday we serve wild garlic soup, asparagus with brown butter and the first strawberries of the year.\n\nOur terrace opens on Friday. Book a table by replying to this e-mail or calling us.\n\nSee you soon,\nThe Bistro team"}]})")));

    rows.append(dSlotsRow(kFourSlotBlanksId, "SMS_SEND", dSlotsParse(R"({
        "version": 1, "headline": "Remind Ana of her booking", "bodyKind": "template",
        "blanks": {"text": "Hi {{1}}, a reminder of your table on {{2}}. Reply STOP to opt out. {{7}}",
                   "values": [{"key": "name", "label": "Name", "position": 1, "value": "Ana"},
                              {"key": "day", "label": "Day", "position": 2, "value": "Saturday"}]},
        "fields": [{"key": "name", "kind": "text", "label": "Name", "value": "Ana", "display": "Ana", "required": true},
                   {"key": "day", "kind": "text", "label": "Day", "value": "Saturday", "display": "Saturday"}]})")));

    rows.append(dSlotsRow(kFourSlotMediaId, "BROADCAST_POST", dSlotsParse(R"({
        "version": 1, "headline": "Post the terrace photo", "bodyKind": "media",
        "media": [{"url": "https://media.example/terrace.jpg", "kind": "image", "alt": "The terrace at dusk"}],
        "fields": [{"key": "body", "kind": "longtext", "label": "Caption", "slot": "body",
                    "display": "Our terrace opens on Friday.", "value": "Our terrace opens on Friday."}]})")));

    rows.append(dSlotsRow(kFourSlotTemplateId, "WHATSAPP_TEMPLATE_SEND", dSlotsParse(R"({
        "version": 1, "headline": "Message Ben on WhatsApp", "bodyKind": "words",
        "templatePick": {"proposal": true},
        "fields": [{"key": "body", "kind": "longtext", "label": "Message", "slot": "body",
                    "value": "Hi Ben, your order is ready for pick-up.", "display": "Hi Ben, your order is ready for pick-up."}]})")));

    rows.append(dSlotsRow(kFourSlotNoTemplatesId, "WHATSAPP_TEMPLATE_SEND", dSlotsParse(R"({
        "version": 1, "headline": "Message Cy on WhatsApp", "bodyKind": "words",
        "templatePick": {"proposal": true},
        "fields": [{"key": "body", "kind": "longtext", "label": "Message", "slot": "body",
                    "value": "Hi Cy, we saved your favourite table.", "display": "Hi Cy, we saved your favourite table."}]})")));

    rows.append(dSlotsRow(kFourSlotEmailId, "EMAIL_REPLY", dSlotsParse(R"({
        "version": 1, "headline": "Answer the catering request", "bodyKind": "words",
        "fields": [
            {"key": "to", "kind": "person", "label": "To", "display": "events@northwind.example", "slot": "envelope",
             "multiple": true, "keyedBy": "email", "value": ["events@northwind.example"]},
            {"key": "body", "kind": "longtext", "label": "Reply", "slot": "body", "required": true,
             "value": "Hello, we can cater for 40 guests on the 14th. A menu proposal is attached.",
             "display": "Hello, we can cater for 40 guests on the 14th. A menu proposal is attached."}]})"),
        dSlotsParse(R"({"mailboxChoice": {"reason": "several_mailboxes", "candidates": [
            {"connectionId": "conn-1", "provider": "gmail", "address": "hello@bistro.example", "isDefault": true},
            {"connectionId": "conn-2", "provider": "outlook", "address": "events@bistro.example"}]},
            "recipients": {"to": ["events@northwind.example"], "cc": []}})")));
    return rows;
}

QJsonObject fourSlotDemoRow(const QString& id)
{
    for (const QJsonObject& row : fourSlotDemoRows())
        if (row.value("id").toString() == id)
            return row;
    return {};
}

void seedApprovalDSlots(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.routeWhen("GET", "/pending-actions/:id", dSlotsHolds, [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(fourSlotDemoRow(request.param("id")));
    });
    service.routeWhen("GET", "/pending-actions/:id/templates", dSlotsHolds, [](const StandInRequest& request, StandInReply& reply) {
        if (request.param("id") == QLatin1String(kFourSlotNoTemplatesId)) {
            reply.sendError(404, "No templates for this action.");
            return;
        }
        reply.sendData(dSlotsParse(R"({"templates": [
            {"name": "order_update-ready", "language": "en", "slots": 2,
             "bodyText": "Hi {{1}}, your order {{ 2 }} is ready for pick-up."},
            {"name": "table_reminder", "language": "en", "slots": 1,
             "bodyText": "Hello {{1}}, we look forward to seeing you tonight."},
            {"name": "thank_you", "bodyText": "Thank you for visiting us!"}]})"));
    });
}
