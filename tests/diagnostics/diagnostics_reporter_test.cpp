#include "test_registry.h"

#include "diagnostics_fixture.h"

#include "services/connectivity_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

class ReporterTestSource : public ConnectivitySource {
public:
    QStringList currentKinds() override { return kinds; }
    void change(const QStringList& next)
    {
        kinds = next;
        emit kindsChanged(next);
    }
    QStringList kinds {QStringLiteral("none")};
};

void reporterTestAnswer(StandInReply& reply, bool notified)
{
    reply.sendData(QJsonObject {{QStringLiteral("notified"), notified}});
}

} // namespace

class DiagnosticsReporterTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<DiagnosticsFixture>(); }
    void cleanup() { fx_.reset(); }

    // Confirmed: delivered, with the record in its order; a second failure within 30 minutes sends nothing.
    void deliveredReportAndCooldown()
    {
        QCoro::waitFor(SerializedSecureStorage::instance().write(QStringLiteral("user_id"), QStringLiteral("u1")));
        FileLogger::log(QStringLiteral("[AUTH] token=abc123secret"));
        fx_->service.route("POST", "/diagnostics/client-failure", [](const StandInRequest&, StandInReply& reply) {
            reporterTestAnswer(reply, true);
        });
        QCOMPARE(QCoro::waitFor(DiagnosticsReporter::report(QStringLiteral("widgets 500"))), ReportOutcome::delivered);
        const StandInRequest sent = *fx_->service.lastRequest();
        QVERIFY2(sent.body.startsWith("{\"surface\":\"dashboard\",\"errorClass\":\"widget_fetch_failed\",\"capturedForUserId\":\"u1\","
                                      "\"errorDetail\":\"widgets 500\",\"appVersion\":\"\",\"platform\":\"Windows\",\"osVersion\":"),
                 sent.body.constData());
        const QJsonObject record = sent.json().toObject();
        QCOMPARE(record.value(QStringLiteral("deviceId")).toString(), QStringLiteral("device-1"));
        QCOMPARE(record.value(QStringLiteral("occurredAt")).toString(), QStringLiteral("2025-01-01T00:00:00.000Z"));
        QVERIFY(record.value(QStringLiteral("logTail")).toString().contains(QStringLiteral("[AUTH]")));
        QVERIFY(!record.value(QStringLiteral("logTail")).toString().contains(QStringLiteral("abc123secret")));

        fx_->clock.advance(DiagnosticsReporter::kCooldownMs - 1);
        QCOMPARE(QCoro::waitFor(DiagnosticsReporter::report(QStringLiteral("again"))), ReportOutcome::delivered);
        QCOMPARE(fx_->service.requests().size(), 1);
        QCOMPARE(QCoro::waitFor(DiagnosticsReporter::outcomeFor()), std::optional(ReportOutcome::delivered));
    }

    // Not confirmed: queued (one record per surface and class), sent when the connection comes back.
    void queuedReportGoesOutWhenBackOnline()
    {
        bool notified = false;
        fx_->service.route("POST", "/diagnostics/client-failure", [&notified](const StandInRequest&, StandInReply& reply) {
            reporterTestAnswer(reply, notified);
        });
        QCOMPARE(QCoro::waitFor(DiagnosticsReporter::report(QStringLiteral("first"))), ReportOutcome::queued);
        QCOMPARE(fx_->service.lastRequest()->json().toObject().value(QStringLiteral("capturedForUserId")), QJsonValue(QJsonValue::Null));
        fx_->clock.advance(DiagnosticsReporter::kCooldownMs);
        QCOMPARE(QCoro::waitFor(DiagnosticsReporter::report(QStringLiteral("second"))), ReportOutcome::queued);
        QCOMPARE(DiagnosticsReporter::readQueue().size(), 1);
        QCOMPARE(DiagnosticsReporter::readQueue().first().toObject().value(QStringLiteral("errorDetail")).toString(), QStringLiteral("second"));

        ConnectivityService connectivity;
        auto source = std::make_unique<ReporterTestSource>();
        ReporterTestSource* network = source.get();
        connectivity.setSource(std::move(source));
        DiagnosticsReporter::attachTo(connectivity);
        connectivity.init();
        notified = true;
        network->change({QStringLiteral("wifi")});
        QVERIFY(fx_->service.waitForRequestCount(3));
        QTRY_VERIFY(!Preferences::instance().contains(QString::fromLatin1(DiagnosticsReporter::kQueueKey)));
        QCOMPARE(fx_->service.lastRequest()->json().toObject().value(QStringLiteral("errorDetail")).toString(), QStringLiteral("second"));
        QCOMPARE(QCoro::waitFor(DiagnosticsReporter::outcomeFor()), std::optional(ReportOutcome::delivered));
    }

    // A report queued while the flush is sending is still queued when the flush ends.
    void reportQueuedDuringFlushSurvives()
    {
        int calls = 0;
        fx_->service.route("POST", "/diagnostics/client-failure", [&calls](const StandInRequest& request, StandInReply& reply) {
            ++calls;
            const bool old = request.json().toObject().value(QStringLiteral("errorDetail")).toString() == QLatin1String("old");
            if (calls == 1 || !old)
                reporterTestAnswer(reply, false);
            else // the flush's delivery of the old record answers only after the new report is queued
                reply.sendLater(300, [](StandInReply& later) { reporterTestAnswer(later, true); });
        });
        QCOMPARE(QCoro::waitFor(DiagnosticsReporter::report(QStringLiteral("old"))), ReportOutcome::queued);

        QCoro::Task<> flushing = DiagnosticsReporter::flushQueued();
        QVERIFY(fx_->service.waitForRequestCount(2));
        QCoro::waitFor(SerializedSecureStorage::instance().write(QStringLiteral("user_id"), QStringLiteral("u2")));
        QCOMPARE(QCoro::waitFor(DiagnosticsReporter::report(QStringLiteral("new"))), ReportOutcome::queued);
        QCoro::waitFor(std::move(flushing));

        QCOMPARE(fx_->service.requests().size(), 3);
        const QJsonArray queue = DiagnosticsReporter::readQueue();
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.first().toObject().value(QStringLiteral("errorDetail")).toString(), QStringLiteral("new"));
    }

    void logTail_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineBytes");
        QTest::addColumn<int>("expectedLines");
        QTest::newRow("no log file gives an empty tail") << 0 << 0 << 0;
        QTest::newRow("short log is kept whole up to 100 lines") << 30 << 20 << 31;
        QTest::newRow("long log keeps the last 100 lines") << 500 << 20 << 100;
        QTest::newRow("wide lines: last 64 KiB without the partial first line") << 400 << 1000 << 66;
    }
    void logTail()
    {
        QFETCH(int, lines);
        QFETCH(int, lineBytes);
        QFETCH(int, expectedLines);
        if (lines > 0) {
            QFile file(FileLogger::getLogFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int i = 0; i < lines; ++i) {
                QByteArray line = "L" + QByteArray::number(i) + " ";
                line += QByteArray(lineBytes - line.size() - 1, 'x') + "\n";
                file.write(line);
            }
        }
        const QString tail = DiagnosticsReporter::logTail();
        if (expectedLines == 0) {
            QVERIFY(tail.isEmpty());
            return;
        }
        const QStringList got = tail.split(QLatin1Char('\n'));
        QCOMPARE(got.size(), expectedLines);
        // The last element is the empty text after the final line break.
        QVERIFY(got.last().isEmpty());
        QVERIFY(got.first().startsWith(QLatin1Char('L')));
        QVERIFY(tail.toUtf8().size() <= DiagnosticsReporter::kLogTailBytes);
    }

private:
    std::unique_ptr<DiagnosticsFixture> fx_;
};

QUENBY_TEST(DiagnosticsReporterTest)
#include "diagnostics_reporter_test.moc"
