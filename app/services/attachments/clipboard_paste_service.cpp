#include "services/attachments/clipboard_paste_service.h"

#include "toolkit/log_categories.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <stdexcept>

namespace {

constexpr qint64 kPruneAgeSeconds = 86'400;

void logLine(const QString& text)
{
    qCDebug(lcChat).noquote() << QStringLiteral("[ClipboardPasteService] ") + text;
}

QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

ClipboardPasteService::ClipboardPasteService(QString tempRoot)
    : tempRoot_(std::move(tempRoot))
{
}

QString ClipboardPasteService::pasteFolder() const
{
    return QDir(tempRoot_.isEmpty() ? QDir::tempPath() : tempRoot_).filePath(QStringLiteral("quenby_paste"));
}

QString ClipboardPasteService::mimeFromExtension(const QString& extension)
{
    static const QHash<QString, QString> table {
        { QStringLiteral("pdf"), QStringLiteral("application/pdf") },
        { QStringLiteral("doc"), QStringLiteral("application/msword") },
        { QStringLiteral("docx"), QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document") },
        { QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel") },
        { QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet") },
        { QStringLiteral("ppt"), QStringLiteral("application/vnd.ms-powerpoint") },
        { QStringLiteral("pptx"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation") },
        { QStringLiteral("txt"), QStringLiteral("text/plain") },
        { QStringLiteral("csv"), QStringLiteral("text/csv") },
        { QStringLiteral("jpg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("jpeg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("png"), QStringLiteral("image/png") },
        { QStringLiteral("gif"), QStringLiteral("image/gif") },
        { QStringLiteral("webp"), QStringLiteral("image/webp") },
        { QStringLiteral("heic"), QStringLiteral("image/heic") },
        { QStringLiteral("mp4"), QStringLiteral("video/mp4") },
        { QStringLiteral("mov"), QStringLiteral("video/quicktime") },
    };
    return table.value(extension.toLower(), QStringLiteral("application/octet-stream"));
}

QList<PastedFile> ClipboardPasteService::read(int maximum) const
{
    if (maximum <= 0)
        return {};
    QList<PastedFile> files = readFiles(maximum);
    if (!files.isEmpty())
        return files;

    try {
        const QClipboard* board = clipboard();
        const QMimeData* data = board ? board->mimeData() : nullptr;
        QByteArray bytes;
        if (data && data->hasFormat(QStringLiteral("image/png"))) {
            bytes = data->data(QStringLiteral("image/png"));
        } else if (data && data->hasImage()) {
            const QImage image = qvariant_cast<QImage>(data->imageData());
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (image.isNull() || !image.save(&buffer, "PNG"))
                throw std::runtime_error("the clipboard's image could not be encoded");
        }
        if (!bytes.isEmpty()) {
            if (std::optional<PastedFile> pasted = writeTempImage(bytes))
                return { *pasted };
        }
    } catch (const std::exception& error) {
        logLine(QStringLiteral("image read failed: ") + QString::fromUtf8(error.what()));
    }
    return {};
}

QList<PastedFile> ClipboardPasteService::readFiles(int maximum) const
{
    QList<PastedFile> files;
    try {
        const QClipboard* board = clipboard();
        if (!board)
            throw std::runtime_error("no clipboard in this process");
        const QMimeData* data = board->mimeData();
        if (!data || !data->hasUrls())
            return {};
        for (const QUrl& url : data->urls()) {
            if (files.size() >= maximum)
                break;
            if (!url.isLocalFile())
                continue;
            const QString path = url.toLocalFile();
            const QFileInfo info(path);
            if (!info.exists() || !info.isFile())
                continue;
            const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
            const QString name = cut < 0 ? path : path.mid(cut + 1);
            const qsizetype dot = name.lastIndexOf(u'.');
            const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
            files.append(PastedFile { path, name, mimeFromExtension(extension), info.size() });
        }
    } catch (const std::exception& error) {
        logLine(QStringLiteral("files() failed: ") + QString::fromUtf8(error.what()));
        return {};
    }
    return files;
}

std::optional<PastedFile> ClipboardPasteService::writeTempImage(const QByteArray& pngBytes) const
{
    try {
        const QString folderPath = pasteFolder();
        QDir folder(folderPath);
        if (folder.exists()) {
            const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-kPruneAgeSeconds);
            QFileInfoList entries;
            if (QFileInfo(folderPath).isReadable())
                entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            else
                logLine(QStringLiteral("prune skipped: the folder cannot be listed"));
            for (const QFileInfo& entry : entries) {
                if (entry.lastModified().toUTC() < cutoff)
                    QFile::remove(entry.absoluteFilePath()); // a file that will not go stays for the next paste
            }
        } else if (!QDir().mkpath(folderPath)) {
            throw std::runtime_error("cannot create " + folderPath.toStdString());
        }
        const QString name
            = QStringLiteral("pasted-image-%1.png").arg(QDateTime::currentMSecsSinceEpoch());
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(pngBytes) != pngBytes.size()
            || !file.flush())
            throw std::runtime_error(file.errorString().toStdString());
        return PastedFile { path, name, QStringLiteral("image/png"), pngBytes.size() };
    } catch (const std::exception& error) {
        logLine(QStringLiteral("temp write failed: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}
