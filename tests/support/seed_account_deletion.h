// The account deletion process of the authentication host, kept in memory: a 6-digit code is "e-mailed"
// by `POST /auth/delete-account/request`, confirmed, followed, hastened and cancelled like the real one.
// Tests hold one and move it between states; the local service seeds one per authentication host.
//
// Local service: `tests/support/seed_account_deletion.h` (`AccountDeletionStandIn`) keeps a deletion record in
// memory on the authentication host (code `246810`; `finishExport(days)` moves it on). Tests:
// `tests/account_pages/`; shots `deletion_*`, `ccc_*`.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>

class StandInService;

class AccountDeletionStandIn {
public:
    static constexpr const char* kCode = "246810";
    static constexpr const char* kDownloadUrl = "https://downloads.example.test/export/quenby-data.zip";

    // `now` gives the service's time (the erase dates are worked out from it); default: the system time.
    explicit AccountDeletionStandIn(std::function<QDateTime()> now = {});

    // Adds the six routes to `service`; this object must outlive it.
    void install(StandInService& service);

    // The current record (the answer's `data`), null when no deletion runs.
    QJsonValue record() const { return record_; }
    void setRecord(const QJsonValue& record) { record_ = record; }
    // Moves a running deletion on: the download is ready and the account goes `days` days later.
    void finishExport(int days = 7);
    int codesSent() const { return codesSent_; }

private:
    QDateTime now() const { return now_ ? now_() : QDateTime::currentDateTimeUtc(); }

    std::function<QDateTime()> now_;
    QJsonValue record_ = QJsonValue::Null;
    int codesSent_ = 0;
};
