#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_uploads.h"

#include "services/http/api_http_client.h"
#include "services/uploads/duplicate_resolution.h"
#include "services/uploads/file_upload_service.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

QJsonValue uploadsTestJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// QCoro::waitFor needs a result it can default-construct.
QCoro::Task<std::optional<ApiResult<Attachment>>> uploadsTestResolve(DuplicateResolutionChoice choice, Attachment attachment)
{
    ApiResult<Attachment> result = co_await resolveDuplicateUpload(choice, std::move(attachment));
    co_return result;
}

} // namespace

class FileUploadServiceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedLocalService(fx_->service, LocalHost::General);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        QVERIFY(dir_.isValid());
    }
    void cleanup() { fx_.reset(); }

    // Every shape of answer the server may give, and what the upload makes of it.
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("detail"); // the url, the duplicate's id or the error message

        QTest::newRow("list: first record, the rest ignored")
            << QByteArray("[{\"id\":\"s1\",\"url\":\"https://f/1\"},{\"id\":\"s2\",\"url\":\"https://f/2\"}]") << "success" << "s1" << "https://f/1";
        QTest::newRow("list whose first record has no address")
            << QByteArray("[{\"id\":\"s1\"},{\"id\":\"s2\",\"url\":\"https://f/2\"}]") << "error" << "local" << "Upload failed: No URL returned";
        QTest::newRow("data object with url and id")
            << QByteArray("{\"data\":{\"id\":\"s9\",\"url\":\"https://f/9\"}}") << "success" << "s9" << "https://f/9";
        QTest::newRow("data object without id keeps the own id")
            << QByteArray("{\"data\":{\"url\":\"https://f/9\"}}") << "success" << "local" << "https://f/9";
        QTest::newRow("bucket and path make the storage address")
            << QByteArray("{\"data\":{\"bucketName\":\"b\",\"path\":\"p/x.pdf\"}}") << "success" << "local"
            << FileUploadService::storageBaseUrl() + "b/p/x.pdf";
        QTest::newRow("data.successful first record")
            << QByteArray("{\"data\":{\"successful\":[{\"id\":\"s3\",\"url\":\"https://f/3\"}],\"duplicates\":[]}}") << "success" << "s3" << "https://f/3";
        QTest::newRow("empty files, valid duplicate")
            << QByteArray("{\"files\":[],\"duplicates\":[{\"existing\":{\"id\":\"d1\",\"fileName\":\"a.pdf\",\"fetchUrl\":\"https://f/d1\"}}]}")
            << "duplicate" << "local" << "d1";
        QTest::newRow("data.duplicates")
            << QByteArray("{\"data\":{\"successful\":[],\"duplicates\":[{\"existing\":{\"id\":\"d2\",\"fetchUrl\":\"https://f/d2\"}}]}}")
            << "duplicate" << "local" << "d2";
        QTest::newRow("duplicate with empty fetchUrl is no match")
            << QByteArray("{\"duplicates\":[{\"existing\":{\"id\":\"d1\",\"fetchUrl\":\"\"}}],\"data\":{\"url\":\"https://f/x\"}}")
            << "error" << "local" << "Upload failed: No URL returned";
        QTest::newRow("files record without address wins over a usable data")
            << QByteArray("{\"files\":[{\"id\":\"s1\"}],\"data\":{\"url\":\"https://f/x\",\"id\":\"s2\"}}") << "error" << "local"
            << "Upload failed: No URL returned";
        QTest::newRow("record that is not an object")
            << QByteArray("{\"files\":[\"https://f/1\"]}") << "error" << "local" << "Upload failed: the file record is not an object";
        QTest::newRow("url that is not text")
            << QByteArray("{\"data\":{\"url\":7}}") << "error" << "local" << "Upload failed: the file record's url is not text";
        QTest::newRow("a bare string body")
            << QByteArray("\"ok\"") << "error" << "local" << "Upload failed: No URL returned";
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        QFETCH(QString, id);
        QFETCH(QString, detail);
        fx_->service.route("POST", "/upload/multiple", [body](const StandInRequest&, StandInReply& reply) {
            reply.send(200, body, "application/json");
        });
        const Attachment done = upload(file(QStringLiteral("a.pdf"), 10));
        const QString statusName = done.uploadStatus == UploadStatus::success ? QStringLiteral("success")
            : done.uploadStatus == UploadStatus::duplicate                    ? QStringLiteral("duplicate")
            : done.uploadStatus == UploadStatus::error                        ? QStringLiteral("error")
                                                                              : QStringLiteral("other");
        QCOMPARE(statusName, status);
        QCOMPARE(done.id, id);
        if (status == QLatin1String("success")) {
            QCOMPARE(done.url.value_or(QString()), detail);
            QCOMPARE(done.uploadProgress, 100);
        } else if (status == QLatin1String("duplicate")) {
            QCOMPARE(done.duplicateOf->id, detail);
            QVERIFY(!done.url);
            QCOMPARE(done.uploadProgress, 100);
        } else {
            QCOMPARE(done.errorMessage.value_or(QString()), detail);
            QCOMPARE(done.uploadProgress, 0); // errors leave the progress alone
        }
    }

    // A file of exactly 25 MiB goes out whole, streamed, with the form's parts in order; one byte more is
    // refused before any request.
    void sizeLimitIsInclusive()
    {
        QList<int> progress;
        FileUploadOptions options;
        options.onProgress = [&progress](int percent) { progress << percent; };
        options.derivedFromFileId = QStringLiteral("src-1");
        options.script = QStringLiteral("  read it  ");
        const Attachment done = upload(file(QStringLiteral("big.bin"), FileUploadService::kMaxFileBytes), options);
        QCOMPARE(done.uploadStatus, UploadStatus::success);
        QVERIFY(done.id.startsWith(QLatin1String("file-")));
        QCOMPARE(progress.first(), 0);
        QCOMPARE(progress.last(), 100);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));

        const auto sent = fx_->service.lastRequest("POST", "/upload/multiple");
        QVERIFY(sent);
        QVERIFY(sent->header("authorization") == "Bearer access");
        const QList<UploadsSeedPart> parts = uploadsSeedParts(sent->header("content-type"), sent->body);
        QStringList names;
        for (const UploadsSeedPart& part : parts)
            names << QString::fromUtf8(part.name);
        QCOMPARE(names, (QStringList {"files", "fileType", "metadata", "derivedFromFileId", "script"}));
        QCOMPARE(parts[0].fileName, QByteArray("big.bin"));
        QCOMPARE(parts[0].contentType, QByteArray("application/octet-stream"));
        QCOMPARE(parts[0].body.size(), FileUploadService::kMaxFileBytes);
        QCOMPARE(parts[1].body, QByteArray("DOCUMENT"));
        QCOMPARE(parts[2].body, QByteArray("{\"tags\":[]}"));
        QCOMPARE(parts[4].body, QByteArray("read it"));

        const int before = int(fx_->service.requests().size());
        const Attachment refused = upload(file(QStringLiteral("bigger.bin"), FileUploadService::kMaxFileBytes + 1));
        QCOMPARE(refused.uploadStatus, UploadStatus::error);
        QCOMPARE(refused.errorMessage.value_or(QString()), QStringLiteral("File exceeds 25MB limit"));
        QCOMPARE(int(fx_->service.requests().size()), before);
    }

    void optionalPartsFollowTheirRules()
    {
        FileUploadOptions options;
        options.derivedFromFileId = QString();
        options.script = QStringLiteral("   ");
        QCOMPARE(upload(file(QStringLiteral("a.txt"), 3), options).uploadStatus, UploadStatus::success);
        const auto sent = fx_->service.lastRequest("POST", "/upload/multiple");
        const QList<UploadsSeedPart> parts = uploadsSeedParts(sent->header("content-type"), sent->body);
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[3].name, QByteArray("script"));
        QCOMPARE(parts[3].body, QByteArray());
    }

    void failuresComeBackAsErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withPath");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("requested");
        QTest::newRow("no local path") << "a.pdf" << false << false << "No local file path provided" << false;
        QTest::newRow("file gone") << "gone.pdf" << true << false << "File not found" << false;
        QTest::newRow("server refuses") << "fail-a.pdf" << true << true << QString::fromLatin1(kUploadsSeedFailure) << true;
    }
    void failuresComeBackAsErrors()
    {
        QFETCH(QString, name);
        QFETCH(bool, withPath);
        QFETCH(bool, create);
        QFETCH(QString, message);
        QFETCH(bool, requested);
        Attachment attachment = create ? file(name, 5)
                                       : Attachment::fromLocalFile(name, QStringLiteral("local"), dir_.filePath(name),
                                                                   QStringLiteral("application/pdf"), 5);
        if (!withPath)
            attachment.localPath.reset();
        const Attachment done = upload(attachment);
        QCOMPARE(done.uploadStatus, UploadStatus::error);
        QCOMPARE(done.errorMessage.value_or(QString()), message);
        QCOMPARE(!fx_->service.requestsTo("POST", "/upload/multiple").isEmpty(), requested);
    }

    void unreachableServerIsAnError()
    {
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Api, ApiSessionFixture::deadAddress());
        const Attachment done = upload(file(QStringLiteral("a.pdf"), 5));
        QCOMPARE(done.uploadStatus, UploadStatus::error);
        QVERIFY(!done.errorMessage.value_or(QString()).isEmpty());
    }

    void fileNameCannotBreakTheForm()
    {
        const Attachment done = upload(file(QStringLiteral("a\".pdf"), 5));
        QCOMPARE(done.uploadStatus, UploadStatus::success);
        const auto sent = fx_->service.lastRequest("POST", "/upload/multiple");
        const QList<UploadsSeedPart> parts = uploadsSeedParts(sent->header("content-type"), sent->body);
        QCOMPARE(parts[0].fileName, QByteArray("a%22.pdf"));
        QCOMPARE(parts.size(), 3);
    }

    void matchReadsAnyValueAsText()
    {
        const ExistingDocumentMatch match = ExistingDocumentMatch::fromJson(
            uploadsTestJson("{\"id\":42,\"fileName\":null,\"fetchUrl\":\"https://f/42\",\"processingStatus\":\"FAILED\"}").toObject());
        QCOMPARE(match.id, QStringLiteral("42"));
        QCOMPARE(match.fileName, QString());
        QVERIFY(match.isValid());
        QVERIFY(match.earlierReadFailed());
        QVERIFY(!ExistingDocumentMatch::fromJson(uploadsTestJson("{\"id\":\"x\"}").toObject()).earlierReadFailed());
    }

    // ---- resolving a duplicate ----

    void resolvesADuplicate_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("matchId");
        QTest::addColumn<QString>("expectedId");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("requestPath"); // raw path sent, empty: none
        QTest::newRow("use the one I have: no request")
            << int(DuplicateResolutionChoice::useExisting) << "doc-dup-1" << "doc-dup-1" << "plan.pdf" << "";
        QTest::newRow("add separately: the copy")
            << int(DuplicateResolutionChoice::addSeparately) << "doc-dup-1" << "doc-dup-1-copy" << "Copy of Quarterly plan.pdf"
            << "/documents/doc-dup-1/clone";
        QTest::newRow("read again: the same document")
            << int(DuplicateResolutionChoice::readAgain) << "doc-dup-1" << "doc-dup-1" << "plan.pdf" << "/documents/doc-dup-1/reprocess";
        QTest::newRow("an id with a slash stays one segment")
            << int(DuplicateResolutionChoice::readAgain) << "a/../b" << "a/../b" << "plan.pdf" << "/documents/a%2F..%2Fb/reprocess";
    }
    void resolvesADuplicate()
    {
        QFETCH(int, choice);
        QFETCH(QString, matchId);
        QFETCH(QString, expectedId);
        QFETCH(QString, expectedName);
        QFETCH(QString, requestPath);
        const ApiResult<Attachment> result
            = resolve(DuplicateResolutionChoice(choice), duplicateOf(matchId));
        QVERIFY(result.ok());
        QCOMPARE(result.value().id, expectedId);
        QCOMPARE(result.value().fileName, expectedName);
        QCOMPARE(result.value().uploadStatus, UploadStatus::success);
        QCOMPARE(result.value().uploadProgress, 100);
        QVERIFY(!result.value().url.value_or(QString()).isEmpty());
        if (requestPath.isEmpty()) {
            QVERIFY(fx_->service.requests().isEmpty());
        } else {
            QCOMPARE(fx_->service.requests().size(), 1);
            QCOMPARE(QString::fromUtf8(fx_->service.requests().first().rawPath), requestPath);
        }
    }

    void cloneWithoutUrlKeepsTheFetchUrl()
    {
        fx_->service.route("POST", "/documents/:id/clone", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {{QStringLiteral("id"), QStringLiteral("c1")}});
        });
        const ApiResult<Attachment> result
            = resolve(DuplicateResolutionChoice::addSeparately, duplicateOf(QStringLiteral("d")));
        QVERIFY(result.ok());
        QCOMPARE(result.value().id, QStringLiteral("c1"));
        QCOMPARE(result.value().url.value_or(QString()), QStringLiteral("https://f/existing"));
    }

    void failedCloneIsAnError()
    {
        const ApiResult<Attachment> failed = resolve(DuplicateResolutionChoice::addSeparately, duplicateOf(QStringLiteral("broken-1")));
        QVERIFY(!failed.ok());
        fx_->service.route("POST", "/documents/:id/clone", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("status"), QStringLiteral("success")}});
        });
        const ApiResult<Attachment> empty = resolve(DuplicateResolutionChoice::addSeparately, duplicateOf(QStringLiteral("d")));
        QVERIFY(!empty.ok());
    }

private:
    Attachment file(const QString& name, qint64 size)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(size)) // sparse: no bytes written
            qFatal("cannot create the test file");
        return Attachment::fromLocalFile(name, QStringLiteral("local"), path, QString(), size);
    }

    Attachment upload(const Attachment& attachment, FileUploadOptions options = {})
    {
        return fx_->run(FileUploadService::instance().uploadFile(attachment, std::move(options)));
    }

    ApiResult<Attachment> resolve(DuplicateResolutionChoice choice, const Attachment& attachment)
    {
        return *fx_->run(uploadsTestResolve(choice, attachment));
    }

    static Attachment duplicateOf(const QString& id)
    {
        Attachment a = Attachment::fromLocalFile(QStringLiteral("plan.pdf"), QStringLiteral("local"),
                                                 QStringLiteral("/tmp/plan.pdf"), QStringLiteral("application/pdf"), 9);
        a.uploadStatus = UploadStatus::duplicate;
        a.duplicateOf = ExistingDocumentMatch {id, QStringLiteral("plan.pdf"), QStringLiteral("https://f/existing"), std::nullopt};
        return a;
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    QTemporaryDir dir_;
};

QUENBY_TEST(FileUploadServiceTest)

#include "file_upload_service_test.moc"
