// The section pass of the markdown view: the content cut line by line into ordinary markdown and the special
// blocks the assistant writes (data-visual fences, relevance lines, "Why This Matters" passages, standalone rich
// links, bare address lines). Lines inside a code fence are never special.
//
// Tests: `tests/markdown/markdown_sections_test.cpp`.
#pragma once

#include "widgets/chat/viz_block.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct MarkdownSection {
    enum class Kind { markdown, viz, relevance, whyThisMatters, linkCard, urlBox };
    Kind kind = Kind::markdown;
    // Markdown text (markdown, relevance, whyThisMatters), the trimmed line (urlBox) or the link label (linkCard).
    QString text;
    // The link of a link card or URL box.
    QString url;
    std::optional<VizBlock> viz;
    bool operator==(const MarkdownSection&) const = default;
};

struct ProcessedMarkdown {
    QList<MarkdownSection> sections;
    bool special = false;
};

ProcessedMarkdown processSpecialSections(const QString& content, const QSet<QString>& suppressedCardUrls = {});

namespace MarkdownLines {
QString stripZeroWidth(const QString& line);
bool isCodeFenceDelimiter(const QString& line);
bool isRelevanceRating(const QString& line);
bool isWhyThisMatters(const QString& line);
bool isStandaloneUrl(const QString& trimmedLine);
// The first http(s) address of the line, else the line.
QString extractUrl(const QString& line);
// At most 50 characters shown whole; longer: the first 27, "..." and the last 20.
QString formatDisplayUrl(const QString& url);
}
