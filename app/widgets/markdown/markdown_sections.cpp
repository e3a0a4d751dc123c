#include "widgets/markdown/markdown_sections.h"

#include "widgets/chat/link_classification.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& mdVizFenceOpen()
{
    static const QRegularExpression re(QStringLiteral("^ {0,3}(`{3,})viz:([a-z]+)\\s*$"));
    return re;
}

const QRegularExpression& mdVizFenceClose()
{
    static const QRegularExpression re(QStringLiteral("^ {0,3}(`{3,})\\s*$"));
    return re;
}

const QRegularExpression& mdStandaloneLink()
{
    static const QRegularExpression re(QStringLiteral("^\\s*\\[([^\\]]+)\\]\\(([^)]+)\\)\\s*$"));
    return re;
}

struct MdVizMatch {
    VizBlock block;
    int closeIndex = 0;
};

std::optional<MdVizMatch> mdMatchVizBlock(const QStringList& lines, int i)
{
    const QRegularExpressionMatch open = mdVizFenceOpen().match(MarkdownLines::stripZeroWidth(lines[i]));
    if (!open.hasMatch())
        return std::nullopt;
    const qsizetype run = open.capturedLength(1);
    for (int j = i + 1; j < lines.size(); ++j) {
        const QRegularExpressionMatch close = mdVizFenceClose().match(MarkdownLines::stripZeroWidth(lines[j]));
        if (!close.hasMatch() || close.capturedLength(1) < run)
            continue;
        const QString body = lines.mid(i + 1, j - i - 1).join(QLatin1Char('\n'));
        std::optional<VizBlock> block = VizBlock::tryParse(open.captured(2), body);
        if (!block)
            return std::nullopt;
        return MdVizMatch{std::move(*block), j};
    }
    return std::nullopt;
}

// The passage opened at line i: that line and each following one up to a blank line, a relevance line or
// another passage. Gives the text and the index of its last line.
std::pair<QString, int> mdCollectWhyThisMatters(const QStringList& lines, int i)
{
    QString text = lines[i] + QLatin1Char('\n');
    int last = i;
    for (int j = i + 1; j < lines.size(); ++j) {
        const QString& line = lines[j];
        if (line.trimmed().isEmpty() || MarkdownLines::isRelevanceRating(line) || MarkdownLines::isWhyThisMatters(line))
            break;
        text += line + QLatin1Char('\n');
        last = j;
    }
    return {text, last};
}

struct MdRichLink {
    QString label;
    QString url;
};

std::optional<MdRichLink> mdMatchStandaloneRichLink(const QStringList& lines, int i, const QString& buffer)
{
    const QRegularExpressionMatch match = mdStandaloneLink().match(lines[i].trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString label = match.captured(1).trimmed();
    const QString url = match.captured(2).trimmed();
    if (label.isEmpty() || url.isEmpty())
        return std::nullopt;
    if (!buffer.trimmed().isEmpty() && !buffer.endsWith(QStringLiteral("\n\n")))
        return std::nullopt;
    if (i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty())
        return std::nullopt;
    if (classifyLink(url).kind == LinkKind::external)
        return std::nullopt;
    return MdRichLink{label, url};
}

} // namespace

ProcessedMarkdown processSpecialSections(const QString& content, const QSet<QString>& suppressedCardUrls)
{
    using Kind = MarkdownSection::Kind;
    ProcessedMarkdown out;
    const QStringList lines = content.split(QLatin1Char('\n'));
    QString buffer;
    bool inFence = false;
    auto flush = [&] {
        if (buffer.trimmed().isEmpty())
            return;
        out.sections.append(MarkdownSection{Kind::markdown, buffer, {}, std::nullopt});
        buffer.clear();
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString& raw = lines[i];
        if (!inFence) {
            if (std::optional<MdVizMatch> viz = mdMatchVizBlock(lines, i)) {
                flush();
                out.sections.append(MarkdownSection{Kind::viz, {}, {}, std::move(viz->block)});
                i = viz->closeIndex;
                out.special = true;
                continue;
            }
        }
        if (MarkdownLines::isCodeFenceDelimiter(MarkdownLines::stripZeroWidth(raw))) {
            inFence = !inFence;
            buffer += raw + QLatin1Char('\n');
        } else if (inFence) {
            buffer += raw + QLatin1Char('\n');
        } else if (MarkdownLines::isRelevanceRating(raw)) {
            flush();
            out.sections.append(MarkdownSection{Kind::relevance, raw, {}, std::nullopt});
            out.special = true;
        } else if (MarkdownLines::isWhyThisMatters(raw)) {
            flush();
            auto [text, last] = mdCollectWhyThisMatters(lines, i);
            out.sections.append(MarkdownSection{Kind::whyThisMatters, text, {}, std::nullopt});
            i = last;
            out.special = true;
        } else if (std::optional<MdRichLink> link = mdMatchStandaloneRichLink(lines, i, buffer)) {
            if (suppressedCardUrls.contains(link->url)) {
                buffer += raw + QLatin1Char('\n');
            } else {
                flush();
                out.sections.append(MarkdownSection{Kind::linkCard, link->label, link->url, std::nullopt});
                out.special = true;
            }
        } else if (MarkdownLines::isStandaloneUrl(raw.trimmed())) {
            flush();
            const QString trimmed = raw.trimmed();
            out.sections.append(MarkdownSection{Kind::urlBox, trimmed, MarkdownLines::extractUrl(trimmed), std::nullopt});
            out.special = true;
        } else {
            buffer += raw + QLatin1Char('\n');
        }
    }
    flush();
    return out;
}

namespace MarkdownLines {

QString stripZeroWidth(const QString& line)
{
    static const QRegularExpression zeroWidth(QStringLiteral("[\\x{200B}\\x{200C}\\x{200D}\\x{FEFF}]"));
    QString out = line;
    out.remove(zeroWidth);
    return out;
}

bool isCodeFenceDelimiter(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("^ {0,3}(?:`{3,}[^`]*|~{3,}.*)$"));
    return re.match(line).hasMatch();
}

bool isRelevanceRating(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("\\*\\*Relevance.*?\\*\\*:?\\s*\\d+(/10|/\\d+)?|\\*\\*Source\\*\\*:?\\s*"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(line).hasMatch();
}

bool isWhyThisMatters(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("\\*\\*Why This Matters\\*\\*:?"), QRegularExpression::CaseInsensitiveOption);
    return re.match(line).hasMatch();
}

bool isStandaloneUrl(const QString& trimmedLine)
{
    static const QRegularExpression re(
        QStringLiteral("^(?:\\*\\*URL\\*\\*:?\\s*)?(?:\\[.*?\\]\\()?https?:\\/\\/[^\\s\\)]+(?:\\))?\\.?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(trimmedLine).hasMatch();
}

QString extractUrl(const QString& line)
{
    static const QRegularExpression re(QStringLiteral("https?:\\/\\/[^\\s\\)]+"));
    const QRegularExpressionMatch match = re.match(line);
    return match.hasMatch() ? match.captured(0) : line;
}

QString formatDisplayUrl(const QString& url)
{
    if (url.size() <= 50)
        return url;
    return url.left(27) + QStringLiteral("...") + url.right(20);
}

} // namespace MarkdownLines
