#include "services/attachments/image_compression.h"

#include "toolkit/log_categories.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ImageCompression {

QSize fittedSize(QSize size)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= kMaxSide)
        return size;
    const double scale = double(kMaxSide) / double(longer);
    const auto side = [&](int value) { return std::clamp(int(std::lround(value * scale)), 1, kMaxSide); };
    return QSize(side(size.width()), side(size.height()));
}

namespace {

QByteArray encodeJpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

Encoded encodeStepped(const QImage& image, qint64 limit)
{
    Encoded out;
    for (int quality : kQualitySteps) {
        out.bytes = encodeJpeg(image, quality);
        out.quality = quality;
        if (out.bytes.isEmpty() || out.bytes.size() <= limit)
            break;
    }
    return out;
}

} // namespace ImageCompression

std::optional<ImageCompressionResult> compressImageForChatAttachment(const ImageCompressionRequest& request)
{
    using namespace ImageCompression;
    QByteArray bytes = request.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize stored = reader.size();
    // The orientation the file records is applied to the pixels as they are read.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QSize raw = stored.isValid() ? stored : image.size();
    if (request.bytes.size() <= kMaxBytes && std::max(raw.width(), raw.height()) <= kMaxSide)
        return std::nullopt;

    const QSize target = fittedSize(image.size());
    if (target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG has no alpha: flatten transparent pixels onto white rather than black.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    Encoded encoded = encodeStepped(image);
    if (encoded.bytes.isEmpty())
        return std::nullopt;
    return ImageCompressionResult { std::move(encoded.bytes) };
}

namespace {

QString jpegName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    return stem + QStringLiteral(".jpg");
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    return file.readAll();
}

void writeFlushed(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace

QCoro::Task<Attachment> compressAttachmentIfImage(Attachment attachment)
{
    if (attachment.fileType != AttachmentFileType::IMAGE || !attachment.localPath)
        co_return attachment;
    try {
        ImageCompressionRequest request { readAll(*attachment.localPath) };
        std::optional<ImageCompressionResult> result
            = co_await QtConcurrent::run(&compressImageForChatAttachment, std::move(request));
        if (!result)
            co_return attachment;
        const QString name = jpegName(attachment.fileName);
        const QString path = QDir::tempPath() + u'/' + Attachment::generateId(name);
        writeFlushed(path, result->bytes);
        Attachment::Changes changes;
        changes.localPath = path;
        changes.size = result->bytes.size();
        changes.mimeType = QStringLiteral("image/jpeg");
        changes.fileName = name;
        co_return attachment.copyWith(changes);
    } catch (const std::exception& error) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ImageCompression] compression failed, using original: ")
                + QString::fromStdString(error.what());
        co_return attachment;
    }
}
