// The look of one markdown view: text styles per element for a variant, the paper look and an optional text
// colour that overrides body, heading, code and table-header colours. Pure values, so tests read them.
//
// `MarkdownStyle::build(context, variant, paper, textColor)`; `cssOf(style)` gives the rich-text CSS of a style.
#pragma once

#include "theme/text_style.h"
#include "widgets/markdown/unified_markdown_widget.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

class QWidget;

struct MarkdownStyle {
    MarkdownWidgetVariant variant = MarkdownWidgetVariant::standard;
    bool paper = false;
    bool dark = false;
    std::optional<QColor> textColor;

    TextStyle paragraph;
    std::array<TextStyle, 6> headings;
    TextStyle link;
    TextStyle inlineCode;
    QColor inlineCodeBackground;
    TextStyle codeBlock;
    QColor codeBlockFill;
    QColor codeBlockBorder;
    qreal codeBlockRadius = 12;
    int listMarkerWidth = 30;
    int listItemSpacing = 12;
    QColor rule;
    qreal ruleThickness = 0.5;
    QColor quoteSide;
    QColor quoteText;
    int tableHeaderWeight = 600;
    int cellPaddingH = 12;
    int cellPaddingV = 12;
    QColor tableRule;
    QColor tableHeaderRule;
    QColor tableHeaderText;
    std::optional<qreal> imageMaxHeight = 360;
    QColor headingRule; // paper: the rule under the first-level heading

    static MarkdownStyle build(const QWidget* context, MarkdownWidgetVariant variant, bool paper,
                               const std::optional<QColor>& textColor);
};

// Fixed colours of the markdown view.
namespace MarkdownColors {
inline constexpr QRgb kLink = 0xFFD97548;
inline constexpr QRgb kRelevanceFill = 0x0A4A7FBF;
inline constexpr QRgb kRelevanceBorder = 0x1F4A7FBF;
}

// Rich-text CSS of a style: family, size, weight, letter spacing, line height and colour.
QString markdownCss(const TextStyle& style);
