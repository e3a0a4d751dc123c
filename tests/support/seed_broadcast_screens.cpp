#include "seed_broadcast_screens.h"

#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "stand_in_service.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QPainter>

namespace {

QJsonArray broadcastSeedRecipientsOf(const QJsonObject& row)
{
    return row.value("payload").toObject().value("recipients").toArray();
}

QJsonObject broadcastSeedWithRecipients(QJsonObject row, const QJsonArray& recipients)
{
    QJsonObject payload = row.value("payload").toObject();
    payload.insert("recipients", recipients);
    row.insert("payload", payload);
    return row;
}

QJsonObject broadcastSeedRecipient(int n, const QString& channel)
{
    return QJsonObject { { "subjectId", QStringLiteral("s%1").arg(n) },
                         { "name", QStringLiteral("Supporter %1").arg(n) },
                         { "channel", channel },
                         { "message", QStringLiteral("Hi %1, thank you for standing with us this week. Doors open at six.").arg(n) } };
}

QJsonObject broadcastSeedRecipientsRow(const QString& id, int count, const QString& status = QStringLiteral("PENDING"))
{
    QJsonArray recipients;
    for (int n = 1; n <= count; ++n)
        recipients.append(broadcastSeedRecipient(n, n % 5 == 0 ? QStringLiteral("sms") : QStringLiteral("whatsapp")));
    return QJsonObject { { "id", id }, { "actionType", "BROADCAST_POST" }, { "status", status },
                         { "createdAt", "2026-12-17T09:00:00Z" },
                         { "payload", QJsonObject { { "recipients", recipients } } } };
}

QString broadcastSeedKey(const QJsonObject& recipient)
{
    const QJsonValue key = recipient.contains("subjectId") ? recipient.value("subjectId") : recipient.value("id");
    return key.isString() ? key.toString() : QString::number(key.toInteger());
}

void broadcastSeedServeSummary(const StandInRequest& request, StandInReply& reply)
{
    const QJsonObject row = broadcastSeedRow(request.param("id"));
    if (row.isEmpty())
        return reply.sendError(404, QStringLiteral("Pending action not found"));
    QJsonObject mix;
    const QJsonArray recipients = broadcastSeedRecipientsOf(row);
    for (const QJsonValue& entry : recipients) {
        const QString channel = entry.toObject().value("channel").toString();
        mix.insert(channel, mix.value(channel).toInt() + 1);
    }
    reply.sendData(QJsonObject { { "recipientsHash", broadcastSeedHash(row) }, { "channelMix", mix },
                                 { "totalCount", recipients.size() } });
}

void broadcastSeedApproveKeys(const QString& id, const QStringList& keys, bool all)
{
    QJsonObject row = broadcastSeedRow(id);
    QJsonArray recipients = broadcastSeedRecipientsOf(row);
    bool everyone = true;
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        QJsonObject recipient = recipients.at(i).toObject();
        if (all || keys.contains(broadcastSeedKey(recipient)))
            recipient.insert("approved", true);
        everyone = everyone && recipient.value("approved").toBool();
        recipients[i] = recipient;
    }
    row = broadcastSeedWithRecipients(row, recipients);
    if (everyone)
        row.insert("status", "EXECUTED");
    broadcastSeedPutRows({ row });
}

// A small picture for thumbnail names ("thumb-<hue>.png"): a two-colour gradient.
QByteArray broadcastSeedPicture(const QString& name)
{
    const int hue = name.section('-', 1).section('.', 0, 0).toInt() % 360;
    QImage image(200, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 200, 200);
    gradient.setColorAt(0, QColor::fromHsv(hue, 120, 230));
    gradient.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 140));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 60, 250));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(140, 60), 28, 28);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QList<QJsonObject> broadcastSeedDemoRows(const QString& mediaBase)
{
    const auto media = [&](const QString& name) { return mediaBase + QStringLiteral("/broadcast-media/") + name; };
    const QJsonObject manual {
        { "id", "bc-manual" }, { "actionType", "BROADCAST_POST" }, { "status", "PENDING" },
        { "createdAt", "2026-12-17T09:30:00Z" }, { "platform", "instagram" }, { "action", "post" },
        { "leaderName", "Dana Whitfield" }, { "campaignName", "Spring rally" }, { "expiresAt", "2026-12-20T18:00:00Z" },
        { "platformConfig", QJsonObject { { "platformName", "Instagram" }, { "platformWebUrl", "https://www.instagram.com/" },
                                          { "platformAppScheme", "instagram://app" }, { "supportsApiPosting", false } } },
        { "content", QJsonObject {
              { "text", "Thank you to everyone who came out on Saturday. 1,200 neighbours, one message: the library stays open." },
              { "media", QJsonArray {
                    QJsonObject { { "type", "IMAGE" }, { "url", media("rally-crowd.jpg") }, { "thumbnailUrl", media("thumb-20.png") },
                                  { "filename", "rally-crowd.jpg" } },
                    QJsonObject { { "type", "IMAGE" }, { "url", media("stage.jpg") }, { "thumbnailUrl", media("thumb-200.png") },
                                  { "filename", "photos/stage.jpg" } },
                    QJsonObject { { "type", "IMAGE" }, { "filename", "no-address.jpg" } },
                    QJsonObject { { "type", "VIDEO" }, { "url", media("speech.mp4") }, { "thumbnailUrl", media("thumb-120.png") },
                                  { "filename", "speech.mp4" } },
                    QJsonObject { { "type", "VIDEO" }, { "url", media("clip.mp4") }, { "filename", "clip.mp4" } } } },
              { "documents", QJsonArray {
                    QJsonObject { { "url", media("press-release.pdf") }, { "filename", "press-release.pdf" } },
                    QJsonObject { { "url", media("schedule.pdf") } } } } } },
    };
    const QJsonObject api {
        { "id", "bc-api" }, { "actionType", "BROADCAST_POST" }, { "status", "PENDING" },
        { "createdAt", "2026-12-17T09:40:00Z" }, { "platform", "linkedin" }, { "action", "share" },
        { "invokingUserId", "Campaign office" }, { "reason", "no_oauth_credentials" },
        { "platformConfig", QJsonObject { { "platformName", "LinkedIn" }, { "supportsApiPosting", true } } },
        { "content", QJsonObject { { "text", "We are hiring two field organisers for the spring season." } } },
    };
    return { manual, api, broadcastSeedRecipientsRow("rp-21", 21), broadcastSeedRecipientsRow("rp-20", 20),
             broadcastSeedRecipientsRow("rp-settled", 3, "EXECUTED") };
}

QJsonObject broadcastSeedRow(const QString& id) { return pendingDetailRow(id).value_or(QJsonObject()); }

void broadcastSeedPutRows(const QList<QJsonObject>& rows) { addPendingDetailRows(rows); }

QString broadcastSeedHash(const QJsonObject& row)
{
    QByteArray text;
    for (const QJsonValue& entry : broadcastSeedRecipientsOf(row))
        text += broadcastSeedKey(entry.toObject()).toUtf8() + ':' + entry.toObject().value("channel").toString().toUtf8() + ';';
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16));
}

void seedBroadcastScreenRoutes(StandInService& service)
{
    service.route("GET", "/pending-actions/:id/recipients-summary", &broadcastSeedServeSummary);
    service.route("POST", "/pending-actions/:id/approve-recipients", [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        if (broadcastSeedRow(id).isEmpty())
            return reply.sendError(404, QStringLiteral("Pending action not found"));
        QStringList keys;
        for (const QJsonValue& key : request.json().toObject().value("recipientIds").toArray())
            keys.append(key.toString());
        if (keys.isEmpty())
            return reply.sendError(400, QStringLiteral("recipientIds is required"));
        broadcastSeedApproveKeys(id, keys, false);
        reply.sendData(QJsonObject { { "approved", keys.size() } });
    });
    service.route("POST", "/pending-actions/:id/approve-all", [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        const QJsonObject row = broadcastSeedRow(id);
        if (row.isEmpty())
            return reply.sendError(404, QStringLiteral("Pending action not found"));
        const QJsonValue hash = request.json().toObject().value("recipientsHash");
        if (hash.isString() && hash.toString() != broadcastSeedHash(row))
            return reply.sendError(409, QStringLiteral("Recipient list changed"), QJsonObject { { "code", "RECIPIENTS_CHANGED" } });
        broadcastSeedApproveKeys(id, {}, true);
        reply.sendData(QJsonObject { { "approved", broadcastSeedRecipientsOf(row).size() } });
    });
    service.route("GET", "/broadcast-media/:name", [](const StandInRequest& request, StandInReply& reply) {
        const QString name = request.param("name");
        if (name.startsWith(QLatin1String("missing-")))
            return reply.send(404, "not found");
        if (name.startsWith(QLatin1String("thumb-")))
            return reply.send(200, broadcastSeedPicture(name), "image/png");
        reply.send(200, "bytes of " + name.toUtf8(), "application/octet-stream");
    });
}

void seedBroadcastScreens(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    broadcastSeedPutRows(broadcastSeedDemoRows(QStringLiteral("http://127.0.0.1:%1").arg(defaultLocalPort(LocalHost::General))));
    seedBroadcastScreenRoutes(service);
}
