#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_documents_library.h"
#include "event_helpers.h"
#include "task_outcome.h"

#include "services/uploads/source_upload_service.h"
#include "services/uploads/upload_cancel_token.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

constexpr qint64 kSourceTestMiB = 1'048'576;

QString sourceTestFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray block(64 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char('a' + i % 26);
    for (qint64 written = 0; written < size; written += block.size())
        file.write(block.constData(), std::min<qint64>(block.size(), size - written));
    return path;
}

std::shared_ptr<TaskOutcome<SourceUploadOutcome>> sourceTestStart(const QString& path, const QString& name,
                                                                  std::shared_ptr<UploadCancelToken> token = std::make_shared<UploadCancelToken>(),
                                                                  const QString& source = QString::fromLatin1(kDocumentsSeedDrive))
{
    return startTaskOutcome(SourceUploadService::instance().upload(std::move(token), source, QStringLiteral("application/pdf"), name,
                                                                   {}, QStringLiteral("fld-invoices"), path));
}

} // namespace

class SourceUploadTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        fx_ = std::make_unique<ApiSessionFixture>();
        seedLocalService(fx_->service, LocalHost::General);
    }
    void cleanup() { fx_.reset(); }

    void chunksCarryExactRanges()
    {
        const qint64 size = 12 * kSourceTestMiB;
        const QString path = sourceTestFile(dir_, QStringLiteral("ledger.pdf"), size);
        QList<double> progress;
        auto outcome = startTaskOutcome(SourceUploadService::instance().upload(
            std::make_shared<UploadCancelToken>(), QString::fromLatin1(kDocumentsSeedDrive), QStringLiteral("application/pdf"),
            QStringLiteral("ledger.pdf"), [&progress](double f) { progress.append(f); }, QStringLiteral("fld-invoices"), path));
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 20000);
        QVERIFY(outcome->value.ok());
        QCOMPARE(outcome->value.entry->name, QStringLiteral("ledger.pdf"));
        const QJsonObject start = fx_->service.lastRequest("POST", "/sources/drive-g1/uploads")->json().toObject();
        QCOMPARE(start.value("size").toDouble(), double(size));
        QCOMPARE(start.value("parentId").toString(), QStringLiteral("fld-invoices"));
        QList<QByteArray> ranges;
        for (const StandInRequest& request : fx_->service.requests())
            if (request.method == "PUT") {
                ranges.append(request.header("content-range"));
                QCOMPARE(request.rawPath, QByteArray("/sources/drive-g1/uploads/up%201"));
                QCOMPARE(request.header("content-type"), QByteArray("application/octet-stream"));
            }
        QCOMPARE(ranges, (QList<QByteArray> {"bytes 0-5242879/12582912", "bytes 5242880-10485759/12582912", "bytes 10485760-12582911/12582912"}));
        QCOMPARE(progress.last(), 1.0);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    }

    void aRewindResendsFromTheServersCount()
    {
        const QString path = sourceTestFile(dir_, QStringLiteral("rewind.pdf"), 12);
        auto outcome = startTaskOutcome(SourceUploadService::instance().upload(
            std::make_shared<UploadCancelToken>(), QString::fromLatin1(kDocumentsSeedDrive), QStringLiteral("application/pdf"),
            QStringLiteral("rewind-small-chunks.pdf"), {}, QStringLiteral("root"), path));
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->value.ok());
        QList<QByteArray> ranges;
        for (const StandInRequest& request : fx_->service.requests())
            if (request.method == "PUT")
                ranges.append(request.header("content-range"));
        QCOMPARE(ranges, (QList<QByteArray> {"bytes 0-3/12", "bytes 4-7/12", "bytes 0-3/12", "bytes 4-7/12", "bytes 8-11/12"}));
    }

    void busyWaitsNinetySecondsThenFailsWithoutClearing()
    {
        testing_kit::AnswerWatch answers(QStringLiteral("/uploads/up 1"));
        auto outcome = sourceTestStart(sourceTestFile(dir_, QStringLiteral("a.pdf"), 10), QStringLiteral("busy-forever.pdf"));
        for (int n = 1; !outcome->done && n <= 14; ++n) {
            QVERIFY(answers.wait(n));
            fx_->clock.advance(8000);
        }
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value.failure->message, QStringLiteral("The upload is taking too long to go through. Try again in a minute."));
        QVERIFY(outcome->value.failure->canRetry);
        // Pauses of 2, 4, 8, 8 ... seconds: 14 answers and 94 s of waiting before giving up.
        QCOMPARE(fx_->service.requestsTo("PUT", "/sources/drive-g1/uploads/up 1").size(), 14);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fx_->service.requestsTo("DELETE", "/sources/drive-g1/uploads/up 1").isEmpty());
    }

    void busyOnceThenGoesOn()
    {
        testing_kit::AnswerWatch answers(QStringLiteral("/uploads/up 1"));
        auto outcome = sourceTestStart(sourceTestFile(dir_, QStringLiteral("b.pdf"), 10), QStringLiteral("busy-once.pdf"));
        QVERIFY(answers.wait(1));
        fx_->clock.advance(1999);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(fx_->service.requestsTo("PUT", "/sources/drive-g1/uploads/up 1").size(), 1);
        fx_->clock.advance(1);
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->value.ok());
    }

    void stopDuringABusyPauseEndsAtOnceAndClears()
    {
        testing_kit::AnswerWatch answers(QStringLiteral("/uploads/up 1"));
        auto token = std::make_shared<UploadCancelToken>();
        auto outcome = sourceTestStart(sourceTestFile(dir_, QStringLiteral("c.pdf"), 10), QStringLiteral("busy-forever.pdf"), token);
        QVERIFY(answers.wait(1));
        token->cancel();
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->value.cancelled);
        QVERIFY(fx_->service.waitForRequest("DELETE", "/sources/drive-g1/uploads/up 1"));
    }

    void failedAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("sends");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("500 repeated thrice") << 500 << 4 << QStringLiteral("The upload didn't go through. Check your connection and try again.") << true;
        QTest::newRow("404 expired") << 404 << 1 << QStringLiteral("Upload expired, try again.") << false;
        QTest::newRow("408 repeated") << 408 << 4 << QStringLiteral("The upload didn't go through. Check your connection and try again.") << true;
        QTest::newRow("422 not repeated") << 422 << 1 << QStringLiteral("The upload didn't go through. Check your connection and try again.") << true;
        QTest::newRow("409") << 409 << 1 << QStringLiteral("The upload didn't go through. Try again.") << true;
    }
    void failedAnswers()
    {
        QFETCH(int, status);
        QFETCH(int, sends);
        QFETCH(QString, message);
        QFETCH(bool, cleared);
        fx_->service.route("PUT", "/sources/:src/uploads/:upload", [status](const StandInRequest&, StandInReply& reply) {
            reply.sendError(status, QStringLiteral("no"));
        });
        const QString path = sourceTestFile(dir_, QStringLiteral("d.pdf"), 10);
        testing_kit::AnswerWatch answers(QStringLiteral("/uploads/up 1"));
        auto outcome = sourceTestStart(path, QStringLiteral("d.pdf"));
        for (int n = 1; n <= sends; ++n) {
            QVERIFY(answers.wait(n));
            fx_->clock.advance(4000);
        }
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value.failure->message, message);
        QCOMPARE(fx_->service.requestsTo("PUT", "/sources/drive-g1/uploads/up 1").size(), sends);
        if (cleared)
            QVERIFY(fx_->service.waitForRequest("DELETE", "/sources/drive-g1/uploads/up 1"));
        else
            QVERIFY(fx_->service.requestsTo("DELETE", "/sources/drive-g1/uploads/up 1").isEmpty());
    }

    void refusedBeforeOrAtTheStart()
    {
        const QString exact = sourceTestFile(dir_, QStringLiteral("exact.bin"), 0);
        QFile file(exact);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(SourceUploadService::kMaxBytes + 1));
        file.close();
        auto tooBig = sourceTestStart(exact, QStringLiteral("big.bin"));
        QTRY_VERIFY(tooBig->done);
        QCOMPARE(tooBig->value.failure->message, QStringLiteral("Over 100 MB. Files up to 100 MB can be added here."));
        QVERIFY(!tooBig->value.failure->canRetry);

        auto empty = sourceTestStart(sourceTestFile(dir_, QStringLiteral("empty.txt"), 0), QStringLiteral("empty.txt"));
        QTRY_VERIFY(empty->done);
        QCOMPARE(empty->value.failure->message, QStringLiteral("This file is empty, so there is nothing to add."));
        auto missing = sourceTestStart(dir_.filePath(QStringLiteral("gone.txt")), QStringLiteral("gone.txt"));
        QTRY_VERIFY(missing->done);
        QCOMPARE(missing->value.failure->message, QStringLiteral("I couldn't read this file on your computer."));
        QVERIFY(fx_->service.requestsTo("POST", "/sources/drive-g1/uploads").isEmpty());

        auto locked = sourceTestStart(sourceTestFile(dir_, QStringLiteral("e.pdf"), 10), QStringLiteral("e.pdf"),
                                      std::make_shared<UploadCancelToken>(), QString::fromLatin1(kDocumentsSeedLockedDrive));
        QTRY_VERIFY(locked->done);
        QCOMPARE(locked->value.failure->code, std::optional<QString>(QStringLiteral("files_write_scope_missing")));

        fx_->service.route("POST", "/sources/:src/uploads", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {{"uploadId", "u9"}, {"maxBytes", 900'000}});
        });
        auto capped = sourceTestStart(sourceTestFile(dir_, QStringLiteral("f.pdf"), 1'000'000), QStringLiteral("f.pdf"));
        QTRY_VERIFY(capped->done);
        QCOMPARE(capped->value.failure->message, QStringLiteral("Over 0 MB. Files up to 0 MB can be added here."));
        QVERIFY(fx_->service.waitForRequest("DELETE", "/sources/drive-g1/uploads/u9"));

        fx_->service.route("POST", "/sources/:src/uploads", [](const StandInRequest&, StandInReply& reply) { reply.sendError(404, "gone"); });
        auto noFolder = sourceTestStart(sourceTestFile(dir_, QStringLiteral("g.pdf"), 10), QStringLiteral("g.pdf"));
        QTRY_VERIFY(noFolder->done);
        QCOMPARE(noFolder->value.failure->message, QStringLiteral("That folder is no longer there. Refresh and try again."));
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(SourceUploadTest)
#include "source_upload_test.moc"
