// What kind of file an artifact is, and how to tell it from a backend kind, a path or URL, or the bytes.
//
//     DocumentFormatDetector::fromUrl("https://host/f/report.PDF?sig=x")    // DocumentFormat::pdf
//     DocumentFormatDetector::detect(url, bytes)                            // the path first, then the bytes
//
// Every detector operation is pure and never throws. `fromBytes` reads at most the first 1024 bytes and
// looks inside ZIP containers (word/ is a Word file, ppt/ a PowerPoint file, anything else a workbook).
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

enum class AttachmentFileType;

// The order is used by switches and tables elsewhere.
enum class DocumentFormat {
    markdown,
    csv,
    xlsx,
    image,
    video,
    audio,
    pdf,
    docx,
    pptx,
    deck,
    magazine,
};

inline constexpr int kDocumentFormatCount = 11;

// The value name: "markdown", "csv", ...; the backend kind of the same name.
QString toWire(DocumentFormat format);
// "DocumentFormat." + the value name, as error messages show it.
QString toString(DocumentFormat format);
// Shown from its URL by a read-only viewer, without fetching the bytes first (all but markdown, csv, xlsx).
bool isMedia(DocumentFormat format);
AttachmentFileType attachmentFileType(DocumentFormat format);
// The extension of every local file name and download ("md", "vuvoz.html", ...).
QString fileExtension(DocumentFormat format);
// The content type sent with uploads and saves.
QString contentType(DocumentFormat format);

class DocumentFormatDetector {
public:
    // Exact, case-sensitive match of a value name; anything else (or nothing) gives none.
    static std::optional<DocumentFormat> fromKind(const std::optional<QString>& kind);
    // By the extension of a path or whole URL (".vuvoz.html" is a deck, ".magazine.html" a magazine).
    static std::optional<DocumentFormat> fromPath(const QString& pathOrUrl);
    // The URL's path, then its "format" and "ext" query parameters, then the "pdf" tail of a signed link.
    static std::optional<DocumentFormat> fromUrl(const QString& url);
    // By signature and content; none only for empty input.
    static std::optional<DocumentFormat> fromBytes(const QByteArray& bytes);
    // fromPath, else fromBytes when bytes are given.
    static std::optional<DocumentFormat> detect(const QString& pathOrUrl,
                                                const std::optional<QByteArray>& bytes = std::nullopt);
    // Whether the URL's path ends in ".svg" (case ignored).
    static bool isSvg(const QString& url);
    // The line-icon glyph of file rows and artifact chips for a kind (case ignored).
    static QChar iconForKind(const QString& kind);
    // The extension table: an already lower-cased extension.
    static std::optional<DocumentFormat> fromExtension(const QString& extension);
};
