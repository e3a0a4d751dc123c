#include "test_registry.h"

#include "task_outcome.h"

#include "services/attachments/attachment_intake.h"
#include "services/attachments/attachment_staging_controller.h"
#include "services/attachments/clipboard_paste_service.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Puts `urls` (and `image`, when given) on the real clipboard of this process.
void putOnClipboard(const QList<QUrl>& urls, const QImage& image = {})
{
    auto* data = new QMimeData;
    if (!urls.isEmpty())
        data->setUrls(urls);
    if (!image.isNull())
        data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
}

QString makeFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot make the fixture file");
    return path;
}

} // namespace

class ClipboardPasteTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    void mapsExtensionsToMimeTypes_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("mimeType");
        QTest::newRow("pdf") << QStringLiteral("pdf") << QStringLiteral("application/pdf");
        QTest::newRow("upper case") << QStringLiteral("JPEG") << QStringLiteral("image/jpeg");
        QTest::newRow("pptx") << QStringLiteral("pptx")
                              << QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation");
        QTest::newRow("heic") << QStringLiteral("heic") << QStringLiteral("image/heic");
        QTest::newRow("mov") << QStringLiteral("mov") << QStringLiteral("video/quicktime");
        QTest::newRow("unknown") << QStringLiteral("zip") << QStringLiteral("application/octet-stream");
        QTest::newRow("none") << QString() << QStringLiteral("application/octet-stream");
    }
    void mapsExtensionsToMimeTypes()
    {
        QFETCH(QString, extension);
        QFETCH(QString, mimeType);
        QCOMPARE(ClipboardPasteService::mimeFromExtension(extension), mimeType);
    }

    void readsFilesButNotFolders()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString pdf = makeFile(dir, QStringLiteral("Quote.PDF"), 1234);
        const QString plain = makeFile(dir, QStringLiteral("notes"), 5);
        putOnClipboard({ QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder"))), QUrl::fromLocalFile(pdf),
                         QUrl::fromLocalFile(dir.filePath(QStringLiteral("vanished.txt"))), QUrl::fromLocalFile(plain) },
                       QImage(4, 4, QImage::Format_RGB32));

        ClipboardPasteService service(dir.path());
        const QList<PastedFile> files = service.read(10);
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).path, pdf);
        QCOMPARE(files.at(0).name, QStringLiteral("Quote.PDF"));
        QCOMPARE(files.at(0).mimeType, QStringLiteral("application/pdf"));
        QCOMPARE(files.at(0).size, 1234);
        QCOMPARE(files.at(1).name, QStringLiteral("notes"));
        QCOMPARE(files.at(1).mimeType, QStringLiteral("application/octet-stream"));
        // Files win over the image: nothing was written to the paste folder.
        QVERIFY(!QDir(service.pasteFolder()).exists());
    }

    void readsNoMoreThanTheMaximum_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("count");
        QTest::newRow("fewer than held") << 2 << 2;
        QTest::newRow("more than held") << 5 << 3;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void readsNoMoreThanTheMaximum()
    {
        QFETCH(int, maximum);
        QFETCH(int, count);
        QTemporaryDir dir;
        putOnClipboard({ QUrl::fromLocalFile(makeFile(dir, QStringLiteral("a.txt"), 1)),
                         QUrl::fromLocalFile(makeFile(dir, QStringLiteral("b.txt"), 1)),
                         QUrl::fromLocalFile(makeFile(dir, QStringLiteral("c.txt"), 1)) });
        QCOMPARE(ClipboardPasteService(dir.path()).read(maximum).size(), count);
    }

    void writesAPastedImageAndPrunesOldOnes()
    {
        QTemporaryDir dir;
        ClipboardPasteService service(dir.path());
        QVERIFY(QDir().mkpath(service.pasteFolder()));
        const QString old = QDir(service.pasteFolder()).filePath(QStringLiteral("pasted-image-1.png"));
        const QString recent = QDir(service.pasteFolder()).filePath(QStringLiteral("pasted-image-2.png"));
        for (const auto& [path, age] : { std::pair { old, 86'400 + 60 }, std::pair { recent, 86'400 - 60 } }) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            QVERIFY(file.flush());
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-age), QFileDevice::FileModificationTime));
        }

        QImage image(30, 20, QImage::Format_ARGB32);
        image.fill(Qt::red);
        putOnClipboard({}, image);
        const QList<PastedFile> files = service.read(10);
        QCOMPARE(files.size(), 1);
        const PastedFile pasted = files.first();
        QCOMPARE(pasted.mimeType, QStringLiteral("image/png"));
        QVERIFY(pasted.name.startsWith(QStringLiteral("pasted-image-")) && pasted.name.endsWith(QStringLiteral(".png")));
        QCOMPARE(QFileInfo(pasted.path).absolutePath(), QFileInfo(service.pasteFolder()).absoluteFilePath());
        QCOMPARE(pasted.size, QFileInfo(pasted.path).size());
        QCOMPARE(QImage(pasted.path).size(), QSize(30, 20));
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(recent));
    }

    void makesThePasteFolderWhenMissing()
    {
        QTemporaryDir dir;
        ClipboardPasteService service(dir.filePath(QStringLiteral("deeper/still")));
        putOnClipboard({}, QImage(2, 2, QImage::Format_RGB32));
        QCOMPARE(service.read(1).size(), 1);
        QVERIFY(QDir(service.pasteFolder()).exists());
    }

    // The input bars' paste key: what the clipboard gives is staged with the type it was read with.
    void aPastedImageIsStagedThroughTheIntake()
    {
        QTemporaryDir dir;
        putOnClipboard({}, QImage(8, 8, QImage::Format_RGB32));
        AttachmentStagingController staging;
        QList<AttachmentIntakeFile> files;
        for (const PastedFile& pasted : ClipboardPasteService(dir.path()).read(AttachmentIntake::kMaxFiles - staging.count()))
            files << AttachmentIntakeFile::fromPasted(pasted);
        QCOMPARE(files.size(), 1);
        AttachmentUpload upload = [](const Attachment& a, std::function<void(int)>) -> QCoro::Task<Attachment> {
            Attachment::Changes done;
            done.uploadStatus = UploadStatus::success;
            co_return a.copyWith(done);
        };
        auto outcome = startVoidTaskOutcome(
            AttachmentIntake::addFiles(files, QStringLiteral("HomeStyleInputBar"), &staging, upload, {}));
        QVERIFY(QTest::qWaitFor([&] { return outcome->done; }, 10'000));
        QCOMPARE(staging.count(), 1);
        const Attachment staged = staging.attachments().first();
        QCOMPARE(staged.mimeType, QStringLiteral("image/png"));
        QCOMPARE(staged.fileType, AttachmentFileType::IMAGE);
        QCOMPARE(staged.localPath, files.first().path);
        QCOMPARE(staged.uploadStatus, UploadStatus::success);
    }

    void anEmptyClipboardGivesNothing()
    {
        QTemporaryDir dir;
        QGuiApplication::clipboard()->setText(QStringLiteral("just words"));
        QVERIFY(ClipboardPasteService(dir.path()).read(10).isEmpty());
    }
};

QUENBY_TEST(ClipboardPasteTest)

#include "clipboard_paste_test.moc"
