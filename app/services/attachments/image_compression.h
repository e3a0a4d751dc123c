// Recompression of large images before they are uploaded as chat attachments: an image above 3.5 MiB or
// with a side longer than 2600 pixels is turned upright, scaled down to fit 2600 pixels and sent as JPEG.
#pragma once

#include "models/attachment.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>

#include <optional>

// What the background worker receives and gives back: bytes only.
struct ImageCompressionRequest {
    QByteArray bytes;
};
struct ImageCompressionResult {
    QByteArray bytes; // JPEG
};

namespace ImageCompression {
inline constexpr qint64 kMaxBytes = 3'670'016; // 3.5 MiB
inline constexpr int kMaxSide = 2600;
inline constexpr int kQualitySteps[] = { 82, 70, 60 };

// The size an image of `size` is scaled to so that its longer side is at most kMaxSide (each side rounded
// and clamped to 1..kMaxSide); the size itself when it already fits.
QSize fittedSize(QSize size);

struct Encoded {
    QByteArray bytes;
    int quality = 0;
};
// JPEG at 82, then 70, then 60 while the output is larger than `limit`; the last attempt is kept even when
// it is still larger. Empty bytes when the encoder failed.
Encoded encodeStepped(const QImage& image, qint64 limit = kMaxBytes);
} // namespace ImageCompression

// Runs on a worker thread. Nothing when the bytes do not decode or the image is small enough already.
std::optional<ImageCompressionResult> compressImageForChatAttachment(const ImageCompressionRequest& request);

// The attachment itself, or a copy pointing at a compressed JPEG in the temporary folder (same id, size,
// MIME type "image/jpeg" and the name with ".jpg"). Never throws: a failure keeps the original.
QCoro::Task<Attachment> compressAttachmentIfImage(Attachment attachment);
