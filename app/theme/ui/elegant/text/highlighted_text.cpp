#include "theme/ui/elegant/text/highlighted_text.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {
constexpr QChar kTextKitEllipsis = QChar(0x2026);

struct TextKitParagraph {
    QString text;
    QFont font;
    QColor color;
    QList<QTextLayout::FormatRange> formats;
    qreal lineHeight = 0;
};

struct TextKitLaidOut {
    int lines = 0;
    bool elided = false;
    qreal naturalWidth = 0;
};

QList<QTextLayout::FormatRange> textKitShifted(const QList<QTextLayout::FormatRange>& formats, int from)
{
    QList<QTextLayout::FormatRange> out;
    for (auto range : formats) {
        const int end = range.start + range.length;
        if (end <= from)
            continue;
        const int start = std::max(range.start, from);
        range.length = end - start;
        range.start = start - from;
        out.append(range);
    }
    return out;
}

// Lays the paragraph out at `width` within `maxLines` (0: no limit); draws it when `painter` is given.
TextKitLaidOut textKitLayOut(const TextKitParagraph& paragraph, qreal width, int maxLines, QPainter* painter)
{
    TextKitLaidOut result;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(paragraph.text, paragraph.font);
    layout.setTextOption(option);
    layout.setFormats(paragraph.formats);
    layout.beginLayout();
    qreal y = 0;
    int lastStart = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (maxLines > 0 && result.lines == maxLines) {
            result.elided = true;
            break;
        }
        lastStart = line.textStart();
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y + (paragraph.lineHeight - line.height()) / 2));
        result.naturalWidth = std::max(result.naturalWidth, line.naturalTextWidth());
        y += paragraph.lineHeight;
        ++result.lines;
    }
    layout.endLayout();
    if (!painter)
        return result;
    painter->setPen(paragraph.color);
    const int drawn = result.elided ? result.lines - 1 : result.lines;
    for (int i = 0; i < drawn; ++i)
        layout.lineAt(i).draw(painter, QPointF());
    if (!result.elided || result.lines == 0)
        return result;

    // The last line: as much of the rest as fits before an ellipsis.
    const QFontMetricsF metrics(paragraph.font);
    const qreal ellipsisWidth = metrics.horizontalAdvance(kTextKitEllipsis);
    QTextOption tailOption;
    tailOption.setWrapMode(QTextOption::WrapAnywhere);
    QTextLayout tail(paragraph.text.mid(lastStart), paragraph.font);
    tail.setTextOption(tailOption);
    tail.setFormats(textKitShifted(paragraph.formats, lastStart));
    tail.beginLayout();
    QTextLine line = tail.createLine();
    const qreal lineTop = (result.lines - 1) * paragraph.lineHeight;
    if (line.isValid()) {
        line.setLineWidth(std::max<qreal>(0, width - ellipsisWidth));
        line.setPosition(QPointF(0, lineTop + (paragraph.lineHeight - line.height()) / 2));
    }
    tail.endLayout();
    if (!line.isValid())
        return result;
    line.draw(painter, QPointF());
    painter->setFont(paragraph.font);
    painter->drawText(QPointF(line.naturalTextWidth(), line.y() + line.ascent()), QString(kTextKitEllipsis));
    return result;
}

TextKitParagraph textKitParagraphOf(const HighlightedText* widget)
{
    const auto& params = widget->params();
    TextKitParagraph paragraph;
    paragraph.text = params.text;
    paragraph.font = params.style.font();
    paragraph.color = params.color ? params.color(widget) : params.style.color.value_or(AppTheme::txtPrimary(widget));
    paragraph.lineHeight = std::ceil(params.style.lineHeight());
    int at = 0;
    for (const auto& run : widget->runs()) {
        if (run.marked) {
            QTextLayout::FormatRange range;
            range.start = at;
            range.length = run.text.size();
            range.format.setBackground(AppTheme::selectedTint(widget));
            range.format.setFontWeight(600);
            range.format.setForeground(AppTheme::txtPrimary(widget));
            paragraph.formats.append(range);
        }
        at += run.text.size();
    }
    return paragraph;
}
} // namespace

HighlightedText::HighlightedText(HighlightedTextParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void HighlightedText::setParams(HighlightedTextParams params)
{
    params_ = std::move(params);
    updateGeometry();
    update();
}

QList<HighlightRun> HighlightedText::runFor(const QString& text, const QString& query)
{
    const QString q = query.trimmed();
    if (q.isEmpty() || text.isEmpty())
        return {HighlightRun{text, false}};
    const QString t = text.toLower();
    const QString l = q.toLower();
    if (t.size() != text.size())
        return {HighlightRun{text, false}};
    QList<HighlightRun> runs;
    qsizetype a = 0;
    while (a < text.size()) {
        const qsizetype found = t.indexOf(l, a);
        if (found < 0) {
            runs.append({text.mid(a), false});
            break;
        }
        if (found > a)
            runs.append({text.mid(a, found - a), false});
        runs.append({text.mid(found, l.size()), true});
        a = found + l.size();
    }
    return runs;
}

bool HighlightedText::isElided() const
{
    return textKitLayOut(textKitParagraphOf(this), width(), params_.maxLines.value_or(0), nullptr).elided;
}

int HighlightedText::lineCountFor(int width) const
{
    return textKitLayOut(textKitParagraphOf(this), width, params_.maxLines.value_or(0), nullptr).lines;
}

QSize HighlightedText::sizeHint() const
{
    const auto paragraph = textKitParagraphOf(this);
    const auto laidOut = textKitLayOut(paragraph, 1e6, params_.maxLines.value_or(0), nullptr);
    return QSize(int(std::ceil(laidOut.naturalWidth)), int(std::max(1, laidOut.lines) * paragraph.lineHeight));
}

QSize HighlightedText::minimumSizeHint() const
{
    const auto paragraph = textKitParagraphOf(this);
    return QSize(0, int(paragraph.lineHeight));
}

int HighlightedText::heightForWidth(int width) const
{
    const auto paragraph = textKitParagraphOf(this);
    const auto laidOut = textKitLayOut(paragraph, width, params_.maxLines.value_or(0), nullptr);
    return int(std::max(1, laidOut.lines) * paragraph.lineHeight);
}

void HighlightedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    textKitLayOut(textKitParagraphOf(this), width(), params_.maxLines.value_or(0), &painter);
}
