#include "widgets/markdown/markdown_style.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"

namespace {

QColor mdWithAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

TextStyle mdStyle(const QString& family, qreal size, int weight, qreal letterSpacing, qreal height)
{
    TextStyle s;
    s.family = family;
    s.size = size;
    s.weight = weight;
    s.letterSpacing = letterSpacing;
    s.height = height;
    return s;
}

TextStyle mdAdjusted(TextStyle s, qreal size, std::optional<int> weight, std::optional<qreal> height,
                     std::optional<qreal> letterSpacing = std::nullopt)
{
    s.size = size;
    if (weight)
        s.weight = weight;
    if (height)
        s.height = height;
    if (letterSpacing)
        s.letterSpacing = letterSpacing;
    return s;
}

} // namespace

MarkdownStyle MarkdownStyle::build(const QWidget* context, MarkdownWidgetVariant variant, bool paper,
                                   const std::optional<QColor>& textColor)
{
    using V = MarkdownWidgetVariant;
    MarkdownStyle m;
    m.variant = variant;
    m.paper = paper;
    m.dark = AppTheme::isDark(context);
    m.textColor = textColor;

    const QString sans = AppFonts::sansFamily();
    const QString serif = AppFonts::serifFamily();
    const TextStyle body = mdStyle(sans, 16, 400, 0.2, 1.55);
    const TextStyle small12 = mdStyle(sans, 12, 400, 0, 1.4);
    const TextStyle small13 = mdStyle(sans, 13, 500, -0.1, 1.35);
    const TextStyle label = mdStyle(sans, 12, 700, 1.1, 1.3);
    const TextStyle serifBody = mdStyle(serif, 15.5, 400, 0, 1.65);
    const TextStyle serifTitle = mdStyle(serif, 26, 700, -0.1, 1.22);
    TextStyle large = AppTheme::headingLargeOf(context);
    TextStyle medium = AppTheme::headingMediumOf(context);
    TextStyle smallHeading = AppTheme::headingSmallOf(context);

    const QColor bodyColor = textColor.value_or(AppTheme::txtBody(context));
    const QColor headingColor = textColor.value_or(AppTheme::txtPrimary(context));

    if (paper) {
        m.paragraph = serifBody;
    } else {
        switch (variant) {
        case V::compact: m.paragraph = mdAdjusted(body, 14, std::nullopt, 1.5); break;
        case V::digest: m.paragraph = mdAdjusted(body, 16, std::nullopt, 1.65, 0.15); break;
        case V::reasoning: m.paragraph = mdAdjusted(small12, 12.5, std::nullopt, 1.45); break;
        case V::conversation: m.paragraph = mdAdjusted(body, 15, std::nullopt, 1.6); break;
        case V::standard: m.paragraph = mdAdjusted(body, 16, std::nullopt, 1.6); break;
        }
    }
    m.paragraph.color = bodyColor;

    if (paper) {
        m.headings = {serifTitle, label, mdAdjusted(label, 11.5, 600, std::nullopt),
                      mdAdjusted(label, 11, 600, std::nullopt, 0), mdAdjusted(label, 11, 600, std::nullopt, 0),
                      mdAdjusted(label, 11, 600, std::nullopt, 0)};
    } else {
        const std::array<TextStyle, 6> standard = {
            mdAdjusted(large, 22, 700, 1.4), mdAdjusted(medium, 20, 700, 1.4), mdAdjusted(smallHeading, 18, 600, 1.4),
            mdAdjusted(smallHeading, 17, 600, 1.3), mdAdjusted(body, 16, 600, 1.3), mdAdjusted(body, 15, 500, 1.3)};
        switch (variant) {
        case V::standard:
        case V::conversation: m.headings = standard; break;
        case V::compact: {
            const qreal sizes[6] = {20, 18, 16, 15, 14, 13};
            for (int i = 0; i < 6; ++i)
                m.headings[i] = mdAdjusted(standard[i], sizes[i], std::nullopt, std::nullopt);
            break;
        }
        case V::digest:
            m.headings = {mdAdjusted(large, 26, 700, 1.25, -0.3), mdAdjusted(medium, 20, 600, 1.3, 0),
                          mdAdjusted(smallHeading, 18, 600, 1.35), standard[3], standard[4], standard[5]};
            break;
        case V::reasoning:
            m.headings = {mdAdjusted(small13, 13.5, 600, 1.3), mdAdjusted(small13, 13, 600, 1.3),
                          mdAdjusted(small13, 12.5, 600, 1.3), mdAdjusted(small12, 12, 600, 1.3),
                          mdAdjusted(small12, 11.5, 600, 1.3), mdAdjusted(small12, 11, 500, 1.3)};
            break;
        }
    }
    for (TextStyle& h : m.headings)
        h.color = headingColor;

    m.link = body;
    m.link.weight = 500;
    m.link.color = QColor::fromRgba(MarkdownColors::kLink);

    const QColor secondary = AppTheme::txtSecondary(context);
    if (paper) {
        m.inlineCode = mdStyle(QStringLiteral("Menlo"), 13.5, 500, 0, 0);
        m.inlineCode.height.reset();
        m.inlineCodeBackground = textColor ? QColor(255, 255, 255, 51)
                                           : mdWithAlpha(QColor::fromRgba(MarkdownColors::kLink), m.dark ? 0.14 : 0.08);
        m.codeBlock = mdStyle(QStringLiteral("Menlo"), 13.5, 400, 0, 1.6);
        m.codeBlockFill = m.dark ? AppTheme::bgCard(context) : AppTheme::bgSecondary(context);
        m.codeBlockBorder = AppTheme::bdrHairline(context);
        m.codeBlockRadius = 6;
        m.imageMaxHeight.reset();
    } else {
        m.inlineCode = mdStyle(QStringLiteral("monospace"), 14, 500, 0, 0);
        m.inlineCode.height.reset();
        m.inlineCodeBackground = textColor ? QColor(255, 255, 255, 51) : mdWithAlpha(secondary, 0.1);
        m.codeBlock = mdStyle(QStringLiteral("monospace"), 13, 400, 0, 1.4);
        m.codeBlockFill = mdWithAlpha(secondary, 0.08);
        m.codeBlockBorder = mdWithAlpha(secondary, 0.15);
        m.codeBlockRadius = 12;
    }
    m.inlineCode.color = bodyColor;
    m.codeBlock.color = bodyColor;

    const bool tight = variant == V::compact || variant == V::reasoning;
    m.listMarkerWidth = tight ? 26 : 30;
    m.listItemSpacing = tight ? 8 : 12;
    m.rule = AppTheme::bdrLight(context);
    m.quoteSide = AppTheme::bdrStrong(context);
    m.quoteText = AppTheme::txtSecondary(context);
    m.tableHeaderWeight = paper ? 600 : AppTheme::darkWeight(context, 600);
    m.cellPaddingH = variant == V::digest ? 16 : 12;
    m.cellPaddingV = 12;
    m.tableRule = AppTheme::bdrStrong(context);
    m.tableHeaderRule = AppTheme::bdrHairline(context);
    m.tableHeaderText = textColor.value_or(AppTheme::txtPrimary(context));
    m.headingRule = AppTheme::bdrHairline(context);
    return m;
}

QString markdownCss(const TextStyle& style)
{
    QString css;
    if (!style.family.isEmpty()) {
        QString families = QLatin1Char('\'') + style.family + QLatin1Char('\'');
        if (style.family == QLatin1String("Menlo"))
            families += QStringLiteral(",'Consolas','DejaVu Sans Mono','Courier New',monospace");
        css += QStringLiteral("font-family:%1;").arg(families);
    }
    css += QStringLiteral("font-size:%1px;font-weight:%2;").arg(style.size).arg(style.weightOr400());
    if (style.letterSpacing && *style.letterSpacing != 0)
        css += QStringLiteral("letter-spacing:%1px;").arg(*style.letterSpacing);
    // Lines stand size × height apart, as in a web page; Qt's percentage form would scale the font's own
    // line spacing instead, which opens every paragraph up by the font's leading.
    if (style.height)
        css += QStringLiteral("line-height:%1px;").arg(qRound(style.size * *style.height));
    if (style.color)
        css += QStringLiteral("color:%1;").arg(style.color->name(QColor::HexRgb));
    return css;
}
