#include "services/artifact_panel/document_format.h"

#include "models/attachment.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr qsizetype kSniffBytes = 1024;

struct FormatRow {
    DocumentFormat format;
    const char* name;
    bool media;
    AttachmentFileType attachment;
    const char* extension;
    const char* contentType;
};

// In DocumentFormat's order.
constexpr FormatRow kFormats[kDocumentFormatCount] = {
    { DocumentFormat::markdown, "markdown", false, AttachmentFileType::DOCUMENT, "md", "text/markdown" },
    { DocumentFormat::csv, "csv", false, AttachmentFileType::DOCUMENT, "csv", "text/csv" },
    { DocumentFormat::xlsx, "xlsx", false, AttachmentFileType::DOCUMENT, "xlsx",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" },
    { DocumentFormat::image, "image", true, AttachmentFileType::IMAGE, "png", "image/png" },
    { DocumentFormat::video, "video", true, AttachmentFileType::VIDEO, "mp4", "video/mp4" },
    { DocumentFormat::audio, "audio", true, AttachmentFileType::AUDIO, "mp3", "audio/mpeg" },
    { DocumentFormat::pdf, "pdf", true, AttachmentFileType::DOCUMENT, "pdf", "application/pdf" },
    { DocumentFormat::docx, "docx", true, AttachmentFileType::DOCUMENT, "docx",
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
    { DocumentFormat::pptx, "pptx", true, AttachmentFileType::DOCUMENT, "pptx",
      "application/vnd.openxmlformats-officedocument.presentationml.presentation" },
    { DocumentFormat::deck, "deck", true, AttachmentFileType::DOCUMENT, "vuvoz.html", "text/html" },
    { DocumentFormat::magazine, "magazine", true, AttachmentFileType::DOCUMENT, "magazine.html", "text/html" },
};

const FormatRow& rowOf(DocumentFormat format)
{
    return kFormats[static_cast<int>(format)];
}

const QHash<QString, DocumentFormat>& extensionTable()
{
    static const QHash<QString, DocumentFormat> table = [] {
        QHash<QString, DocumentFormat> made;
        const auto add = [&](std::initializer_list<const char*> extensions, DocumentFormat format) {
            for (const char* extension : extensions)
                made.insert(QString::fromLatin1(extension), format);
        };
        add({ "md", "markdown", "txt", "text" }, DocumentFormat::markdown);
        add({ "csv" }, DocumentFormat::csv);
        add({ "xlsx" }, DocumentFormat::xlsx);
        add({ "pdf" }, DocumentFormat::pdf);
        add({ "docx", "doc" }, DocumentFormat::docx);
        add({ "pptx", "ppt" }, DocumentFormat::pptx);
        add({ "jpg", "jpeg", "png", "webp", "gif", "heic", "svg" }, DocumentFormat::image);
        add({ "mp4", "mov", "webm", "mkv" }, DocumentFormat::video);
        add({ "mp3", "wav", "m4a", "aac", "ogg" }, DocumentFormat::audio);
        return made;
    }();
    return table;
}

QString beforeQueryOrFragment(const QString& text)
{
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    return cut < 0 ? text : text.left(cut);
}

bool isSignedExpiringLink(const QUrlQuery& query)
{
    return query.hasQueryItem(QStringLiteral("sig"))
        || (query.hasQueryItem(QStringLiteral("exp")) && query.hasQueryItem(QStringLiteral("uid")));
}

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint16(p[0] | (p[1] << 8));
}

// The office kind of a ZIP container by the names of its entries: word/ is a Word file, ppt/ a PowerPoint
// file, anything else a workbook. Walks the local file headers from the start; reads names only.
DocumentFormat zipOfficeFormat(const QByteArray& bytes)
{
    constexpr quint32 kLocalHeader = 0x04034b50;
    constexpr int kMaxEntries = 4096;
    qsizetype at = 0;
    for (int entry = 0; entry < kMaxEntries && le32(bytes, at) == kLocalHeader; ++entry) {
        const quint16 flags = le16(bytes, at + 6);
        const quint32 compressedSize = le32(bytes, at + 18);
        const quint16 nameLength = le16(bytes, at + 26);
        const quint16 extraLength = le16(bytes, at + 28);
        const qsizetype nameAt = at + 30;
        if (nameAt + nameLength > bytes.size())
            break;
        const QByteArray name = bytes.mid(nameAt, nameLength);
        if (name.startsWith("word/"))
            return DocumentFormat::docx;
        if (name.startsWith("ppt/"))
            return DocumentFormat::pptx;
        if (name.startsWith("xl/"))
            return DocumentFormat::xlsx;
        // With a data descriptor the sizes come after the data; the entries cannot be walked further.
        if (flags & 0x08)
            break;
        at = nameAt + nameLength + extraLength + qsizetype(compressedSize);
    }
    // The central directory names every entry; search it for the two tell-tale folders.
    const qsizetype centralAt = bytes.lastIndexOf("PK\x01\x02");
    const QByteArray tail = centralAt >= 0 ? bytes.mid(centralAt) : bytes;
    if (bytes.contains("word/document.xml") || tail.contains("word/"))
        return DocumentFormat::docx;
    if (bytes.contains("ppt/presentation.xml") || tail.contains("ppt/"))
        return DocumentFormat::pptx;
    return DocumentFormat::xlsx;
}

} // namespace

QString toWire(DocumentFormat format)
{
    return QString::fromLatin1(rowOf(format).name);
}

QString toString(DocumentFormat format)
{
    return QStringLiteral("DocumentFormat.") + toWire(format);
}

bool isMedia(DocumentFormat format)
{
    return rowOf(format).media;
}

AttachmentFileType attachmentFileType(DocumentFormat format)
{
    return rowOf(format).attachment;
}

QString fileExtension(DocumentFormat format)
{
    return QString::fromLatin1(rowOf(format).extension);
}

QString contentType(DocumentFormat format)
{
    return QString::fromLatin1(rowOf(format).contentType);
}

std::optional<DocumentFormat> DocumentFormatDetector::fromExtension(const QString& extension)
{
    const auto found = extensionTable().constFind(extension);
    if (found == extensionTable().constEnd())
        return std::nullopt;
    return *found;
}

std::optional<DocumentFormat> DocumentFormatDetector::fromKind(const std::optional<QString>& kind)
{
    if (!kind)
        return std::nullopt;
    for (const FormatRow& row : kFormats) {
        if (*kind == QLatin1StringView(row.name))
            return row.format;
    }
    return std::nullopt;
}

std::optional<DocumentFormat> DocumentFormatDetector::fromPath(const QString& pathOrUrl)
{
    const QString lower = pathOrUrl.toLower();
    const QString path = beforeQueryOrFragment(lower);
    if (path.endsWith(QLatin1StringView(".vuvoz.html")))
        return DocumentFormat::deck;
    if (path.endsWith(QLatin1StringView(".magazine.html")))
        return DocumentFormat::magazine;
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == lower.size() - 1)
        return std::nullopt;
    return fromExtension(beforeQueryOrFragment(lower.mid(dot + 1)));
}

std::optional<DocumentFormat> DocumentFormatDetector::fromUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    if (const auto byPath = fromPath(parsed.path()))
        return byPath;
    const QUrlQuery query(parsed);
    for (const QString& key : { QStringLiteral("format"), QStringLiteral("ext") }) {
        if (const auto byQuery = fromExtension(query.queryItemValue(key, QUrl::FullyDecoded).toLower()))
            return byQuery;
    }
    if (isSignedExpiringLink(query)) {
        const QStringList segments = parsed.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!segments.isEmpty() && segments.last().toLower() == QLatin1StringView("pdf"))
            return DocumentFormat::pdf;
    }
    return std::nullopt;
}

std::optional<DocumentFormat> DocumentFormatDetector::fromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    if (bytes.size() >= 4 && bytes.startsWith("%PDF"))
        return DocumentFormat::pdf;
    if (bytes.size() >= 4 && bytes.startsWith(QByteArray("PK\x03\x04", 4)))
        return zipOfficeFormat(bytes);
    const QByteArray sample = bytes.left(kSniffBytes);
    const qsizetype lineFeeds = sample.count('\n');
    const qsizetype commas = sample.count(',');
    if (lineFeeds >= 1 && double(commas) / double(lineFeeds + 1) >= 2.0)
        return DocumentFormat::csv;
    return DocumentFormat::markdown;
}

std::optional<DocumentFormat> DocumentFormatDetector::detect(const QString& pathOrUrl, const std::optional<QByteArray>& bytes)
{
    if (const auto byPath = fromPath(pathOrUrl))
        return byPath;
    if (bytes)
        return fromBytes(*bytes);
    return std::nullopt;
}

bool DocumentFormatDetector::isSvg(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString text = parsed.isValid() ? parsed.path() : url;
    return text.toLower().endsWith(QLatin1StringView(".svg"));
}

QChar DocumentFormatDetector::iconForKind(const QString& kind)
{
    static const QHash<QString, char16_t> glyphs {
        { QStringLiteral("csv"), 0xE326 },      { QStringLiteral("xlsx"), 0xE157 },
        { QStringLiteral("image"), 0xE0F6 },    { QStringLiteral("video"), 0xE1A5 },
        { QStringLiteral("audio"), 0xE122 },    { QStringLiteral("docx"), 0xE0CC },
        { QStringLiteral("pptx"), 0xE0CC },     { QStringLiteral("pdf"), 0xE0CC },
        { QStringLiteral("markdown"), 0xE0CC }, { QStringLiteral("md"), 0xE0CC },
        { QStringLiteral("txt"), 0xE0CC },      { QStringLiteral("deck"), 0xE4AE },
        { QStringLiteral("magazine"), 0xE348 },
    };
    return QChar(glyphs.value(kind.toLower(), 0xE0C0));
}
