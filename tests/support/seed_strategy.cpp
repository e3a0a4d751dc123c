#include "seed_strategy.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

QJsonObject strategySeedDocument(const QString& id, const QString& fileName, const QString& mimeType, const QString& summary,
                                 int hoursAgo, bool withUrl = true)
{
    QJsonObject document { { "id", id }, { "fileName", fileName }, { "mimeType", mimeType }, { "summary", summary },
                           { "createdAt", QDateTime::currentDateTimeUtc().addSecs(-3600LL * hoursAgo).toString(Qt::ISODateWithMs) } };
    document.insert("url", withUrl ? QStringLiteral("https://files.example/library/") + fileName : QString());
    return document;
}

QByteArray strategySeedSse(const QJsonObject& chunk)
{
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

} // namespace

QJsonArray strategySeedDocuments(const QString& formats)
{
    if (formats.split(u',').contains(QStringLiteral("audio"))) {
        return { strategySeedDocument("doc-bed-1", "Morning bed.mp3", "audio/mpeg", "Soft piano, 30 seconds", 5),
                 strategySeedDocument("doc-bed-2", "jingle", "audio/mpeg", "Shop jingle", 80),
                 strategySeedDocument("doc-bed-3", "Voice note.M4A", "", "", 0) };
    }
    QJsonObject linked = strategySeedDocument("doc-linked", "Shared budget.xlsx",
                                              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "From the drive", 2);
    linked.insert("linked", QJsonObject { { "provider", "google_drive" } });
    return { strategySeedDocument("doc-md-1", "Brand voice.md", "text/markdown", "How we sound on every channel", 1),
             strategySeedDocument("doc-csv-1", "Customers.csv", "text/csv", "All customers with their last order", 26),
             strategySeedDocument("doc-xlsx-1", "Spring budget.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                  "Budget by week, March to May", 72),
             strategySeedDocument("doc-txt-1", "NOTES.TXT", "text/plain", "", 0, false),
             strategySeedDocument("doc-xls-1", "Old prices.xls", "application/vnd.ms-excel", "Price list of last year", 400),
             strategySeedDocument("doc-pdf-1", "Lease.pdf", "application/pdf", "The shop's lease", 500),
             linked };
}

QJsonObject strategySeedDraftPayload()
{
    return {
        { "proposedName", "Spring growth plan" },
        { "proposedNarrative", "I'll keep an eye on what your customers say, send a weekly sales digest and remind you before the big dates." },
        { "streams", QJsonArray { QJsonObject { { "id", "stream-reviews" }, { "label", "Google reviews" }, { "provider", "google_business" },
                                                { "cadenceMinutes", 60 } },
                                  QJsonObject { { "id", "stream-capped-news" }, { "label", "Local news" }, { "provider", "news" },
                                                { "cadenceMinutes", 360 } },
                                  QJsonObject { { "id", QString::fromLatin1(kStrategySeedFailingStream) }, { "label", "Instagram mentions" },
                                                { "provider", "instagram" }, { "cadenceMinutes", 90 } },
                                  QJsonObject { { "id", "stream-calendar" }, { "label", "Shop calendar" }, { "provider", "google_calendar" } } } },
        { "routines", QJsonArray { QJsonObject { { "id", "r1" }, { "name", "Weekly sales digest" }, { "cadenceLabel", "Mondays at 8:00" } },
                                   QJsonObject { { "id", "r2" }, { "name", "Reply to new reviews" }, { "cadenceLabel", "  " } } } },
        { "subjects", QJsonArray { QJsonObject { { "id", "s1" }, { "name", "The shop" } } } },
        { "tierStrip", "Starter" },
    };
}

bool strategyDemoTurn(StandInReply& reply, const QJsonObject& body)
{
    const QString command = body.value(QStringLiteral("command")).toString();
    if (!command.contains(QLatin1String("strategy"), Qt::CaseInsensitive))
        return false;
    const bool older = command.contains(QLatin1String("old strategy"), Qt::CaseInsensitive);
    QString conversationId = body.value(QStringLiteral("conversationId")).toString();
    if (conversationId.isEmpty())
        conversationId = QStringLiteral("demo-strategy-%1").arg(QDateTime::currentMSecsSinceEpoch());
    const QString interruptId = QStringLiteral("strategy-%1").arg(QDateTime::currentMSecsSinceEpoch());
    const QJsonObject metadata { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "interruptId", interruptId },
                                 { "payloadKind", older ? "strategy-draft-v1" : "strategy-draft-v2" },
                                 { "payload", strategySeedDraftPayload() } };
    QByteArray stream;
    stream += strategySeedSse({ { "type", "meta" }, { "conversationId", conversationId },
                                { "userMessageId", conversationId + QStringLiteral("-u") } });
    stream += strategySeedSse({ { "type", "interrupt" }, { "text", "Here is the plan I'd put in place." }, { "metadata", metadata } });
    stream += "data: [DONE]\n\n";
    reply.sendChunked({ StandInChunk { stream } });
    return true;
}

void seedStrategy(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.route("PATCH", "/orlo/input-streams/:id", [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param(QStringLiteral("id"));
        if (id == QLatin1String(kStrategySeedFailingStream)) {
            reply.sendError(500, QStringLiteral("The stream could not be changed"));
            return;
        }
        const int requested = request.json().toObject().value(QStringLiteral("cadenceMinutes")).toInt();
        QJsonObject settings { { "id", id }, { "cadenceMinutes", requested } };
        if (id.startsWith(QLatin1String(kStrategySeedCappedPrefix)) && requested < 60) {
            settings.insert("cadenceMinutes", 60);
            settings.insert("cadenceAdjustment", QJsonObject { { "requested", requested }, { "applied", 60 }, { "reason", "plan_limit" },
                                                               { "message", QString::fromLatin1(kStrategySeedCappedMessage) } });
        }
        reply.sendJson(settings);
    });
    service.route("GET", "/documents/available", [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject { { "items", strategySeedDocuments(request.queryItem("formats")) }, { "page", 1 }, { "limit", 100 } });
    });
}
