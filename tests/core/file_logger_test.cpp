#include "test_registry.h"

#include "secure_store_fakes.h"

#include "config/brand_config.h"
#include "services/file_logger.h"
#include "services/log_redaction.h"
#include "services/secure_storage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class FileLoggerTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> documents_;
    std::optional<LogUploadRequest> sent_;
    int answerStatus_ = 200;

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
        FileLogger::setUploadSender([this](LogUploadRequest request) -> QCoro::Task<LogUploadReply> {
            sent_ = request;
            co_return LogUploadReply {answerStatus_, {}};
        });
    }
    void init()
    {
        documents_ = std::make_unique<QTemporaryDir>();
        FileLogger::setDocumentsFolder(documents_->path());
        SerializedSecureStorage::setInstanceBackend(std::make_unique<ScriptedSecureStoreBackend>());
        sent_.reset();
        answerStatus_ = 200;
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

    void uploadSendsAMaskedCopyAndClearsTheLog()
    {
        SerializedSecureStorage::instance().write(QStringLiteral("user_id"), QStringLiteral("u42"));
        FileLogger::log(QStringLiteral("[AUTH] body {\"password\":\"hunter2\"}"));
        const auto outcome = QCoro::waitFor(FileLogger::uploadLogFileToBackend());
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QVERIFY(sent_);
        QCOMPARE(sent_->url.path(), QStringLiteral("/upload/system-logs"));
        QVERIFY(QRegularExpression(QStringLiteral(R"(^u42-\d{12}\.log$)")).match(sent_->fileName).hasMatch());
        QCOMPARE(sent_->source, QStringLiteral("device-1"));
        QCOMPARE(sent_->userId, QStringLiteral("u42"));
        QVERIFY(sent_->fileContent.contains("\"password\":***"));
        QVERIFY(!sent_->fileContent.contains("hunter2"));
        QCOMPARE(logContent(), QByteArray());
        QVERIFY(!QFile::exists(QFileInfo(FileLogger::getLogFilePath()).absolutePath() + QStringLiteral("/http_logs_upload.txt")));
    }

    void uploadFailures()
    {
        auto outcome = QCoro::waitFor(FileLogger::uploadLogFileToBackend());
        QCOMPARE(outcome.error, QStringLiteral("No log file found or file is empty"));
        QVERIFY(!sent_);

        FileLogger::log(QStringLiteral("[LIFECYCLE] keep me"));
        answerStatus_ = 201;
        outcome = QCoro::waitFor(FileLogger::uploadLogFileToBackend());
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error, QStringLiteral("Upload failed with status code: 201"));
        QVERIFY(logContent().contains("keep me"));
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
