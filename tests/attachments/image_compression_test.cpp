#include "test_registry.h"

#include "log_capture.h"
#include "task_outcome.h"

#include "services/attachments/image_compression.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A smooth picture: compresses well, so its file stays small whatever its size.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, 128);
    }
    return image;
}

// Noise: hardly compresses, so a PNG of it is about three bytes a pixel.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QSize decodedSize(const QByteArray& bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image.size();
}

Attachment imageFile(const QString& path, const QString& name, const QByteArray& bytes, const QString& mimeType)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    file.close();
    return Attachment::fromLocalFile(name, QStringLiteral("att-1"), path, mimeType, bytes.size());
}

Attachment compressNow(const Attachment& attachment)
{
    auto outcome = startTaskOutcome(compressAttachmentIfImage(attachment));
    if (!QTest::qWaitFor([&] { return outcome->done; }, 30'000))
        qFatal("the compression did not finish");
    return outcome->value;
}

} // namespace

class ImageCompressionTest : public QObject {
    Q_OBJECT
private slots:
    void fitsTheLongerSideInto2600Pixels_data()
    {
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("landscape photo") << QSize(4000, 3000) << QSize(2600, 1950);
        QTest::newRow("portrait photo") << QSize(3000, 4000) << QSize(1950, 2600);
        QTest::newRow("exactly 2600 stays") << QSize(2600, 1000) << QSize(2600, 1000);
        QTest::newRow("small stays") << QSize(2000, 1500) << QSize(2000, 1500);
        QTest::newRow("rounded to the nearest pixel") << QSize(3000, 1001) << QSize(2600, 868);
        QTest::newRow("a thin strip keeps one pixel") << QSize(10000, 1) << QSize(2600, 1);
    }
    void fitsTheLongerSideInto2600Pixels()
    {
        QFETCH(QSize, input);
        QFETCH(QSize, fitted);
        QCOMPARE(ImageCompression::fittedSize(input), fitted);
    }

    // Quality 82 first, then 70, then 60 while the output is over the limit; the last attempt stands.
    void stepsTheQualityDownWhileTooLarge_data()
    {
        QTest::addColumn<int>("limitFrom"); // the quality whose output size sets the limit
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("quality");
        QTest::newRow("fits at 82") << 82 << 0 << 82;
        QTest::newRow("one byte over at 82") << 82 << -1 << 70;
        QTest::newRow("fits at 70") << 70 << 0 << 70;
        QTest::newRow("over at 70") << 70 << -1 << 60;
        QTest::newRow("still over at 60 keeps 60") << 60 << -1 << 60;
    }
    void stepsTheQualityDownWhileTooLarge()
    {
        QFETCH(int, limitFrom);
        QFETCH(int, offset);
        QFETCH(int, quality);
        const QImage image = noise(300, 300);
        const qint64 limit = encoded(image, "jpeg", limitFrom).size() + offset;
        const ImageCompression::Encoded out = ImageCompression::encodeStepped(image, limit);
        QCOMPARE(out.quality, quality);
        QCOMPARE(out.bytes, encoded(image, "jpeg", quality));
    }

    void compressesOnlyLargeImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QSize>("size");
        QTest::newRow("small photo within 2600 px") << encoded(gradient(2000, 1500), "jpeg", 90) << false << QSize();
        QTest::newRow("side over 2600 px") << encoded(gradient(4000, 3000), "jpeg", 90) << true << QSize(2600, 1950);
        // About 4.3 MB of PNG, within 2600 px: re-encoded, not resized.
        QTest::newRow("large PNG within 2600 px") << encoded(noise(1200, 1200), "png") << true << QSize(1200, 1200);
        QTest::newRow("not an image") << QByteArray(4'000'000, 'x') << false << QSize();
    }
    void compressesOnlyLargeImages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, compressed);
        QFETCH(QSize, size);
        if (QTest::currentDataTag() == QByteArrayLiteral("large PNG within 2600 px"))
            QVERIFY(bytes.size() > ImageCompression::kMaxBytes);
        const auto result = compressImageForChatAttachment({ bytes });
        QCOMPARE(result.has_value(), compressed);
        if (!result)
            return;
        QVERIFY(result->bytes.startsWith("\xff\xd8")); // JPEG
        QCOMPARE(decodedSize(result->bytes), size);
    }

    void theOrientationIsAppliedBeforeScaling()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(gradient(3000, 100)));
        QBuffer probe(&bytes);
        QImageReader reader(&probe);
        reader.setAutoTransform(true);
        if (reader.read().size() != QSize(100, 3000))
            QSKIP("this JPEG writer does not record an orientation");
        const auto result = compressImageForChatAttachment({ bytes });
        QVERIFY(result);
        QCOMPARE(decodedSize(result->bytes), QSize(87, 2600));
    }

    void aLargePhotoBecomesAJpegCopyWithTheSameId()
    {
        QTemporaryDir dir;
        const Attachment photo = imageFile(dir.filePath(QStringLiteral("IMG_1.heic.png")), QStringLiteral("IMG_1.heic.png"),
                                           encoded(gradient(4000, 3000), "png"), QStringLiteral("image/png"));
        auto outcome = startTaskOutcome(compressAttachmentIfImage(photo));
        // The work runs on a worker: the caller's thread is free until it is done.
        QVERIFY(!outcome->done);
        QVERIFY(QTest::qWaitFor([&] { return outcome->done; }, 30'000));
        const Attachment out = outcome->value;
        QCOMPARE(out.id, photo.id);
        QCOMPARE(out.fileName, QStringLiteral("IMG_1.heic.jpg"));
        QCOMPARE(out.mimeType, QStringLiteral("image/jpeg"));
        QCOMPARE(out.fileType, AttachmentFileType::IMAGE);
        QCOMPARE(out.uploadStatus, UploadStatus::pending);
        QVERIFY(out.localPath && *out.localPath != *photo.localPath);
        QFile written(*out.localPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QCOMPARE(out.size, bytes.size());
        QCOMPARE(decodedSize(bytes), QSize(2600, 1950));
        written.remove();
    }

    void otherAttachmentsAndFailuresKeepTheOriginal()
    {
        QTemporaryDir dir;
        // A document is never read.
        Attachment document = Attachment::fromLocalFile(QStringLiteral("a.pdf"), QStringLiteral("d"),
                                                        dir.filePath(QStringLiteral("missing.pdf")),
                                                        QStringLiteral("application/pdf"), 1);
        QCOMPARE(compressNow(document).localPath, document.localPath);

        // An image without a local path (already on the server) is left alone.
        Attachment remote = document;
        remote.fileType = AttachmentFileType::IMAGE;
        remote.localPath.reset();
        QVERIFY(!compressNow(remote).localPath);

        // An image whose file is gone falls back to the original and says so.
        LogCapture log;
        Attachment gone = Attachment::fromLocalFile(QStringLiteral("b.png"), QStringLiteral("g"),
                                                    dir.filePath(QStringLiteral("gone.png")),
                                                    QStringLiteral("image/png"), 1);
        const Attachment out = compressNow(gone);
        QCOMPARE(out.localPath, gone.localPath);
        QCOMPARE(out.fileName, QStringLiteral("b.png"));
        QVERIFY(log.texts().join(u'\n').contains(QStringLiteral("[ImageCompression] compression failed, using original: ")));
    }
};

QUENBY_TEST(ImageCompressionTest)

#include "image_compression_test.moc"
