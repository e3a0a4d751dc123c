// Markdown (GitHub dialect, no raw HTML blocks) turned into the pieces a markdown view shows, one piece per
// top-level block: rich text for paragraphs, headings, lists and tables; code blocks with their language;
// block quotes with their admonition tag (paper look); rules; images that stand alone in their paragraph.
// Raw HTML shows as text, except `<img>` whose src, alt, width and height are read.
//
// `renderMarkdownPieces(markdown, style)`; `renderMarkdownHtml` gives the whole text as one rich-text document
// (the outline view), headings numbered as anchors "h-0", "h-1"... in order.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct MarkdownStyle;

struct MarkdownImage {
    QString src;
    QString alt;
    std::optional<qreal> width;
    std::optional<qreal> height;
    bool operator==(const MarkdownImage&) const = default;
};

struct MarkdownPiece {
    enum class Kind { text, code, quote, rule, image };
    Kind kind = Kind::text;
    // Rich text of a text piece or a quote's body.
    QString html;
    // Plain text shown (accessible text, copying).
    QString plain;
    // Code blocks: the code as written and the fence's language.
    QString code;
    QString language;
    // Quotes: NOTE, TIP, IMPORTANT, WARNING or CAUTION at the very start (paper look only; removed from the
    // body), or an emoji lead.
    QString admonition;
    bool emojiLead = false;
    MarkdownImage image;
    bool operator==(const MarkdownPiece&) const = default;
};

struct MarkdownHeadingEntry {
    int level = 1;
    QString text;
};

QList<MarkdownPiece> renderMarkdownPieces(const QString& markdown, const MarkdownStyle& style);
QString renderMarkdownHtml(const QString& markdown, const MarkdownStyle& style, QList<MarkdownHeadingEntry>* headings = nullptr);
// Reads an `<img ...>` tag; nothing for any other HTML.
std::optional<MarkdownImage> parseImageTag(const QString& html);
