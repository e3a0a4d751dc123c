#include "test_registry.h"

#include "secure_store_fakes.h"

#include "config/brand_config.h"
#include "services/file_logger.h"
#include "services/log_redaction.h"
#include "services/secure_storage.h"
#include "stand_in_service.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <thread>

class FileLoggerTest : public QObject {
    Q_OBJECT
private:
    // The fields of a multipart/form-data body, in the order sent. A file field carries its file name.
    struct LogUploadForm {
        QStringList names;
        QHash<QString, QByteArray> values;
        QHash<QString, QString> fileNames;
    };

    static LogUploadForm parseForm(const StandInRequest& request)
    {
        LogUploadForm form;
        const QByteArray type = request.header("content-type");
        const qsizetype at = type.indexOf("boundary=");
        if (!type.startsWith("multipart/form-data") || at < 0)
            return form;
        QByteArray boundary = type.mid(at + 9).trimmed();
        if (boundary.startsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        const QByteArray delimiter = "--" + boundary;
        qsizetype from = request.body.indexOf(delimiter);
        while (from >= 0) {
            from += delimiter.size();
            if (request.body.mid(from, 2) == "--")
                break;
            const qsizetype next = request.body.indexOf("\r\n" + delimiter, from);
            if (next < 0)
                break;
            const QByteArray part = request.body.mid(from + 2, next - from - 2); // after the CRLF of the delimiter line
            const qsizetype split = part.indexOf("\r\n\r\n");
            const QByteArray headers = part.left(split);
            const QRegularExpression nameOf(QStringLiteral("(?<![a-z])name=\"([^\"]*)\""));
            const QRegularExpression fileOf(QStringLiteral("filename=\"([^\"]*)\""));
            const QString headerText = QString::fromUtf8(headers);
            const QString name = nameOf.match(headerText).captured(1);
            form.names << name;
            form.values.insert(name, part.mid(split + 4));
            if (const auto file = fileOf.match(headerText); file.hasMatch())
                form.fileNames.insert(name, file.captured(1));
            from = next + 2;
        }
        return form;
    }

    std::unique_ptr<QTemporaryDir> documents_;
    std::unique_ptr<StandInService> service_;
    std::optional<LogUploadRequest> sent_;
    LogUploadForm sentForm_;
    int answerStatus_ = 200;
    bool dropConnection_ = false;
    std::function<void()> whileUploading_;

    QByteArray logContent() const
    {
        QFile file(FileLogger::getLogFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeLog(const QByteArray& content) const
    {
        QFile file(FileLogger::getLogFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private slots:
    void initTestCase()
    {
        BrandConfig::initialize();
        FileLogger::setDeviceIdProvider([](QString*) { return std::optional<QString>(QStringLiteral("device-1")); });
        FileLogger::setUploadSender({}); // the real network request
    }
    void cleanupTestCase() { FileLogger::setUploadBaseUrl({}); }

    // Messages come from any thread while the UI thread may move the log (sign-out, tests): no entry is
    // lost or torn, and nothing reads a path while it is replaced (the sanitizer build watches this one).
    void logsFromAnotherThreadWhileTheFolderMoves()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        std::atomic<bool> done = false;
        std::thread writer([&] {
            for (int i = 0; i < 400; ++i)
                FileLogger::log(QStringLiteral("entry %1").arg(i));
            done = true;
        });
        int moves = 0;
        while (!done) {
            FileLogger::setDocumentsFolder(moves++ % 2 ? first.path() : second.path());
            (void)FileLogger::getLogFilePath();
        }
        writer.join();
        FileLogger::setDocumentsFolder(first.path());
        int entries = 0;
        for (const QString& folder : { first.path(), second.path() }) {
            FileLogger::setDocumentsFolder(folder);
            QFile file(FileLogger::getLogFilePath());
            if (file.open(QIODevice::ReadOnly))
                entries += file.readAll().count("] entry ");
        }
        QCOMPARE(entries, 400);
        FileLogger::setDocumentsFolder(QString());
    }
    void init()
    {
        documents_ = std::make_unique<QTemporaryDir>();
        FileLogger::setDocumentsFolder(documents_->path());
        SerializedSecureStorage::setInstanceBackend(std::make_unique<ScriptedSecureStoreBackend>());
        sent_.reset();
        sentForm_ = {};
        answerStatus_ = 200;
        dropConnection_ = false;
        whileUploading_ = {};
        service_ = std::make_unique<StandInService>();
        QVERIFY(service_->listen());
        FileLogger::setUploadBaseUrl(service_->url().toString());
        service_->route("POST", QStringLiteral("/upload/system-logs"), [this](const StandInRequest& request, StandInReply& reply) {
            const LogUploadForm form = parseForm(request);
            sentForm_ = form;
            sent_ = LogUploadRequest {service_->url(request.path), form.fileNames.value(QStringLiteral("file")),
                                      form.values.value(QStringLiteral("file")),
                                      QString::fromUtf8(form.values.value(QStringLiteral("source"))),
                                      QString::fromUtf8(form.values.value(QStringLiteral("userId")))};
            if (whileUploading_)
                whileUploading_();
            if (dropConnection_)
                reply.dropConnection();
            else
                reply.send(answerStatus_, "{}", "application/json");
        });
    }

    void firstLogCreatesFolderAndFileAndRecoversWhenDeleted()
    {
        FileLogger::log(QStringLiteral("[LIFECYCLE] started"));
        const QString folder = documents_->path() + QStringLiteral("/orlo-quenby-production");
        QCOMPARE(FileLogger::getLogFilePath(), folder + QStringLiteral("/http_logs.txt"));
        QVERIFY(logContent().endsWith("] [LIFECYCLE] started\n"));
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\] )"))
                    .match(QString::fromUtf8(logContent()))
                    .hasMatch());

        QVERIFY(QDir(folder).removeRecursively());
        FileLogger::log(QStringLiteral("[LIFECYCLE] lost")); // fails, and forgets the folder
        FileLogger::log(QStringLiteral("[LIFECYCLE] again"));
        QVERIFY(logContent().endsWith("] [LIFECYCLE] again\n"));
    }

    void capKeepsTheNewestEntries()
    {
        const QByteArray filler(1000, 'x');
        QByteArray content;
        for (int i = 0; content.size() <= FileLogger::kMaxLogBytes; ++i)
            content += "[2024-01-01T00:00:00.000] old " + QByteArray::number(i) + ' ' + filler + "\n  stack line\n";
        writeLog(content);
        FileLogger::log(QStringLiteral("[LIFECYCLE] newest"));
        const QByteArray kept = logContent();
        QVERIFY(kept.size() <= FileLogger::kTrimmedLogBytes);
        QVERIFY(kept.size() > FileLogger::kTrimmedLogBytes - 2000);
        QVERIFY(kept.startsWith("[2024-01-01T00:00:00.000] old "));
        QVERIFY(kept.endsWith("] [LIFECYCLE] newest\n"));
    }

    void tokensNeverReachTheFile()
    {
        const QString token = QStringLiteral("tok-SECRET-123");
        FileLogger::log(QStringLiteral("[REQUEST] POST ") + redactUrl(QUrl(QStringLiteral("https://api.example/auth/refresh?refresh_token=") + token))
                        + QStringLiteral(" [Data: ") + redactBody(QStringLiteral(R"({"user":"u","access_token":"%1"})").arg(token).toUtf8())
                        + QLatin1Char(']'));
        FileLogger::log(QStringLiteral("[ERROR] ") + redactBody(QStringLiteral("Authorization: Bearer %1").arg(token).toUtf8()));
        const QByteArray written = logContent();
        QVERIFY(written.contains("refresh_token=***"));
        QVERIFY(written.contains("access_token: ***"));
        QVERIFY(!written.contains(token.toUtf8()));
    }

    void uploadSendsAMaskedCopyAndClearsOnlyTheUploadedPart()
    {
        SerializedSecureStorage::instance().write(QStringLiteral("user_id"), QStringLiteral("u42"));
        // Lines that reached the file unmasked (written before masking, or by hand): the upload masks them.
        const QByteArray token = "tok-PLANTED-987";
        writeLog("[2024-01-01T00:00:00.000] [AUTH] body {\"password\":\"hunter2\",\"access_token\":\"" + token + "\"}\n"
                 "[2024-01-01T00:00:01.000] [REQUEST] GET https://api.example/x?refresh_token=" + token + "\n"
                 "[2024-01-01T00:00:02.000] [ERROR] Authorization: Bearer " + token + "\n");
        whileUploading_ = [] { FileLogger::log(QStringLiteral("[LIFECYCLE] written during the upload")); };

        const auto outcome = QCoro::waitFor(FileLogger::uploadLogFileToBackend());
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QVERIFY(sent_);
        QCOMPARE(sent_->url.path(), QStringLiteral("/upload/system-logs"));
        QCOMPARE(sentForm_.names, (QStringList {QStringLiteral("file"), QStringLiteral("source"), QStringLiteral("userId"), QStringLiteral("logType")}));
        QCOMPARE(sentForm_.values.value(QStringLiteral("logType")), QByteArray("debug"));
        QVERIFY(QRegularExpression(QStringLiteral("^u42-\\d{12}\\.log$")).match(sent_->fileName).hasMatch());
        QCOMPARE(sent_->source, QStringLiteral("device-1"));
        QCOMPARE(sent_->userId, QStringLiteral("u42"));
        QVERIFY(sent_->fileContent.contains("\"password\":***"));
        QVERIFY(sent_->fileContent.contains("refresh_token=***"));
        QVERIFY(sent_->fileContent.contains("Authorization: ***"));
        const StandInRequest received = service_->requests().constLast();
        QVERIFY(!received.body.contains(token));
        QVERIFY(!received.body.contains("hunter2"));
        QVERIFY(!received.target.contains(token));

        // What was written while the upload ran is kept; everything uploaded is gone.
        QVERIFY(logContent().endsWith("] [LIFECYCLE] written during the upload\n"));
        QCOMPARE(logContent().count('\n'), 1);
        QVERIFY(!QFile::exists(QFileInfo(FileLogger::getLogFilePath()).absolutePath() + QStringLiteral("/http_logs_upload.txt")));
    }

    void uploadWithAnEmptyLogSendsNothing()
    {
        const auto outcome = QCoro::waitFor(FileLogger::uploadLogFileToBackend());
        QCOMPARE(outcome.error, QStringLiteral("No log file found or file is empty"));
        QVERIFY(service_->requests().isEmpty());
    }

    void failedUploadKeepsTheLog_data()
    {
        QTest::addColumn<int>("status"); // 0: the connection is dropped
        QTest::addColumn<QString>("error");
        QTest::newRow("status 201 is not success") << 201 << QStringLiteral("Upload failed with status code: 201");
        QTest::newRow("server error") << 500 << QStringLiteral("Upload failed with status code: 500");
        QTest::newRow("connection dropped") << 0 << QString();
    }
    void failedUploadKeepsTheLog()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        answerStatus_ = status;
        dropConnection_ = status == 0;
        FileLogger::log(QStringLiteral("[LIFECYCLE] keep me"));
        const QByteArray before = logContent();
        const auto outcome = QCoro::waitFor(FileLogger::uploadLogFileToBackend());
        QVERIFY(!outcome.ok);
        if (error.isEmpty())
            QVERIFY(!outcome.error.isEmpty());
        else
            QCOMPARE(outcome.error, error);
        QCOMPARE(logContent(), before);
        QCOMPARE(sent_->userId, QStringLiteral("unknown"));
        QVERIFY(sent_->fileName.startsWith(QStringLiteral("unknown-")));
        QVERIFY(!QFile::exists(QFileInfo(FileLogger::getLogFilePath()).absolutePath() + QStringLiteral("/http_logs_upload.txt")));
    }

    void uploadSendsTheNewestFourMebibytesFromALineStart_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("whole");
        QTest::newRow("exactly 4 MiB is sent whole") << 0 << true;
        QTest::newRow("one byte more loses the cut first line") << 1 << false;
    }
    void uploadSendsTheNewestFourMebibytesFromALineStart()
    {
        QFETCH(int, extra);
        QFETCH(bool, whole);
        const QByteArray line = QByteArray(1023, 'a') + '\n';
        QByteArray content;
        while (content.size() < FileLogger::kMaxUploadBytes)
            content += line;
        content = content.left(FileLogger::kMaxUploadBytes - 1) + '\n';
        content.prepend(QByteArray(extra, 'b'));
        writeLog(content);
        QVERIFY(QCoro::waitFor(FileLogger::uploadLogFileToBackend()).ok);
        if (whole)
            QCOMPARE(sent_->fileContent, content);
        else
            QCOMPARE(sent_->fileContent, content.mid(content.indexOf('\n') + 1));
    }
};

QUENBY_TEST(FileLoggerTest)

#include "file_logger_test.moc"
