// Everything a test of the shared HTTP client or the session services needs: an in-memory secure store,
// preferences and the file log in a temporary folder, the four service hosts pointed at a stand-in
// service on 127.0.0.1, a fake clock, and a notice sink that records what the user would have seen.
//
//     ApiSessionFixture fx;            // in init(); one per test function
//     fx.service.route("GET", "/items", ...);
//     fx.storeTokens("access", "refresh", 3600 * 1000);
//     const HttpResponse answer = fx.run(ApiHttpClient::http().get(ApiHttpClient::url("/items")));
#pragma once

#include "services/http/error_notice_sink.h"
#include "services/http/http_client.h"
#include "stand_in_service.h"
#include "toolkit/fake_clock.h"

#include <QCoroTask>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class RecordingNoticeSink : public ErrorNoticeSink {
public:
    bool mounted = true;
    QList<Notice> notices;
    QStringList locations;
    QList<BrandMismatchException> brandDialogs;
    QString location = QStringLiteral("/home");

    bool isMounted() const override { return mounted; }
    void showNotice(const Notice& notice) override { notices.append(notice); }
    QString currentLocation() const override { return location; }
    void go(const QString& to) override
    {
        locations.append(to);
        location = to;
    }
    void showBrandMismatch(const BrandMismatchException& exception) override { brandDialogs.append(exception); }

    QStringList titles() const;
};

class ApiSessionFixture {
public:
    // `fakeTime`: the client, the session services and the data cache run on `clock`; otherwise on the
    // system clock.
    explicit ApiSessionFixture(bool fakeTime = true);
    ~ApiSessionFixture();

    StandInService service;
    FakeClock clock;
    RecordingNoticeSink sink;

    // Writes access and refresh token with an expiry `expiresInMs` after the clock's now.
    void storeTokens(const QString& access, const QString& refresh, qint64 expiresInMs);
    std::optional<QString> stored(const QString& key);
    void writeSecure(const QString& key, const QString& value);
    qint64 nowMs() const;

    // Runs the task to its end.
    template <typename T>
    T run(QCoro::Task<T>&& task)
    {
        return QCoro::waitFor(std::move(task));
    }
    HttpResponse get(const QString& path, HttpRequestOptions options = {});

    // A base URL on which nothing listens.
    static QString deadAddress();
    QString logText() const;

private:
    QTemporaryDir folder_;
};
