#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_documents_library.h"
#include "seed_uploads.h"

#include "services/uploads/document_upload_queue.h"
#include "services/uploads/upload_cancel_token.h"
#include "services/uploads/source_upload_service.h"

#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

UploadFile queueTestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return AttachmentIntakeFile::fromPath(path);
}

// A runner the test finishes by hand: each job waits for its release, then ends as told.
struct QueueTestRunner {
    QStringList started;
    QMap<QString, Completer<UploadRunResult>> release;

    UploadRunner runner()
    {
        return [this](std::shared_ptr<UploadJob> job, std::function<void(double)> onProgress, std::shared_ptr<UploadCancelToken>) {
            started.append(job->name());
            onProgress(1.7);
            return release[job->name()].wait();
        };
    }
};

QList<UploadFile> queueTestNames(const QStringList& names)
{
    QList<UploadFile> files;
    for (const QString& name : names)
        files.append(UploadFile {name, QStringLiteral("/nowhere/") + name, std::nullopt});
    return files;
}

} // namespace

class DocumentUploadQueueTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        fx_ = std::make_unique<ApiSessionFixture>();
        seedLocalService(fx_->service, LocalHost::General);
    }
    void cleanup() { fx_.reset(); }

    void runsOneAtATimeInOrderAndKeepsFailures()
    {
        DocumentUploadQueue queue;
        QueueTestRunner runner;
        QSignalSpy settled(&queue, &DocumentUploadQueue::settled);
        const Completer<bool> first = queue.addJobs(queueTestNames({"a", "b", "c"}), false, QStringLiteral("Orlo"), runner.runner(), QStringLiteral("orlo"));
        QCOMPARE(runner.started, QStringList {"a"});
        QCOMPARE(queue.all().first()->progress, 1.0);
        QVERIFY(queue.all().first()->running);
        const Completer<bool> second = queue.addJobs(queueTestNames({"d"}), false, QStringLiteral("Orlo"), runner.runner(), QStringLiteral("orlo"));
        runner.release["a"].complete(UploadRunResult::failed(QStringLiteral("nope"), false, QStringLiteral("code")));
        QTRY_COMPARE(runner.started, (QStringList {"a", "b"}));
        const std::shared_ptr<UploadJob> failed = queue.all().first();
        QCOMPARE(failed->error, std::optional<QString>(QStringLiteral("nope")));
        QCOMPARE(failed->errorCode, std::optional<QString>(QStringLiteral("code")));
        QVERIFY(!failed->canRetry);
        QCOMPARE(settled.size(), 1);
        runner.release["b"].complete(UploadRunResult::done());
        runner.release["c"].complete(UploadRunResult::done());
        runner.release["d"].complete(UploadRunResult::done());
        QTRY_VERIFY(second.isCompleted());
        QCOMPARE(runner.started, (QStringList {"a", "b", "c", "d"}));
        QCOMPARE(settled.size(), 4);
        QVERIFY(queue.pendingIn(QStringLiteral("orlo")) == false);
        QVERIFY(!first.isCompleted()); // the failed job is still listed

        runner.release.remove("a");
        queue.retry(failed);
        QVERIFY(!failed->error);
        runner.release["a"].complete(UploadRunResult::done());
        QTRY_VERIFY(first.isCompleted());
        QVERIFY(queue.all().isEmpty());
    }

    void aThrowingRunnerFailsWithTheGeneralSentence()
    {
        DocumentUploadQueue queue;
        QSignalSpy settled(&queue, &DocumentUploadQueue::settled);
        UploadRunner throwing = [](std::shared_ptr<UploadJob>, std::function<void(double)>, std::shared_ptr<UploadCancelToken>) -> QCoro::Task<UploadRunResult> {
            throw std::runtime_error("disk on fire");
            co_return UploadRunResult::done();
        };
        queue.addJobs(queueTestNames({"x"}), true, QStringLiteral("Shop"), throwing, QStringLiteral("drive|s|f"));
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(queue.all().first()->error, std::optional<QString>(QStringLiteral("The upload didn't go through. Try again.")));
        QVERIFY(queue.all().first()->canRetry);
        QVERIFY(!queue.pendingIn(QStringLiteral("drive|s|f")));
    }

    void teamSwitchStopsWithoutSettling()
    {
        DocumentUploadQueue queue;
        QCOMPARE(DocumentUploadQueue::current(), &queue);
        QSignalSpy settled(&queue, &DocumentUploadQueue::settled);
        testing_kit::AnswerWatch answers(QStringLiteral("/uploads/up 1"));
        const Completer<bool> left = queue.addToDrive({queueTestFile(dir_, QStringLiteral("busy-forever.pdf"), "0123456789")},
                                                       QString::fromLatin1(kDocumentsSeedDrive), QStringLiteral("root"), QStringLiteral("Shop drive"));
        QCOMPARE(queue.all().first()->scope, QStringLiteral("drive|drive-g1|root"));
        QVERIFY(answers.wait(1));
        QVERIFY(queue.pendingIn(QStringLiteral("drive|drive-g1|root")));
        const std::shared_ptr<UploadCancelToken> token = queue.all().first()->cancelToken;
        DocumentUploadQueue::stopAllForTeamSwitch();
        QVERIFY(token->isCancelled());
        QVERIFY(queue.all().isEmpty());
        QTRY_VERIFY(left.isCompleted());
        QVERIFY(fx_->service.waitForRequest("DELETE", "/sources/drive-g1/uploads/up 1"));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(settled.size(), 0);
    }

    void driveUploadBringsBackItsEntry()
    {
        DocumentUploadQueue queue;
        QSignalSpy settled(&queue, &DocumentUploadQueue::settled);
        queue.addToDrive({queueTestFile(dir_, QStringLiteral("notes.txt"), "hello")}, QString::fromLatin1(kDocumentsSeedDrive),
                         QStringLiteral("fld-invoices"), QStringLiteral("Invoices on Shop drive"));
        QTRY_COMPARE(settled.size(), 1);
        const auto job = settled.first().first().value<std::shared_ptr<UploadJob>>();
        QCOMPARE(job->entry->name, QStringLiteral("notes.txt"));
        QCOMPARE(fx_->service.lastRequest("POST", "/sources/drive-g1/uploads")->json().toObject().value("mimeType").toString(),
                 QStringLiteral("text/plain"));
    }

    void aPictureReachesTheLibraryByteForByte()
    {
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30, 128));
        const QString path = dir_.filePath(QStringLiteral("Logo.png"));
        QVERIFY(image.save(path, "PNG"));
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();

        DocumentUploadQueue queue;
        QSignalSpy settled(&queue, &DocumentUploadQueue::settled);
        queue.addToOrlo({AttachmentIntakeFile::fromPath(path)}, QStringLiteral("Posters"), QStringLiteral("Marketing/Posters"));
        QTRY_COMPARE(settled.size(), 1);
        const StandInRequest sent = *fx_->service.lastRequest("POST", "/upload/multiple");
        const QList<UploadsSeedPart> parts = uploadsSeedParts(sent.header("content-type"), sent.body);
        const auto file = std::find_if(parts.begin(), parts.end(), [](const UploadsSeedPart& part) { return part.name == "files"; });
        QVERIFY(file != parts.end());
        QCOMPARE(file->fileName, QByteArray("Logo.png"));
        QCOMPARE(file->contentType, QByteArray("image/png"));
        QCOMPARE(file->body, bytes);
        // Filed into the chosen folder.
        QCOMPARE(fx_->service.lastRequest("PATCH", "/documents/file-1")->json().toObject(),
                 (QJsonObject {{"folderPath", "Marketing/Posters"}}));
        QVERIFY(!settled.first().first().value<std::shared_ptr<UploadJob>>()->notice);
    }

    void libraryNotices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("warning");
        QTest::newRow("duplicate") << QStringLiteral("dup-plan.pdf") << QStringLiteral("Finance") << QStringLiteral("Already in your files")
                                   << QStringLiteral("\"dup-plan.pdf\" is already here as \"Quarterly plan.pdf\".") << false;
        QTest::newRow("not filed") << QStringLiteral("menu.pdf") << QString::fromLatin1(kDocumentsSeedRefusedFolder)
                                   << QStringLiteral("Added, not filed") << QStringLiteral("\"menu.pdf\" is in Orlo, but I couldn't put it in Locked.") << true;
    }
    void libraryNotices()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, title);
        QFETCH(QString, notice);
        QFETCH(bool, warning);
        DocumentUploadQueue queue;
        QSignalSpy settled(&queue, &DocumentUploadQueue::settled);
        queue.addToOrlo({queueTestFile(dir_, name, "%PDF-1.4")}, folder, folder);
        QTRY_COMPARE(settled.size(), 1);
        const auto job = settled.first().first().value<std::shared_ptr<UploadJob>>();
        QVERIFY(!job->error);
        QCOMPARE(job->noticeTitle, std::optional<QString>(title));
        QCOMPARE(job->notice, std::optional<QString>(notice));
        QCOMPARE(job->noticeWarning, warning);
        if (name.startsWith(QLatin1String("dup-")))
            QVERIFY(fx_->service.requestsTo("PATCH", "/documents/doc-dup-1").isEmpty());
    }

    void libraryRefusals()
    {
        DocumentUploadQueue queue;
        QSignalSpy settled(&queue, &DocumentUploadQueue::settled);
        const UploadFile big = queueTestFile(dir_, QStringLiteral("big.mov"), "");
        QFile file(big.path);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(30 * 1'048'576));
        file.close();
        queue.addToOrlo({big, queueTestFile(dir_, QStringLiteral("fail-report.pdf"), "x")}, QStringLiteral("Orlo"), std::nullopt);
        QTRY_COMPARE(settled.size(), 2);
        QCOMPARE(queue.all().at(0)->error, std::optional<QString>(QStringLiteral("Over 25 MB. Files up to 25 MB can be added to Orlo.")));
        QVERIFY(!queue.all().at(0)->canRetry);
        QCOMPARE(queue.all().at(1)->error, std::optional<QString>(QStringLiteral("The upload didn't go through. Check your connection and try again.")));
        QVERIFY(queue.all().at(1)->canRetry);
        QCOMPARE(fx_->service.requestsTo("POST", "/upload/multiple").size(), 1);
        QVERIFY(!queue.pendingIn(QStringLiteral("orlo")));
    }

    void mimeTypesFromTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mime");
        QTest::newRow("no dot") << QStringLiteral("README") << QStringLiteral("application/octet-stream");
        QTest::newRow("leading dot only") << QStringLiteral(".env") << QStringLiteral("application/octet-stream");
        QTest::newRow("trailing dot") << QStringLiteral("notes.") << QStringLiteral("application/octet-stream");
        QTest::newRow("upper-case extension") << QStringLiteral("Photo.PNG") << QStringLiteral("image/png");
    }
    void mimeTypesFromTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, mime);
        QCOMPARE(DocumentUploadQueue::uploadMimeType(UploadFile {name, QString(), std::nullopt}), mime);
        QCOMPARE(DocumentUploadQueue::uploadMimeType(UploadFile {name, QString(), QStringLiteral("text/x-own")}), QStringLiteral("text/x-own"));
        QCOMPARE(DocumentUploadQueue::driveScope(QStringLiteral("s"), QString()), QStringLiteral("drive|s|"));
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(DocumentUploadQueueTest)
#include "document_upload_queue_test.moc"
