#include "test_registry.h"

#include "diagnostics_fixture.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTest>

#include <memory>

namespace {

QString crashTestStem(int n)
{
    return QStringLiteral("crash_202501010000%1_42").arg(n, 2, 10, QLatin1Char('0'));
}

QByteArray crashTestSidecar(const QString& extra = QString())
{
    return "{\"schemaVersion\":1,\"type\":\"native\",\"appVersion\":\"1.2.3\",\"buildNumber\":\"7\","
           "\"exceptionCode\":\"0xc0000005\",\"faultModule\":\"quenby.exe\",\"platform\":\"linux\""
        + extra.toUtf8() + "}";
}

QJsonObject crashTestReportOf(const StandInRequest& request)
{
    for (const auto& part : diagnosticsFormParts(request.header("content-type"), request.body)) {
        if (part.name == "report")
            return QJsonDocument::fromJson(part.body).object();
    }
    return {};
}

bool crashTestHasDump(const StandInRequest& request)
{
    for (const auto& part : diagnosticsFormParts(request.header("content-type"), request.body)) {
        if (part.name == "dump")
            return true;
    }
    return false;
}

} // namespace

class CrashReportServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<DiagnosticsFixture>(); }
    void cleanup() { fx_.reset(); }

    // Twelve pairs while signed out: the two oldest go at start; the ten are uploaded once after the
    // next sign-in, and each answer decides whether its pair stays.
    void signedOutPairsWaitForSignInAndFollowTheStatusTable()
    {
        for (int n = 1; n <= 12; ++n) {
            fx_->writeFile(crashTestStem(n) + QStringLiteral(".dmp"), "MDMP" + QByteArray::number(n));
            fx_->writeFile(crashTestStem(n) + QStringLiteral(".json"), crashTestSidecar());
        }
        // Newest first: what the server answers for each stem.
        fx_->service.route("POST", "/diagnostics/crash-report", [](const StandInRequest& request, StandInReply& reply) {
            const QString stem = crashTestReportOf(request).value(QStringLiteral("clientReference")).toString();
            const int n = stem.mid(18, 2).toInt();
            switch (n) {
            case 12: reply.sendJson(QJsonObject {{QStringLiteral("dumpStored"), true}}, 201); break;
            case 11: reply.sendJson(QJsonObject {{QStringLiteral("dumpStored"), false}}); break;
            case 10:
                if (crashTestHasDump(request))
                    reply.sendError(413, QStringLiteral("too large"));
                else
                    reply.sendData(QJsonObject {});
                break;
            case 9: reply.sendError(401, QStringLiteral("permission denied")); break;
            case 8: reply.sendError(403, QStringLiteral("forbidden")); break;
            case 7: reply.sendError(429, QStringLiteral("slow down")); break;
            case 6: reply.sendError(503, QStringLiteral("down")); break;
            case 5: reply.sendError(400, QStringLiteral("bad")); break;
            case 4: reply.sendError(422, QStringLiteral("unprocessable")); break;
            default: reply.dropConnection(); break;
            }
        });

        auto& crashes = CrashReportService::instance();
        QCoro::waitFor(crashes.flushPending());
        QCOMPARE(fx_->crashFiles().size(), 20);
        QVERIFY(!fx_->crashFiles().contains(crashTestStem(1) + QStringLiteral(".dmp")));
        QVERIFY(!fx_->crashFiles().contains(crashTestStem(2) + QStringLiteral(".json")));
        QVERIFY(crashes.listenerAttached());
        QVERIFY(fx_->service.requests().isEmpty());

        AuthState::instance().setAuthenticated(true);
        QVERIFY(crashes.flushInFlight());
        QCoro::waitFor(crashes.waitForFlush());

        // Each of the ten pairs once (a dropped connection may be re-sent by the network layer), and one
        // report-only retry after the 413.
        QMap<QString, int> posts;
        for (const auto& request : fx_->service.requests())
            ++posts[crashTestReportOf(request).value(QStringLiteral("clientReference")).toString()];
        QCOMPARE(posts.size(), 10);
        QCOMPARE(posts.value(crashTestStem(10)), 2);
        QVERIFY(!posts.contains(crashTestStem(2)));
        const qsizetype sent = fx_->service.requests().size();
        QStringList kept;
        for (int n : {11, 9, 8, 7, 6, 3})
            kept << crashTestStem(n) + QStringLiteral(".dmp") << crashTestStem(n) + QStringLiteral(".json");
        kept.sort();
        QCOMPARE(fx_->crashFiles(), kept);
        const QString log = fx_->logText();
        QVERIFY(log.contains(QStringLiteral("[CRASH_FORWARDER] cap delete ") + crashTestStem(1)));
        QVERIFY(log.contains(crashTestStem(11) + QStringLiteral(" upload succeeded but dumpStored=false")));
        QVERIFY(log.contains(crashTestStem(10) + QStringLiteral(": dump rejected (413), retrying report-only")));
        QVERIFY(log.contains(crashTestStem(8) + QStringLiteral(" upload failed status=403 permanent=false")));
        QVERIFY(log.contains(crashTestStem(4) + QStringLiteral(" upload failed status=422 permanent=true")));

        // Newest first, each carrying the session and the stem.
        const auto first = fx_->service.requests().first();
        QCOMPARE(first.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(crashTestReportOf(first).value(QStringLiteral("clientReference")).toString(), crashTestStem(12));

        // The listener went with the first sign-in: signing in again uploads nothing.
        AuthState::instance().setAuthenticated(false);
        AuthState::instance().setAuthenticated(true);
        QVERIFY(!crashes.flushInFlight());
        QVERIFY(!crashes.listenerAttached());
        QCoro::waitFor(crashes.flushPending()); // once per process
        QCOMPARE(fx_->service.requests().size(), sent);
    }

    // What each pair sends: the record as written with platform, type and reference set; the minimal
    // record for a lone minidump or a corrupt report file.
    void nativeRecords()
    {
        fx_->writeFile(QStringLiteral("crash_20250101000003_1.json"), crashTestSidecar(QStringLiteral(",\"osBuild\":\"22631\"")));
        fx_->writeFile(QStringLiteral("crash_20250101000002_1.dmp"), "MDMP-lone");
        fx_->writeFile(QStringLiteral("crash_20250101000001_1.dmp"), "MDMP-corrupt");
        fx_->writeFile(QStringLiteral("crash_20250101000001_1.json"), "{not json");
        fx_->writeFile(QStringLiteral("notes.txt"), "ignored");
        fx_->service.route("POST", "/diagnostics/crash-report", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {});
        });
        AuthState::instance().setAuthenticated(true);
        QCoro::waitFor(CrashReportService::instance().flushPending());

        const auto requests = fx_->service.requests();
        QCOMPARE(requests.size(), 3);
        const auto sidecarOnly = diagnosticsFormParts(requests[0].header("content-type"), requests[0].body);
        QCOMPARE(sidecarOnly.size(), 1);
        QCOMPARE(sidecarOnly[0].body,
                 QByteArray("{\"schemaVersion\":1,\"type\":\"native\",\"appVersion\":\"1.2.3\",\"buildNumber\":\"7\","
                            "\"exceptionCode\":\"0xc0000005\",\"faultModule\":\"quenby.exe\",\"platform\":\"windows\","
                            "\"osBuild\":\"22631\",\"clientReference\":\"crash_20250101000003_1\"}"));

        const auto lone = diagnosticsFormParts(requests[1].header("content-type"), requests[1].body);
        QCOMPARE(lone.size(), 2);
        QCOMPARE(lone[0].body, QByteArray("{\"schemaVersion\":1,\"type\":\"native\",\"appVersion\":\"\",\"buildNumber\":\"\","
                                          "\"platform\":\"windows\",\"clientReference\":\"crash_20250101000002_1\"}"));
        QCOMPARE(lone[1].fileName, QByteArray("crash_20250101000002_1.dmp"));
        QCOMPARE(lone[1].body, QByteArray("MDMP-lone"));

        const auto corrupt = diagnosticsFormParts(requests[2].header("content-type"), requests[2].body);
        QCOMPARE(corrupt.size(), 2);
        QCOMPARE(QJsonDocument::fromJson(corrupt[0].body).object().value(QStringLiteral("clientReference")).toString(),
                 QStringLiteral("crash_20250101000001_1"));
        QVERIFY(fx_->logText().contains(QStringLiteral("[CRASH_FORWARDER] crash_20250101000001_1: corrupt sidecar, uploading minimal metadata (")));
        QCOMPARE(fx_->crashFiles(), QStringList {QStringLiteral("notes.txt")});
    }

    void agedPairsGoAtStartEvenSignedOut()
    {
        fx_->writeFile(QStringLiteral("crash_20240101000000_1.dmp"), "old");
        fx_->writeFile(QStringLiteral("crash_20240101000000_1.json"), crashTestSidecar());
        fx_->writeFile(QStringLiteral("crash_20250101000000_1.dmp"), "recent");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        fx_->clock.setNow(now);
        for (const char* name : {"crash_20240101000000_1.dmp", "crash_20240101000000_1.json"}) {
            QFile file(fx_->crashDir() + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The minidump's date counts: 31 days old.
            const qint64 days = QByteArray(name).endsWith(".dmp") ? 31 : 1;
            QVERIFY(file.setFileTime(now.addDays(-days), QFileDevice::FileModificationTime));
        }
        QCoro::waitFor(CrashReportService::instance().flushPending());
        QCOMPARE(fx_->crashFiles(), QStringList {QStringLiteral("crash_20250101000000_1.dmp")});
        QVERIFY(fx_->logText().contains(QStringLiteral("[CRASH_FORWARDER] age sweep delete crash_20240101000000_1")));
    }

    void sizeRule_data()
    {
        QTest::addColumn<int>("detailChars");
        QTest::addColumn<int>("stackChars");
        QTest::addColumn<int>("expectedDetail");
        QTest::addColumn<int>("expectedStack");
        QTest::newRow("small record is sent whole") << 100 << 1000 << 100 << 1000;
        QTest::newRow("40,000-byte stack is halved until it fits") << 10 << 40000 << 10 << 20000;
        QTest::newRow("stack halved to nothing, then the detail") << 40000 << 3 << 20000 << 0;
        QTest::newRow("oversized record without either is sent as it is") << 0 << 0 << 0 << 0;
    }
    void sizeRule()
    {
        QFETCH(int, detailChars);
        QFETCH(int, stackChars);
        QFETCH(int, expectedDetail);
        QFETCH(int, expectedStack);
        CrashRecord record {
            {QStringLiteral("schemaVersion"), 1},
            {QStringLiteral("errorDetail"), QString(detailChars, QLatin1Char('d'))},
            {QStringLiteral("stackTrace"), QString(stackChars, QLatin1Char('s'))},
        };
        if (detailChars == 0)
            record.append({QStringLiteral("faultModule"), QString(40000, QLatin1Char('m'))});
        const QByteArray json = CrashReportService::encodeReportWithByteSafety(record);
        const QJsonObject sent = QJsonDocument::fromJson(json).object();
        QCOMPARE(sent.value(QStringLiteral("errorDetail")).toString().size(), expectedDetail);
        QCOMPARE(sent.value(QStringLiteral("stackTrace")).toString().size(), expectedStack);
        if (detailChars != 0)
            QVERIFY(json.size() <= CrashReportService::kMaxRecordBytes);
    }

    // Signed in: one post per error class per hour; a failed post becomes a crash event.
    void applicationErrors()
    {
        auto& crashes = CrashReportService::instance();
        QVERIFY(!crashes.reportAppError(QStringLiteral("StateError"), QStringLiteral("boom"), QStringLiteral("#0 f")));

        AuthState::instance().setAuthenticated(true);
        int answers = 0;
        fx_->service.route("POST", "/diagnostics/crash-report", [&answers](const StandInRequest&, StandInReply& reply) {
            if (answers++ == 0)
                reply.sendData(QJsonObject {});
            else
                reply.sendError(500, QStringLiteral("down"));
        });
        QVERIFY(crashes.reportAppError(QStringLiteral("StateError"), QString(3000, QLatin1Char('x')), QStringLiteral("#0 f")));
        QVERIFY(fx_->service.waitForRequest("POST", "/diagnostics/crash-report"));
        const QByteArray report = diagnosticsFormParts(fx_->service.requests()[0].header("content-type"),
                                                       fx_->service.requests()[0].body)[0].body;
        QCOMPARE(report, QByteArray("{\"schemaVersion\":1,\"type\":\"app\",\"platform\":\"windows\",\"appVersion\":\"\","
                                    "\"buildNumber\":\"\",\"errorClass\":\"StateError\",\"errorDetail\":\"")
                     + QByteArray(2000, 'x') + "\",\"stackTrace\":\"#0 f\",\"timestampUtc\":\"2025-01-01T00:00:00.000Z\"}");

        QVERIFY(!crashes.reportAppError(QStringLiteral("StateError"), QStringLiteral("again"), QString()));
        QVERIFY(crashes.reportAppError(QStringLiteral("FormatError"), QStringLiteral("other class"), QString()));
        fx_->clock.advance(CrashReportService::kReportQuietMs);
        QVERIFY(crashes.reportAppError(QStringLiteral("StateError"), QStringLiteral("an hour later"), QString()));

        // The failed posts fall back to crash events.
        QTRY_COMPARE(DiagnosticsEventsClient::queuedCount(), 2);
        QVERIFY(fx_->logText().contains(QStringLiteral("[CRASH_FORWARDER] app error report failed: HTTP 500")));
    }

private:
    std::unique_ptr<DiagnosticsFixture> fx_;
};

QUENBY_TEST(CrashReportServiceTest)
#include "crash_report_service_test.moc"
