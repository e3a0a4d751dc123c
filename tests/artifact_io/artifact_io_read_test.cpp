#include "test_registry.h"

#include "artifact_io_testing.h"
#include "services/artifact_panel/artifact_io.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace {

// The message of the fetch's failure, without a nested event loop.
QCoro::Task<QString> readTestFetchFailure(QString url)
{
    try {
        co_await ArtifactIO::fetchUrl(url);
    } catch (const ArtifactFetchException& failed) {
        co_return failed.statusCode() ? QStringLiteral("<with status>") : failed.message();
    }
    co_return QStringLiteral("<none>");
}

} // namespace

class ArtifactIoReadTest : public QObject {
    Q_OBJECT
private slots:
    void init() { io_ = std::make_unique<ArtifactIoFixture>(); }
    void cleanup() { io_.reset(); }

    // The session's token goes to the API host alone: a path or an address with its scheme, host and port.
    void credentialsGoOnlyToTheApiHost_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("skipAuth");
        QTest::addColumn<bool>("social");
        QTest::addColumn<bool>("withToken");
        QTest::newRow("path") << "/artifact-files/sales.csv" << false << false << true;
        QTest::newRow("address on the API host") << "api" << false << false << true;
        QTest::newRow("asked to skip") << "api" << true << false << false;
        QTest::newRow("another service host") << "social" << false << true << false;
        QTest::newRow("same port, other host name") << "localhost" << false << false << false;
    }
    void credentialsGoOnlyToTheApiHost()
    {
        QFETCH(QString, where);
        QFETCH(bool, skipAuth);
        QFETCH(bool, social);
        QFETCH(bool, withToken);
        QString url = where;
        if (where == QLatin1String("api"))
            url = io_->api(QStringLiteral("/artifact-files/sales.csv"));
        else if (where == QLatin1String("social"))
            url = io_->social.url(QString::fromLatin1(kArtifactSeedSocialFile)).toString();
        else if (where == QLatin1String("localhost"))
            url = QStringLiteral("http://localhost:%1/artifact-files/sales.csv").arg(io_->fx.service.port());
        const QByteArray bytes = QCoro::waitFor(ArtifactIO::fetchUrl(url, { .skipAuth = skipAuth }));
        QCOMPARE(bytes, QByteArray(kArtifactSeedCsv));
        StandInService& server = social ? io_->social : io_->fx.service;
        const std::optional<StandInRequest> request = server.lastRequest("GET");
        QVERIFY(request);
        QCOMPARE(request->header("authorization"), withToken ? QByteArray("Bearer a1") : QByteArray());
    }

    void fetchFailuresSayWhatHappened()
    {
        const QString longText(500, QLatin1Char('x'));
        io_->fx.service.route("GET", "/artifact-files/gone.csv", [longText](const StandInRequest&, StandInReply& reply) {
            reply.send(403, (QStringLiteral("y") + longText).toUtf8(), "text/plain");
        });
        io_->fx.service.route("GET", "/artifact-files/missing.bin", [](const StandInRequest&, StandInReply& reply) {
            reply.send(404, QByteArray("\x01\x02", 2), "application/octet-stream");
        });
        const std::exception_ptr gone = artifactIoFailure(ArtifactIO::fetchUrl(io_->api(QStringLiteral("/artifact-files/gone.csv")),
                                                                               { .suppressErrorToast = true }));
        const QString goneText = artifactIoMessage<ArtifactFetchException>(gone);
        QVERIFY2(goneText.startsWith(QStringLiteral("Fetch failed (HTTP 403) for 127.0.0.1: y")), qPrintable(goneText));
        QVERIFY(goneText.endsWith(QStringLiteral(": y") + longText.left(199)));
        QVERIFY(ArtifactIO::isExpiredUrlError(gone));
        QVERIFY(io_->fx.sink.notices.isEmpty());

        const std::exception_ptr missing = artifactIoFailure(ArtifactIO::fetchUrl(io_->api(QStringLiteral("/artifact-files/missing.bin"))));
        QCOMPARE(artifactIoMessage<ArtifactFetchException>(missing), QStringLiteral("Fetch failed (HTTP 404) for 127.0.0.1"));
        QVERIFY(!ArtifactIO::isExpiredUrlError(missing));

        const std::exception_ptr dead = artifactIoFailure(ArtifactIO::fetchUrl(ApiSessionFixture::deadAddress() + QStringLiteral("/f.csv")));
        const QString deadText = artifactIoMessage<ArtifactFetchException>(dead);
        QVERIFY2(deadText.startsWith(QStringLiteral("Fetch failed (connectionError) for 127.0.0.1: ")), qPrintable(deadText));
        try {
            std::rethrow_exception(dead);
        } catch (const ArtifactFetchException& fetch) {
            QCOMPARE(fetch.statusCode(), std::optional<int>());
        }
    }

    void aHeldFetchTimesOutOnTheClock()
    {
        io_->fx.service.route("GET", "/artifact-files/slow.csv", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        const auto failure = startAsync(readTestFetchFailure(io_->api(QStringLiteral("/artifact-files/slow.csv"))));
        QVERIFY(io_->fx.service.waitForRequest("GET", QStringLiteral("/artifact-files/slow.csv")));
        // The receive limit is armed some turns after the server saw the request: step the clock on until
        // it fires; real time only bounds the wait.
        QElapsedTimer waited;
        waited.start();
        while (!failure->done && waited.elapsed() < 10000) {
            io_->fx.clock.advance(1000);
            QCoreApplication::processEvents();
        }
        QVERIFY(failure->done);
        QCOMPARE(*failure->value, QStringLiteral("Fetch timed out — the storage URL did not respond. URL host: 127.0.0.1"));
    }

    void expiredIsDecidedByStatusNotByWording()
    {
        const HttpResponse failed = HttpResponse::failure({}, HttpErrorKind::BadResponse, {});
        QVERIFY(!ArtifactIO::isExpiredUrlError(std::make_exception_ptr(
            ArtifactFetchException(QStringLiteral("Fetch failed (HTTP 401) look-alike"), 404, HttpFailure(failed)))));
        QVERIFY(!ArtifactIO::isExpiredUrlError(std::make_exception_ptr(
            ArtifactFetchException(QStringLiteral("HTTP 401"), std::nullopt, HttpFailure(failed)))));
        QVERIFY(ArtifactIO::isExpiredUrlError(std::make_exception_ptr(std::runtime_error("upstream said HTTP 403"))));
        QVERIFY(!ArtifactIO::isExpiredUrlError(std::make_exception_ptr(std::runtime_error("HTTP 404"))));
    }

    // An expired signed link: one refresh through the service, then one refetch of the fresh link
    // without the session's credentials.
    void anExpiredLinkIsRenewedOnceAndRefetchedWithoutCredentials()
    {
        const QString stale = io_->api(QStringLiteral("/artifact-files/signed/report.csv?sig=0"));
        const std::exception_ptr first = artifactIoFailure(ArtifactIO::fetchUrl(stale, { .suppressErrorToast = true }));
        QVERIFY(ArtifactIO::isExpiredUrlError(first));
        const std::optional<QString> fresh = QCoro::waitFor(ArtifactIO::refreshVendorLink(QStringLiteral("/artifact-links/refresh/report")));
        QVERIFY(fresh);
        QCOMPARE(QCoro::waitFor(ArtifactIO::fetchUrl(*fresh, { .skipAuth = true })), QByteArray(kArtifactSeedCsv));
        QCOMPARE(io_->fx.service.requestsTo("GET", QStringLiteral("/artifact-links/refresh/report")).size(), 1);
        const QList<StandInRequest> fetches = io_->fx.service.requestsTo("GET", QStringLiteral("/artifact-files/signed/report.csv"));
        QCOMPARE(fetches.size(), 2);
        QVERIFY(fetches.last().header("authorization").isEmpty());
    }

    void aVendorLinkRefreshStaysOnTheApiHost()
    {
        const QString foreign = io_->social.url(QStringLiteral("/artifact-links/refresh/report")).toString();
        QCOMPARE(QCoro::waitFor(ArtifactIO::refreshVendorLink(foreign)), std::optional<QString>());
        QVERIFY(io_->social.requests().isEmpty());
        io_->fx.service.routeData("GET", QStringLiteral("/artifact-links/refresh/empty"), QJsonObject { { "url", "" } });
        QCOMPARE(QCoro::waitFor(ArtifactIO::refreshVendorLink(QStringLiteral("/artifact-links/refresh/empty"))), std::optional<QString>());
        QCOMPARE(QCoro::waitFor(ArtifactIO::refreshVendorLink(QStringLiteral("/artifact-links/nowhere"))), std::optional<QString>());
    }

    // Ids from outside stay one path segment each, whatever they hold.
    void idsStayOnePathSegment()
    {
        QCoro::waitFor(ArtifactIO::fetchVersions(QStringLiteral("a/../b")));
        (void)artifactIoFailure(ArtifactIO::acquireWriteLease(QStringLiteral("..")));
        QCoro::waitFor(ArtifactIO::unbindArtifact(QStringLiteral("c/1"), QStringLiteral("x?y#z")));
        QStringList paths;
        for (const StandInRequest& request : io_->fx.service.requests())
            paths << QString::fromUtf8(request.method + ' ' + request.rawPath);
        QCOMPARE(paths, (QStringList { "GET /documents/a%2F..%2Fb/versions", "POST /documents/%252E%252E/write-lease",
                                       "DELETE /conversations/c%2F1/artifacts/x%3Fy%23z" }));
    }

    void versionsKeepTheServerOrder()
    {
        const QList<BoundArtifact> versions = QCoro::waitFor(ArtifactIO::fetchVersions(QString::fromLatin1(kArtifactSeedNotesDocument)));
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions.at(0).artifactId, QStringLiteral("v2"));
        QCOMPARE(versions.at(1).isCurrent, std::optional<bool>(false));

        io_->fx.service.routeData("GET", QStringLiteral("/documents/mixed/versions"),
                                  QJsonArray { 3, QJsonObject { { "artifactId", "v9" } }, "text" });
        const QList<QJsonObject> rows = QCoro::waitFor(ArtifactIO::fetchVersionRows(QStringLiteral("mixed")));
        QCOMPARE(rows.size(), 1);
        io_->fx.service.routeData("GET", QStringLiteral("/documents/object/versions"), QJsonObject { { "rows", QJsonArray {} } });
        QCOMPARE(artifactIoMessage<ArtifactIOError>(artifactIoFailure(ArtifactIO::fetchVersionRows(QStringLiteral("object")))),
                 QStringLiteral("Version list response missing data."));
        QVERIFY(QCoro::waitFor(ArtifactIO::fetchVersions(QStringLiteral("object"))).isEmpty());
        QVERIFY(io_->fx.sink.notices.isEmpty());
    }

    void bindingsPostTheArtifactAndUnbindingDeletesIt()
    {
        BoundArtifact artifact;
        artifact.artifactId = QStringLiteral("doc-7");
        artifact.kind = QStringLiteral("csv");
        artifact.fileName = QStringLiteral("sales.csv");
        artifact.role = BoundArtifactRole::created;
        const QString conversation = QString::fromLatin1(kArtifactSeedConversation);
        QCoro::waitFor(ArtifactIO::bindArtifact(conversation, artifact));
        const std::optional<StandInRequest> posted = io_->fx.service.lastRequest("POST");
        QVERIFY(posted);
        QCOMPARE(posted->body, artifact.toJson().toJson());

        BoundArtifact nameless = artifact;
        nameless.artifactId.clear();
        QCoro::waitFor(ArtifactIO::bindArtifact(conversation, nameless));   // swallowed
        QVERIFY(artifactIoFailure(ArtifactIO::bindArtifactOrThrow(conversation, nameless)));

        QCoro::waitFor(ArtifactIO::unbindArtifact(conversation, QStringLiteral("doc-7")));
        const std::optional<StandInRequest> deleted = io_->fx.service.lastRequest("DELETE");
        QVERIFY(deleted);
        QCOMPARE(deleted->rawPath, QByteArray("/conversations/conv-artifacts/artifacts/doc-7"));
        QVERIFY(io_->fx.sink.notices.isEmpty());
    }

    void leasesAreTakenAndGivenBack()
    {
        const QString document = QString::fromLatin1(kArtifactSeedNotesDocument);
        const WriteLease lease = QCoro::waitFor(ArtifactIO::acquireWriteLease(document));
        QCOMPARE(lease.leaseToken, QStringLiteral("lease-1"));
        QCOMPARE(lease.expiresAt, std::optional(QDateTime(QDate(2026, 12, 18), QTime(3, 0), Qt::UTC)));
        QCoro::waitFor(ArtifactIO::releaseWriteLease(document, lease.leaseToken));
        const std::optional<StandInRequest> released = io_->fx.service.lastRequest("DELETE");
        QVERIFY(released);
        QCOMPARE(released->header("x-lease-token"), QByteArray("lease-1"));

        QCOMPARE(artifactIoMessage<WriteLeaseLockedException>(
                     artifactIoFailure(ArtifactIO::acquireWriteLease(QString::fromLatin1(kArtifactSeedLockedDocument)))),
                 QStringLiteral("Maya is editing this document."));
    }

    void leaseRepliesAreReadCarefully_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("409 with an empty message") << 409 << QJsonObject { { "message", "" } } << "locked:";
        QTest::newRow("409 without words") << 409 << QJsonObject {} << "locked:This document is being edited by someone else.";
        QTest::newRow("no token") << 200 << QJsonObject { { "status", "success" }, { "data", QJsonObject {} } }
                                  << "plain:Write-lease response missing leaseToken.";
        QTest::newRow("no date") << 200 << QJsonObject { { "status", "success" }, { "data", QJsonObject { { "leaseToken", "t" }, { "expiresAt", "soon" } } } }
                                 << "lease:t";
        QTest::newRow("server error") << 500 << QJsonObject { { "message", "down" } } << "http";
    }
    void leaseRepliesAreReadCarefully()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, outcome);
        io_->fx.service.route("POST", "/documents/odd/write-lease", [status, body](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(body, status);
        });
        const auto result = startAsync(ArtifactIO::acquireWriteLease(QStringLiteral("odd")));
        QTRY_VERIFY(result->done);
        QString seen;
        if (result->value) {
            QVERIFY(!result->value->expiresAt);
            seen = QStringLiteral("lease:") + result->value->leaseToken;
        } else {
            try {
                std::rethrow_exception(result->failure);
            } catch (const WriteLeaseLockedException& locked) {
                seen = QStringLiteral("locked:") + locked.message();
            } catch (const ArtifactIOError& plain) {
                seen = QStringLiteral("plain:") + plain.message();
            } catch (const HttpFailure&) {
                seen = QStringLiteral("http");
            }
        }
        QCOMPARE(seen, outcome);
    }

    void releasingAgainstADeadServerCompletes()
    {
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Api, ApiSessionFixture::deadAddress());
        QCoro::waitFor(ArtifactIO::releaseWriteLease(QStringLiteral("d1"), QStringLiteral("t1")));
    }

private:
    std::unique_ptr<ArtifactIoFixture> io_;
};

QUENBY_TEST(ArtifactIoReadTest)
#include "artifact_io_read_test.moc"
