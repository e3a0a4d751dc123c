#include "test_registry.h"

#include "log_capture.h"
#include "task_outcome.h"

#include "services/attachments/attachment_intake.h"
#include "services/attachments/attachment_staging_controller.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace intake_fixture {

// Lets a test hold an upload open and finish it when it chooses.
class UploadGate : public QObject {
    Q_OBJECT
signals:
    void released();
};

// A stand-in for the file upload service: records each call, reports 40 %, optionally waits at the gate,
// then returns what `answer` makes of the attachment (or throws when it says so).
struct FakeUpload {
    QStringList started; // file names in the order their uploads began
    QList<Attachment> received;
    UploadGate* gate = nullptr;
    std::function<Attachment(const Attachment&)> answer = [](const Attachment& a) {
        Attachment::Changes changes;
        changes.uploadStatus = UploadStatus::success;
        changes.uploadProgress = 100;
        changes.id = QStringLiteral("server-") + a.fileName;
        changes.url = QStringLiteral("https://files.test/") + a.fileName;
        return a.copyWith(changes);
    };
    std::optional<QString> throwText;

    AttachmentUpload function()
    {
        return [this](const Attachment& attachment, std::function<void(int)> onProgress) -> QCoro::Task<Attachment> {
            started << attachment.fileName;
            received << attachment;
            onProgress(40);
            if (gate)
                co_await qCoro(gate, &UploadGate::released);
            if (throwText)
                throw std::runtime_error(throwText->toStdString());
            co_return answer(attachment);
        };
    }
};

struct Toasts {
    QStringList errors;
    QStringList warnings; // "title" or "title|message"

    AttachmentIntake::Callbacks callbacks()
    {
        AttachmentIntake::Callbacks c;
        c.onError = [this](const QString& message) { errors << message; };
        c.onWarning = [this](const QString& title, const std::optional<QString>& message) {
            warnings << (message ? title + u'|' + *message : title);
        };
        return c;
    }
};

class IntakeFixture {
public:
    IntakeFixture() { QVERIFY(dir.isValid()); }

    AttachmentIntakeFile file(const QString& name, qint64 size = 16, std::optional<QString> mimeType = std::nullopt)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
            qFatal("cannot make the fixture file");
        return { name, path, mimeType };
    }
    AttachmentIntakeFile image(const QString& name, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        if (!picture.save(path, "PNG"))
            qFatal("cannot write the fixture image");
        return { name, path, std::nullopt };
    }
    void preStage(int count)
    {
        for (int i = 0; i < count; ++i) {
            Attachment a = Attachment::fromLocalFile(QStringLiteral("old%1.txt").arg(i), QStringLiteral("old%1").arg(i),
                                                     QStringLiteral("/nowhere"), QStringLiteral("text/plain"), 1);
            a.uploadStatus = UploadStatus::success;
            staging.add(a);
        }
    }
    std::shared_ptr<TaskVoidOutcome> start(QList<AttachmentIntakeFile> files, AttachmentIntake::Callbacks callbacks)
    {
        return startVoidTaskOutcome(AttachmentIntake::addFiles(std::move(files), QStringLiteral("DesktopInputBar"),
                                                               &staging, upload.function(), std::move(callbacks)));
    }
    bool run(QList<AttachmentIntakeFile> files, AttachmentIntake::Callbacks callbacks)
    {
        auto outcome = start(std::move(files), std::move(callbacks));
        return QTest::qWaitFor([&] { return outcome->done; }, 30'000) && outcome->error.isEmpty();
    }
    QStringList stagedNames() const
    {
        QStringList names;
        for (const Attachment& a : staging.attachments())
            names << a.fileName;
        return names;
    }

    QTemporaryDir dir;
    AttachmentStagingController staging;
    FakeUpload upload;
    Toasts toasts;
};

} // namespace intake_fixture

using namespace intake_fixture;

class AttachmentIntakeTest : public QObject {
    Q_OBJECT
private slots:
    void keepsAtMostTenStaged_data()
    {
        QTest::addColumn<int>("alreadyStaged");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("room for all") << 0 << 3 << 3 << QStringList();
        QTest::newRow("exactly fills") << 7 << 3 << 3 << QStringList();
        QTest::newRow("8 staged, 5 given") << 8 << 5 << 2 << QStringList { QStringLiteral("Maximum 10 files allowed|Kept the first 2.") };
        QTest::newRow("empty list") << 0 << 0 << 0 << QStringList();
        QTest::newRow("full") << 10 << 1 << 0 << QStringList { QStringLiteral("Maximum 10 files allowed") };
        QTest::newRow("over full") << 11 << 2 << 0 << QStringList { QStringLiteral("Maximum 10 files allowed") };
    }
    void keepsAtMostTenStaged()
    {
        QFETCH(int, alreadyStaged);
        QFETCH(int, given);
        QFETCH(int, kept);
        QFETCH(QStringList, warnings);
        IntakeFixture f;
        f.preStage(alreadyStaged);
        QList<AttachmentIntakeFile> files;
        QStringList expected;
        for (int i = 0; i < given; ++i) {
            files << f.file(QStringLiteral("f%1.pdf").arg(i));
            if (i < kept)
                expected << QStringLiteral("f%1.pdf").arg(i);
        }
        QVERIFY(f.run(files, f.toasts.callbacks()));
        QCOMPARE(f.toasts.warnings, warnings);
        QCOMPARE(f.upload.started, expected);
        QCOMPARE(f.staging.count(), alreadyStaged + kept);
    }

    void refusesFilesOver25MiB_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly 25 MiB") << qint64(26'214'400) << true;
        QTest::newRow("one byte more") << qint64(26'214'401) << false;
        QTest::newRow("empty file") << qint64(0) << true;
    }
    void refusesFilesOver25MiB()
    {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        IntakeFixture f;
        QVERIFY(f.run({ f.file(QStringLiteral("big.mov"), size), f.file(QStringLiteral("next.txt")) },
                      f.toasts.callbacks()));
        const QStringList warnings = accepted ? QStringList() : QStringList { QStringLiteral("File too large|Max 25MB.") };
        QCOMPARE(f.toasts.warnings, warnings);
        // A refused file is not staged; the next one is handled all the same.
        const QStringList expected = accepted ? QStringList { QStringLiteral("big.mov"), QStringLiteral("next.txt") }
                                              : QStringList { QStringLiteral("next.txt") };
        QCOMPARE(f.stagedNames(), expected);
        if (accepted) {
            QCOMPARE(f.upload.received.first().size, size);
            QCOMPARE(f.upload.received.first().mimeType, QStringLiteral("video/quicktime"));
            QCOMPARE(f.upload.received.first().fileType, AttachmentFileType::VIDEO);
        }
    }

    void typesFilesByTheirExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mimeType");
        QTest::newRow("upper case") << QStringLiteral("Report.PDF") << QStringLiteral("application/pdf");
        QTest::newRow("last extension") << QStringLiteral("a.tar.docx")
                                        << QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
        QTest::newRow("leading dot only") << QStringLiteral(".csv") << QStringLiteral("application/octet-stream");
        QTest::newRow("trailing dot") << QStringLiteral("notes.") << QStringLiteral("application/octet-stream");
        QTest::newRow("no dot") << QStringLiteral("README") << QStringLiteral("application/octet-stream");
        QTest::newRow("unknown") << QStringLiteral("a.zip") << QStringLiteral("application/octet-stream");
    }
    void typesFilesByTheirExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, mimeType);
        QCOMPARE(AttachmentIntake::mimeTypeForName(name), mimeType);
    }

    void theHandlesOwnTypeWins()
    {
        IntakeFixture f;
        QVERIFY(f.run({ f.file(QStringLiteral("clip"), 8, QStringLiteral("audio/ogg")) }, f.toasts.callbacks()));
        QCOMPARE(f.upload.received.first().mimeType, QStringLiteral("audio/ogg"));
        QCOMPARE(f.upload.received.first().fileType, AttachmentFileType::AUDIO);
    }

    // Each file is staged, uploaded and settled before the next one is even staged.
    void handlesOneFileAtATime()
    {
        IntakeFixture f;
        UploadGate gate;
        f.upload.gate = &gate;
        auto outcome = f.start({ f.file(QStringLiteral("a.txt")), f.file(QStringLiteral("b.txt")) }, f.toasts.callbacks());
        QVERIFY(QTest::qWaitFor([&] { return f.upload.started.size() == 1; }, 10'000));
        QCOMPARE(f.stagedNames(), QStringList { QStringLiteral("a.txt") });
        // The progress report shows on the staged entry while the upload runs.
        QCOMPARE(f.staging.attachments().first().uploadStatus, UploadStatus::uploading);
        QCOMPARE(f.staging.attachments().first().uploadProgress, 40);
        QVERIFY(f.staging.hasActiveUploads());
        QCoreApplication::processEvents();
        QCOMPARE(f.upload.started.size(), 1);

        emit gate.released();
        QVERIFY(QTest::qWaitFor([&] { return f.upload.started.size() == 2; }, 10'000));
        QCOMPARE(f.staging.attachments().first().uploadStatus, UploadStatus::success);
        QCOMPARE(f.staging.attachments().first().id, QStringLiteral("server-a.txt"));
        QCOMPARE(f.stagedNames(), (QStringList { QStringLiteral("a.txt"), QStringLiteral("b.txt") }));
        QVERIFY(!outcome->done);

        emit gate.released();
        QVERIFY(QTest::qWaitFor([&] { return outcome->done; }, 10'000));
        QCOMPARE(f.upload.started, (QStringList { QStringLiteral("a.txt"), QStringLiteral("b.txt") }));
        QVERIFY(!f.staging.hasActiveUploads());
    }

    void failuresStayWithTheirFile()
    {
        IntakeFixture f;
        LogCapture log(QStringLiteral("quenby.chat"));
        AttachmentIntakeFile missing { QStringLiteral("gone.pdf"), f.dir.filePath(QStringLiteral("gone.pdf")), std::nullopt };
        f.upload.throwText = QStringLiteral("connection reset");
        QVERIFY(f.run({ missing, f.file(QStringLiteral("a.pdf")) }, f.toasts.callbacks()));
        QCOMPARE(f.toasts.errors, (QStringList { QStringLiteral("Could not read gone.pdf"), QStringLiteral("Failed to upload a.pdf") }));
        QCOMPARE(f.stagedNames(), QStringList { QStringLiteral("a.pdf") });
        const Attachment failed = f.staging.attachments().first();
        QCOMPARE(failed.uploadStatus, UploadStatus::error);
        QCOMPARE(failed.errorMessage, QStringLiteral("connection reset"));
        const QString lines = log.texts().join(u'\n');
        QVERIFY(lines.contains(QStringLiteral("[DesktopInputBar] Could not read \"gone.pdf\"")));
        QVERIFY(lines.contains(QStringLiteral("[DesktopInputBar] Upload FAILED \"a.pdf\" error=connection reset")));
    }

    void anErrorStatusIsStoredWithoutAToast()
    {
        IntakeFixture f;
        f.upload.answer = [](const Attachment& a) {
            Attachment::Changes changes;
            changes.uploadStatus = UploadStatus::error;
            changes.errorMessage = QStringLiteral("File not found");
            return a.copyWith(changes);
        };
        QVERIFY(f.run({ f.file(QStringLiteral("a.pdf")) }, f.toasts.callbacks()));
        QVERIFY(f.toasts.errors.isEmpty());
        QCOMPARE(f.staging.attachments().first().errorMessage, QStringLiteral("File not found"));
    }

    void aDuplicateStaysStagedAndIsReported()
    {
        IntakeFixture f;
        f.upload.answer = [](const Attachment& a) {
            Attachment::Changes changes;
            changes.uploadStatus = UploadStatus::duplicate;
            return a.copyWith(changes);
        };
        QList<Attachment> duplicates;
        auto callbacks = f.toasts.callbacks();
        callbacks.onDuplicate = [&](const Attachment& a) { duplicates << a; };
        QVERIFY(f.run({ f.file(QStringLiteral("a.pdf")) }, callbacks));
        QCOMPARE(f.staging.attachments().first().uploadStatus, UploadStatus::duplicate);
        QVERIFY(f.staging.hasActiveUploads());
        QCOMPARE(duplicates.size(), 1);
        QCOMPARE(duplicates.first().fileName, QStringLiteral("a.pdf"));
    }

    // A caller that has moved on still gets the entry added, but nothing written after that.
    void writesBackOnlyWhileAllowed()
    {
        IntakeFixture f;
        auto callbacks = f.toasts.callbacks();
        callbacks.canWriteBack = [] { return false; };
        QVERIFY(f.run({ f.file(QStringLiteral("a.pdf")) }, callbacks));
        QCOMPARE(f.upload.started.size(), 1);
        QCOMPARE(f.staging.attachments().first().uploadStatus, UploadStatus::pending);
    }

    // An entry the session has taken over gets its updates through the sink.
    void updatesReachTheSessionAfterAMove()
    {
        IntakeFixture f;
        UploadGate gate;
        f.upload.gate = &gate;
        QList<Attachment> forwarded;
        f.staging.setSessionSink([&](const QString&, const Attachment& a) { forwarded << a; });
        auto outcome = f.start({ f.file(QStringLiteral("a.pdf")) }, f.toasts.callbacks());
        QVERIFY(QTest::qWaitFor([&] { return f.upload.started.size() == 1; }, 10'000));
        f.staging.clear();
        emit gate.released();
        QVERIFY(QTest::qWaitFor([&] { return outcome->done; }, 10'000));
        QCOMPARE(forwarded.size(), 1);
        QCOMPARE(forwarded.first().uploadStatus, UploadStatus::success);
    }

    void largeImagesAreUploadedAsCompressedJpeg()
    {
        IntakeFixture f;
        QVERIFY(f.run({ f.image(QStringLiteral("shot.png"), QSize(3000, 2000)), f.image(QStringLiteral("small.png"), QSize(200, 100)) },
                      f.toasts.callbacks()));
        QCOMPARE(f.upload.received.size(), 2);
        const Attachment big = f.upload.received.at(0);
        QCOMPARE(big.fileName, QStringLiteral("shot.jpg"));
        QCOMPARE(big.mimeType, QStringLiteral("image/jpeg"));
        QVERIFY(big.localPath && *big.localPath != f.dir.filePath(QStringLiteral("shot.png")));
        QCOMPARE(QImage(*big.localPath).size(), QSize(2600, 1733));
        QFile::remove(*big.localPath);
        const Attachment small = f.upload.received.at(1);
        QCOMPARE(small.fileName, QStringLiteral("small.png"));
        QCOMPARE(small.localPath, f.dir.filePath(QStringLiteral("small.png")));
    }
};

QUENBY_TEST(AttachmentIntakeTest)

#include "attachment_intake_test.moc"
