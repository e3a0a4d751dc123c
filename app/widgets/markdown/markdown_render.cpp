#include "widgets/markdown/markdown_render.h"

#include "widgets/markdown/markdown_style.h"

#include <QRegularExpression>

#include <md4c.h>

namespace {

QString mdDecodeEntity(const QString& entity)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("&amp;"), QStringLiteral("&")},  {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},   {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&apos;"), QStringLiteral("'")}, {QStringLiteral("&nbsp;"), QString(QChar(0xA0))},
        {QStringLiteral("&copy;"), QString(QChar(0xA9))}, {QStringLiteral("&mdash;"), QString(QChar(0x2014))},
        {QStringLiteral("&ndash;"), QString(QChar(0x2013))}, {QStringLiteral("&hellip;"), QString(QChar(0x2026))},
    };
    if (entity.startsWith(QStringLiteral("&#"))) {
        bool ok = false;
        const QStringView digits = QStringView(entity).mid(2, entity.size() - 3);
        const uint code = digits.startsWith(QLatin1Char('x')) || digits.startsWith(QLatin1Char('X'))
                              ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        return QString(QChar(0xFFFD));
    }
    return named.value(entity, entity);
}

QString mdAttribute(const MD_ATTRIBUTE& attr)
{
    QString out;
    if (!attr.text)
        return out;
    for (int i = 0; attr.substr_offsets[i] < attr.size; ++i) {
        const MD_OFFSET begin = attr.substr_offsets[i];
        const MD_OFFSET end = attr.substr_offsets[i + 1];
        const QString piece = QString::fromUtf8(attr.text + begin, int(end - begin));
        switch (attr.substr_types[i]) {
        case MD_TEXT_ENTITY: out += mdDecodeEntity(piece); break;
        case MD_TEXT_NULLCHAR: out += QChar(0xFFFD); break;
        default: out += piece; break;
        }
    }
    return out;
}

QString mdRgba(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

bool mdIsEmojiLead(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char32_t c = text.toUcs4().value(0);
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF)
        || c == 0x203C || c == 0x2049 || c == 0x2122 || c == 0x2139 || (c >= 0x2194 && c <= 0x21AA)
        || (c >= 0x231A && c <= 0x23FF) || c == 0x24C2 || (c >= 0x25AA && c <= 0x25FE) || c == 0x00A9 || c == 0x00AE
        || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

const QRegularExpression& mdAdmonitionPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\[!(NOTE|TIP|IMPORTANT|WARNING|CAUTION)\\]"));
    return re;
}

struct MdRenderer {
    const MarkdownStyle& style;
    bool single = false; // one document (outline): no pieces of their own
    QList<MarkdownHeadingEntry>* headings = nullptr;

    QList<MarkdownPiece> pieces;
    MarkdownPiece current;
    int depth = 0;
    int codeDepth = 0;       // inside a code block (any level)
    bool topCode = false;    // the current piece is a code block
    bool topQuote = false;
    int headingLevel = 0;
    QString headingText;
    int headingCount = 0;
    int imageDepth = 0;
    QString imageAlt;
    std::optional<MarkdownImage> pendingImage;
    // A top-level paragraph that holds only an image becomes an image piece.
    bool topParagraph = false;
    std::optional<MarkdownImage> paragraphImage;
    bool paragraphOther = false;
    // Ordered lists: the next number of each open list (0 for an unordered one).
    QList<int> listNumbers;

    QString& html() { return current.html; }

    void startPiece(MarkdownPiece::Kind kind)
    {
        current = MarkdownPiece{};
        current.kind = kind;
    }

    void finishPiece()
    {
        if (current.kind == MarkdownPiece::Kind::text && current.html.isEmpty())
            return;
        current.plain = current.plain.trimmed();
        if (current.kind == MarkdownPiece::Kind::quote && style.paper) {
            const QRegularExpressionMatch tag = mdAdmonitionPattern().match(current.plain);
            if (tag.hasMatch()) {
                current.admonition = tag.captured(1);
                static const QRegularExpression inHtml(
                    QStringLiteral("\\[!(NOTE|TIP|IMPORTANT|WARNING|CAUTION)\\](?:<br\\s*/?>|\\s)*"));
                const QRegularExpressionMatch inBody = inHtml.match(current.html);
                if (inBody.hasMatch())
                    current.html.remove(inBody.capturedStart(), inBody.capturedLength());
                current.plain = current.plain.mid(tag.capturedLength()).trimmed();
            } else {
                current.emojiLead = mdIsEmojiLead(current.plain);
            }
        }
        pieces.append(current);
        current = MarkdownPiece{};
    }

    void breakPlainLine()
    {
        if (!current.plain.isEmpty() && !current.plain.endsWith(QLatin1Char('\n')))
            current.plain += QLatin1Char('\n');
    }

    QString paragraphCss() const { return markdownCss(style.paragraph); }

    void text(const QString& escaped, const QString& plain)
    {
        if (imageDepth > 0) {
            imageAlt += plain;
            return;
        }
        if (topParagraph && !plain.trimmed().isEmpty())
            paragraphOther = true;
        if (headingLevel > 0)
            headingText += plain;
        const bool upper = style.paper && (headingLevel == 2 || headingLevel == 3);
        html() += upper ? escaped.toUpper() : escaped;
        current.plain += upper ? plain.toUpper() : plain;
    }

    int enterBlock(MD_BLOCKTYPE type, void* detail)
    {
        const bool top = depth == 1;
        ++depth;
        if (type == MD_BLOCK_DOC)
            return 0;
        if (top && !single) {
            switch (type) {
            case MD_BLOCK_CODE: startPiece(MarkdownPiece::Kind::code); topCode = true; break;
            case MD_BLOCK_QUOTE: startPiece(MarkdownPiece::Kind::quote); topQuote = true; return 0;
            case MD_BLOCK_HR: startPiece(MarkdownPiece::Kind::rule); return 0;
            default: startPiece(MarkdownPiece::Kind::text); break;
            }
        }
        const bool nested = depth > 2;
        const QString margin = nested ? QStringLiteral("margin-top:0;margin-bottom:8px;") : QStringLiteral("margin:0;");
        switch (type) {
        case MD_BLOCK_P:
            if (top) {
                topParagraph = true;
                paragraphImage.reset();
                paragraphOther = false;
            }
            html() += QStringLiteral("<p style=\"%1%2\">").arg(margin, paragraphCss());
            break;
        case MD_BLOCK_H: {
            headingLevel = int(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
            headingText.clear();
            const TextStyle& h = style.headings[qBound(1, headingLevel, 6) - 1];
            html() += QStringLiteral("<h%1 style=\"%2%3\"><a name=\"h-%4\"></a>")
                          .arg(headingLevel).arg(margin, markdownCss(h)).arg(headingCount);
            break;
        }
        case MD_BLOCK_UL:
            breakPlainLine();
            listNumbers.append(0);
            html() += QStringLiteral("<ul style=\"%1\">").arg(margin);
            break;
        case MD_BLOCK_OL: {
            // A marker column of its own: the list's start number counts.
            const auto* ol = static_cast<MD_BLOCK_OL_DETAIL*>(detail);
            breakPlainLine();
            listNumbers.append(int(ol->start));
            html() += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" style=\"%1\">").arg(margin);
            break;
        }
        case MD_BLOCK_LI: {
            const auto* li = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
            const int number = listNumbers.isEmpty() ? 0 : listNumbers.last();
            if (number > 0) {
                html() += QStringLiteral("<tr><td width=\"%1\" align=\"right\" valign=\"top\" style=\"padding-right:6px;%2\">"
                                         "<p style=\"margin:0;white-space:pre\">%3.</p></td>"
                                         "<td valign=\"top\" style=\"padding-bottom:%4px;%2\">")
                              .arg(style.listMarkerWidth).arg(paragraphCss()).arg(number).arg(style.listItemSpacing);
                current.plain += QString::number(number) + QStringLiteral(". ");
                ++listNumbers.last();
            } else {
                html() += QStringLiteral("<li style=\"margin-bottom:%1px;%2\">").arg(style.listItemSpacing).arg(paragraphCss());
            }
            if (li->is_task) {
                const bool done = li->task_mark == 'x' || li->task_mark == 'X';
                html() += done ? QStringLiteral("\u2611 ") : QStringLiteral("\u2610 ");
                current.plain += done ? QStringLiteral("[x] ") : QStringLiteral("[ ] ");
            }
            break;
        }
        case MD_BLOCK_HR:
            html() += QStringLiteral("<hr/>");
            break;
        case MD_BLOCK_CODE: {
            ++codeDepth;
            const auto* code = static_cast<MD_BLOCK_CODE_DETAIL*>(detail);
            if (topCode) {
                current.language = mdAttribute(code->lang).trimmed();
            } else {
                html() += QStringLiteral("<pre style=\"%1background-color:%2\">")
                              .arg(markdownCss(style.codeBlock), mdRgba(style.codeBlockFill));
            }
            break;
        }
        case MD_BLOCK_QUOTE:
            html() += QStringLiteral("<blockquote style=\"color:%1\">").arg(style.quoteText.name());
            break;
        case MD_BLOCK_TABLE:
            html() += QStringLiteral("<table cellspacing=\"0\" style=\"border-collapse:collapse;border-top:1px solid %1;"
                                     "border-bottom:1px solid %1\">").arg(style.tableRule.name());
            break;
        case MD_BLOCK_TR:
            html() += QStringLiteral("<tr>");
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD: {
            const auto* cell = static_cast<MD_BLOCK_TD_DETAIL*>(detail);
            const char* align = cell->align == MD_ALIGN_CENTER ? "center" : cell->align == MD_ALIGN_RIGHT ? "right" : "left";
            const QString padding = QStringLiteral("padding:%1px %2px;").arg(style.cellPaddingV).arg(style.cellPaddingH);
            if (type == MD_BLOCK_TH) {
                TextStyle header = style.paragraph;
                header.weight = style.tableHeaderWeight;
                header.color = style.tableHeaderText;
                html() += QStringLiteral("<th align=\"%1\" style=\"%2%3border-bottom:0.5px solid %4\">")
                              .arg(QLatin1String(align), padding, markdownCss(header), style.tableHeaderRule.name());
            } else {
                html() += QStringLiteral("<td align=\"%1\" style=\"%2%3\">").arg(QLatin1String(align), padding, paragraphCss());
            }
            break;
        }
        default:
            break;
        }
        return 0;
    }

    int leaveBlock(MD_BLOCKTYPE type, void* detail)
    {
        Q_UNUSED(detail);
        --depth;
        const bool top = depth == 1;
        if (type == MD_BLOCK_DOC)
            return 0;
        switch (type) {
        case MD_BLOCK_P:
            html() += QStringLiteral("</p>");
            current.plain += QLatin1Char('\n');
            break;
        case MD_BLOCK_H:
            html() += QStringLiteral("</h%1>").arg(headingLevel);
            current.plain += QLatin1Char('\n');
            if (headings)
                headings->append(MarkdownHeadingEntry{headingLevel, headingText.trimmed()});
            ++headingCount;
            headingLevel = 0;
            break;
        case MD_BLOCK_UL:
            listNumbers.removeLast();
            html() += QStringLiteral("</ul>");
            break;
        case MD_BLOCK_OL:
            listNumbers.removeLast();
            html() += QStringLiteral("</table>");
            break;
        case MD_BLOCK_LI:
            html() += !listNumbers.isEmpty() && listNumbers.last() > 0 ? QStringLiteral("</td></tr>") : QStringLiteral("</li>");
            breakPlainLine();
            break;
        case MD_BLOCK_CODE:
            --codeDepth;
            if (!topCode || !top)
                html() += QStringLiteral("</pre>");
            break;
        case MD_BLOCK_QUOTE:
            if (!(top && topQuote))
                html() += QStringLiteral("</blockquote>");
            break;
        case MD_BLOCK_TABLE: html() += QStringLiteral("</table>"); break;
        case MD_BLOCK_TR:
            html() += QStringLiteral("</tr>");
            current.plain += QLatin1Char('\n');
            break;
        case MD_BLOCK_TH: html() += QStringLiteral("</th>"); current.plain += QLatin1Char('\t'); break;
        case MD_BLOCK_TD: html() += QStringLiteral("</td>"); current.plain += QLatin1Char('\t'); break;
        default: break;
        }
        if (top && !single) {
            if (type == MD_BLOCK_P && paragraphImage && !paragraphOther) {
                current.kind = MarkdownPiece::Kind::image;
                current.image = *paragraphImage;
                current.plain = paragraphImage->alt;
            }
            if (type == MD_BLOCK_CODE)
                current.plain = current.code;
            topParagraph = false;
            topCode = false;
            topQuote = false;
            finishPiece();
        } else if (top) {
            topParagraph = false;
        }
        return 0;
    }

    void addImage(const MarkdownImage& image)
    {
        if (topParagraph && !paragraphOther && !paragraphImage) {
            paragraphImage = image;
        } else {
            paragraphOther = true;
        }
        // Rich text cannot fetch a web image: its alternative text stands in place of it.
        const QString alt = image.alt.isEmpty() ? image.src : image.alt;
        html() += QStringLiteral("<i>") + alt.toHtmlEscaped() + QStringLiteral("</i>");
        current.plain += alt;
    }

    int enterSpan(MD_SPANTYPE type, void* detail)
    {
        if (imageDepth > 0) {
            if (type == MD_SPAN_IMG)
                ++imageDepth;
            return 0;
        }
        switch (type) {
        case MD_SPAN_EM: html() += QStringLiteral("<i>"); break;
        case MD_SPAN_STRONG: html() += QStringLiteral("<span style=\"font-weight:700\">"); break;
        case MD_SPAN_DEL: html() += QStringLiteral("<s>"); break;
        case MD_SPAN_U: html() += QStringLiteral("<u>"); break;
        case MD_SPAN_A: {
            const auto* a = static_cast<MD_SPAN_A_DETAIL*>(detail);
            html() += QStringLiteral("<a href=\"%1\"><span style=\"%2text-decoration:underline\">")
                          .arg(mdAttribute(a->href).toHtmlEscaped(), markdownCss(style.link));
            break;
        }
        case MD_SPAN_CODE:
            html() += QStringLiteral("<code style=\"%1background-color:%2\">")
                          .arg(markdownCss(style.inlineCode), mdRgba(style.inlineCodeBackground));
            break;
        case MD_SPAN_IMG: {
            const auto* img = static_cast<MD_SPAN_IMG_DETAIL*>(detail);
            ++imageDepth;
            imageAlt.clear();
            pendingImage = MarkdownImage{mdAttribute(img->src), {}, std::nullopt, std::nullopt};
            break;
        }
        default: break;
        }
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type, void*)
    {
        if (imageDepth > 0) {
            if (type == MD_SPAN_IMG && --imageDepth == 0 && pendingImage) {
                pendingImage->alt = imageAlt;
                addImage(*pendingImage);
                pendingImage.reset();
            }
            return 0;
        }
        switch (type) {
        case MD_SPAN_EM: html() += QStringLiteral("</i>"); break;
        case MD_SPAN_STRONG: html() += QStringLiteral("</span>"); break;
        case MD_SPAN_DEL: html() += QStringLiteral("</s>"); break;
        case MD_SPAN_U: html() += QStringLiteral("</u>"); break;
        case MD_SPAN_A: html() += QStringLiteral("</span></a>"); break;
        case MD_SPAN_CODE: html() += QStringLiteral("</code>"); break;
        default: break;
        }
        return 0;
    }

    int onText(MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size)
    {
        const QString raw = QString::fromUtf8(data, int(size));
        if (topCode && codeDepth > 0) {
            current.code += raw;
            return 0;
        }
        switch (type) {
        case MD_TEXT_NULLCHAR: text(QString(QChar(0xFFFD)), QString(QChar(0xFFFD))); break;
        case MD_TEXT_BR:
            if (imageDepth == 0) {
                html() += QStringLiteral("<br/>");
                current.plain += QLatin1Char('\n');
            }
            break;
        case MD_TEXT_SOFTBR: text(QStringLiteral(" "), QStringLiteral(" ")); break;
        case MD_TEXT_ENTITY: {
            const QString decoded = mdDecodeEntity(raw);
            text(decoded.toHtmlEscaped(), decoded);
            break;
        }
        case MD_TEXT_HTML:
            if (std::optional<MarkdownImage> image = parseImageTag(raw); image && imageDepth == 0) {
                addImage(*image);
            } else {
                text(raw.toHtmlEscaped(), raw);
            }
            break;
        default:
            text(raw.toHtmlEscaped(), raw);
            break;
        }
        return 0;
    }
};

int mdEnterBlock(MD_BLOCKTYPE type, void* detail, void* self) { return static_cast<MdRenderer*>(self)->enterBlock(type, detail); }
int mdLeaveBlock(MD_BLOCKTYPE type, void* detail, void* self) { return static_cast<MdRenderer*>(self)->leaveBlock(type, detail); }
int mdEnterSpan(MD_SPANTYPE type, void* detail, void* self) { return static_cast<MdRenderer*>(self)->enterSpan(type, detail); }
int mdLeaveSpan(MD_SPANTYPE type, void* detail, void* self) { return static_cast<MdRenderer*>(self)->leaveSpan(type, detail); }
int mdText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self)
{
    return static_cast<MdRenderer*>(self)->onText(type, text, size);
}

void mdRun(const QString& markdown, MdRenderer& renderer)
{
    const QByteArray utf8 = markdown.toUtf8();
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTMLBLOCKS;
    parser.enter_block = mdEnterBlock;
    parser.leave_block = mdLeaveBlock;
    parser.enter_span = mdEnterSpan;
    parser.leave_span = mdLeaveSpan;
    parser.text = mdText;
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &renderer);
}

} // namespace

QList<MarkdownPiece> renderMarkdownPieces(const QString& markdown, const MarkdownStyle& style)
{
    MdRenderer renderer{style};
    mdRun(markdown, renderer);
    return renderer.pieces;
}

QString renderMarkdownHtml(const QString& markdown, const MarkdownStyle& style, QList<MarkdownHeadingEntry>* headings)
{
    MdRenderer renderer{style};
    renderer.single = true;
    renderer.headings = headings;
    renderer.startPiece(MarkdownPiece::Kind::text);
    mdRun(markdown, renderer);
    return renderer.current.html;
}

std::optional<MarkdownImage> parseImageTag(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("^\\s*<img\\b([^>]*)/?>\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(QStringLiteral("([a-zA-Z-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>/]+))"));
    const QRegularExpressionMatch match = tag.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    MarkdownImage image;
    auto number = [](const QString& text) -> std::optional<qreal> {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok && value > 0 ? std::optional<qreal>(value) : std::nullopt;
    };
    for (auto it = attribute.globalMatch(match.captured(1)); it.hasNext();) {
        const QRegularExpressionMatch a = it.next();
        const QString name = a.captured(1).toLower();
        const QString value = mdDecodeEntity(a.captured(2) + a.captured(3) + a.captured(4));
        if (name == QLatin1String("src"))
            image.src = value;
        else if (name == QLatin1String("alt"))
            image.alt = value;
        else if (name == QLatin1String("width"))
            image.width = number(value);
        else if (name == QLatin1String("height"))
            image.height = number(value);
    }
    if (image.src.isEmpty())
        return std::nullopt;
    return image;
}
