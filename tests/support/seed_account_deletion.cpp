#include "seed_account_deletion.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonObject>

namespace {

QString deletionSeedIso(const QDateTime& at) { return at.toUTC().toString(Qt::ISODate); }

} // namespace

AccountDeletionStandIn::AccountDeletionStandIn(std::function<QDateTime()> now)
    : now_(std::move(now))
{
}

void AccountDeletionStandIn::finishExport(int days)
{
    QJsonObject record = record_.toObject();
    record.insert(QStringLiteral("status"), QStringLiteral("EXPORT_READY"));
    record.insert(QStringLiteral("eraseAfter"), deletionSeedIso(now().addDays(days)));
    record.insert(QStringLiteral("canDownload"), true);
    record.insert(QStringLiteral("canDeleteNow"), true);
    record.insert(QStringLiteral("exportReadyAt"), deletionSeedIso(now()));
    record_ = record;
}

void AccountDeletionStandIn::install(StandInService& service)
{
    service.route("GET", "/auth/delete-account/status", [this](const StandInRequest&, StandInReply& reply) {
        reply.sendData(record_);
    });
    service.route("POST", "/auth/delete-account/request", [this](const StandInRequest&, StandInReply& reply) {
        if (!record_.isNull()) {
            reply.sendError(409, QStringLiteral("A deletion is already under way."),
                            QJsonObject {{QStringLiteral("error"), QStringLiteral("wrong_state")}});
            return;
        }
        ++codesSent_;
        reply.sendData(QJsonObject {{QStringLiteral("sent"), true}});
    });
    service.route("POST", "/auth/delete-account/confirm", [this](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        if (codesSent_ == 0 || body.value(QLatin1String("token")).toString() != QLatin1String(kCode)) {
            reply.sendError(400, QStringLiteral("That code is wrong or has expired."),
                            QJsonObject {{QStringLiteral("error"), QStringLiteral("invalid_token")}});
            return;
        }
        const bool skip = body.value(QLatin1String("skipExport")).toBool();
        QJsonObject record {
            {QStringLiteral("id"), QStringLiteral("del-1")},
            {QStringLiteral("status"), QStringLiteral("REQUESTED")},
            {QStringLiteral("skipExport"), skip},
            {QStringLiteral("canDownload"), false},
            {QStringLiteral("canCancel"), true},
            {QStringLiteral("canDeleteNow"), !skip},
        };
        if (skip)
            record.insert(QStringLiteral("eraseAfter"), deletionSeedIso(now().addSecs(3600)));
        record_ = record;
        reply.sendData(record_);
    });
    service.route("POST", "/auth/delete-account/delete-now", [this](const StandInRequest&, StandInReply& reply) {
        if (record_.isNull()) {
            reply.sendError(404, QStringLiteral("There is no deletion to hurry."),
                            QJsonObject {{QStringLiteral("error"), QStringLiteral("not_found")}});
            return;
        }
        QJsonObject record = record_.toObject();
        record.insert(QStringLiteral("eraseAfter"), deletionSeedIso(now()));
        record.insert(QStringLiteral("canDeleteNow"), false);
        record_ = record;
        reply.sendData(record_);
    });
    service.route("POST", "/auth/delete-account/cancel", [this](const StandInRequest&, StandInReply& reply) {
        const QString status = record_.toObject().value(QLatin1String("status")).toString();
        if (record_.isNull() || status == QLatin1String("ERASING")) {
            reply.sendError(409, QStringLiteral("This deletion can no longer be cancelled."),
                            QJsonObject {{QStringLiteral("error"), QStringLiteral("wrong_state")}});
            return;
        }
        record_ = QJsonValue::Null;
        codesSent_ = 0;
        reply.sendData(QJsonValue::Null);
    });
    service.route("GET", "/auth/delete-account/download", [this](const StandInRequest&, StandInReply& reply) {
        if (!record_.toObject().value(QLatin1String("canDownload")).toBool()) {
            reply.sendError(409, QStringLiteral("Your download is not ready yet."),
                            QJsonObject {{QStringLiteral("error"), QStringLiteral("wrong_state")}});
            return;
        }
        reply.sendData(QJsonObject {{QStringLiteral("url"), QString::fromLatin1(kDownloadUrl)}});
    });
}

void seedAccountDeletion(StandInService& service, LocalHost host)
{
    if (host != LocalHost::Auth)
        return;
    // One process per deletion record: the local service runs for the whole session.
    static AccountDeletionStandIn deletion;
    deletion.install(service);
}
