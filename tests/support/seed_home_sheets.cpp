#include "seed_home_sheets.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

bool homeSheetsOwnId(const QHash<QString, QString>& params)
{
    return params.value(QStringLiteral("id")).startsWith(QString::fromUtf16(seed_home_sheets::kIdPrefix));
}

bool homeSheetsFails(const QString& id)
{
    return id.startsWith(QString::fromUtf16(seed_home_sheets::kFailingId));
}

void homeSheetsWidgetInstance(const StandInRequest& request, StandInReply& reply)
{
    const QString id = request.param(QStringLiteral("id"));
    if (id == QString::fromUtf16(seed_home_sheets::kNoContentInstance)) {
        reply.send(204, QByteArray());
        return;
    }
    if (id == QString::fromUtf16(seed_home_sheets::kRefusedInstance)) {
        reply.sendJson(QJsonObject { { "status", "error" }, { "message", QString::fromUtf16(seed_home_sheets::kRefusedSentence) } },
                       422);
        return;
    }
    if (id == QString::fromUtf16(seed_home_sheets::kBrokenInstance)) {
        reply.send(500, QByteArray());
        return;
    }
    QJsonObject saved = request.json().toObject();
    saved.insert(QStringLiteral("id"), id);
    reply.sendData(saved);
}

QJsonObject homeSheetsUnassigned()
{
    const QJsonArray items {
        QJsonObject { { "streamId", "sheets-acct-mail" }, { "label", "hello@northside-bakery.example" }, { "detail", "Mailbox" } },
        QJsonObject { { "streamId", "sheets-acct-insta" }, { "label", "@northsidebakes" }, { "detail", "Social account" } },
        QJsonObject { { "streamId", "sheets-acct-broken-reviews" }, { "label", "Northside Bakery reviews" } },
    };
    const QJsonArray places {
        QJsonObject { { "subjectId", "sheets-place-high-street" }, { "name", "High Street" }, { "hint", "The original shop" } },
        QJsonObject { { "subjectId", "sheets-place-station" }, { "name", "Station kiosk" } },
    };
    return QJsonObject { { "items", items }, { "places", places }, { "total", 5 } };
}

} // namespace

void seedHomeSheets(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.route("PATCH", "/dashboard/widget-instance/:id", homeSheetsWidgetInstance);
    service.route("GET", "/orlo/source-places/unassigned",
                  [](const StandInRequest&, StandInReply& reply) { reply.sendData(homeSheetsUnassigned()); });
    service.route("PUT", "/orlo/source-places", [](const StandInRequest& request, StandInReply& reply) {
        const QJsonArray streams = request.json()["streamIds"].toArray();
        for (const QJsonValue& stream : streams) {
            if (stream.toString().startsWith(QString::fromUtf16(seed_home_sheets::kFailingAccount))) {
                reply.sendError(500, QStringLiteral("Filing failed"));
                return;
            }
        }
        reply.sendData(QJsonObject { { "updated", streams.size() } });
    });
    const auto decide = [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param(QStringLiteral("id"));
        if (homeSheetsFails(id)) {
            reply.sendError(500, QStringLiteral("Something broke"));
            return;
        }
        reply.sendData(QJsonObject { { "id", id } });
    };
    service.routeWhen("POST", "/pending-actions/:id/approve", homeSheetsOwnId, decide);
    service.routeWhen("POST", "/pending-actions/:id/reject", homeSheetsOwnId, decide);
    service.routeWhen("PATCH", "/orlo/input-streams/:id", homeSheetsOwnId, [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param(QStringLiteral("id"));
        if (homeSheetsFails(id) || id == QString::fromUtf16(seed_home_sheets::kNoPauseTracker)) {
            reply.sendError(500, QStringLiteral("Something broke"));
            return;
        }
        reply.sendData(QJsonObject { { "id", id }, { "status", request.json()["status"] } });
    });
    service.routeWhen("POST", "/orlo/input-streams/:id/report-broken", homeSheetsOwnId, decide);
}
