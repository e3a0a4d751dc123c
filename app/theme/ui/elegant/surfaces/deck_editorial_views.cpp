#include "theme/ui/elegant/surfaces/deck_editorial_views.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

#include <cmath>

// ---- spark

void DeckSpark::paint(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap));
    const qreal r = box.width() / 2;
    const QPointF c = box.center();
    static const QPointF arms[] = { { 0, 1 }, { 0.866, 0.5 }, { -0.866, 0.5 } };
    for (const QPointF& arm : arms)
        painter.drawLine(c - r * arm, c + r * arm);
    painter.restore();
}

// ---- gerund

namespace {
TextStyle deckGerundStyle(const QColor& color)
{
    return DeckEditorial::sansStyle(color, 13, { .weight = 500 });
}
} // namespace

DeckGerund::DeckGerund(QString text, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent)
    , text_(std::move(text))
    , color_(std::move(color))
{
    setObjectName(QStringLiteral("deckGerund"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text_);
}

QColor DeckGerund::shownColor() const
{
    return color_.value_or(DeckEditorial::clay(this));
}

QSize DeckGerund::sizeHint() const
{
    const TextStyle style = deckGerundStyle(Qt::black);
    const QFontMetricsF metrics(style.font());
    const qreal textHeight = std::max(style.lineHeight(), metrics.height());
    return { int(std::ceil(kSpark + kGap + metrics.horizontalAdvance(text_))), int(std::ceil(std::max<qreal>(kSpark, textHeight))) };
}

void DeckGerund::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor color = shownColor();
    DeckSpark::paint(p, QRectF(0, (height() - kSpark) / 2.0, kSpark, kSpark), color);
    const TextStyle style = deckGerundStyle(color);
    p.setFont(style.font());
    p.setPen(color);
    p.drawText(QRectF(kSpark + kGap, 0, width() - kSpark - kGap, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

// ---- named line

struct DeckNamedLine::Layout {
    QString text;      // what is drawn: the name, the dot placeholder, the tail, cut with an ellipsis
    int nameLength = 0;
    int lines = 0;
    bool cut = false;
};

namespace {

constexpr QChar kDeckDotPlaceholder(0x2009);

// Breaks `layout`'s text into lines `width` wide (anywhere inside a word too long for one); returns the count.
int deckWrapLines(QTextLayout& layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// Puts line i of a laid-out `layout` on row i, `lineHeight` apart, centred in its row.
void deckPlaceLines(QTextLayout& layout, qreal lineHeight)
{
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF(0, i * lineHeight + (lineHeight - line.height()) / 2));
    }
}

// Lays `text` out at `width` with the name, dot and tail formats; returns the number of lines.
int deckNamedLineRun(QTextLayout& layout, const QString& text, int nameLength, bool hasDot, const QFont& nameFont,
    const QFont& dotFont, qreal width, const std::optional<QColor>& tailColor = std::nullopt)
{
    layout.setText(text);
    layout.setFont(nameFont);
    QList<QTextLayout::FormatRange> formats;
    if (hasDot && nameLength < text.size()) {
        QTextLayout::FormatRange range;
        range.start = nameLength;
        range.length = 1;
        range.format.setFont(dotFont);
        formats.append(range);
        if (tailColor && nameLength + 1 < text.size()) {
            QTextLayout::FormatRange tail;
            tail.start = nameLength + 1;
            tail.length = int(text.size()) - tail.start;
            tail.format.setForeground(*tailColor);
            formats.append(tail);
        }
    }
    layout.setFormats(formats);
    return deckWrapLines(layout, width);
}

} // namespace

DeckNamedLine::DeckNamedLine(DeckNamedLineParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("deckNamedLine"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(spokenText());
}

void DeckNamedLine::setParams(DeckNamedLineParams params)
{
    params_ = std::move(params);
    setAccessibleName(spokenText());
    updateGeometry();
    update();
}

std::optional<QString> DeckNamedLine::shownTail() const
{
    if (!params_.tail)
        return std::nullopt;
    const QString trimmed = params_.tail->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString DeckNamedLine::spokenText() const
{
    if (const std::optional<QString> tail = shownTail())
        return params_.name + QStringLiteral(", ") + *tail;
    return params_.name;
}

DeckDotSpan DeckNamedLine::dot(const QWidget* context, qreal size, std::optional<QColor> color)
{
    DeckDotSpan span;
    span.margin = 0.8 * size;
    span.drop = 0.1 * size;
    span.color = color.value_or(DeckEditorial::faint(context));
    return span;
}

namespace {
TextStyle deckNamedLineStyle(const QWidget* context, const DeckNamedLineParams& params)
{
    return DeckEditorial::serifStyle(context, params.size, { .color = params.color, .height = 1.3 });
}

QFont deckNamedLineDotFont(const QFont& nameFont, qreal width)
{
    QFont font = nameFont;
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(kDeckDotPlaceholder);
    font.setLetterSpacing(QFont::AbsoluteSpacing, width - advance);
    return font;
}
} // namespace

DeckNamedLine::Layout DeckNamedLine::layoutAt(qreal width) const
{
    Layout out;
    const std::optional<QString> tail = shownTail();
    const QFont nameFont = deckNamedLineStyle(this, params_).font();
    const QFont dotFont = deckNamedLineDotFont(nameFont, dot(this, params_.size).width());
    const QString full = tail ? params_.name + kDeckDotPlaceholder + *tail : params_.name;
    out.nameLength = int(params_.name.size());
    const int maxLines = std::max(1, params_.maxLines);
    QTextLayout layout;
    out.lines = deckNamedLineRun(layout, full, out.nameLength, tail.has_value(), nameFont, dotFont, width);
    out.text = full;
    if (out.lines <= maxLines)
        return out;
    // Too long: keep the longest start that fits in maxLines with an ellipsis after it.
    int lo = 0;
    int hi = int(full.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const QString candidate = full.left(mid).trimmed() + QChar(0x2026);
        if (deckNamedLineRun(layout, candidate, out.nameLength, tail.has_value(), nameFont, dotFont, width) <= maxLines)
            lo = mid;
        else
            hi = mid - 1;
    }
    out.text = full.left(lo).trimmed() + QChar(0x2026);
    out.lines = maxLines;
    out.cut = true;
    return out;
}

int DeckNamedLine::lineCountAt(int width, bool* cut) const
{
    const Layout layout = layoutAt(width);
    if (cut)
        *cut = layout.cut;
    return layout.lines;
}

int DeckNamedLine::heightForWidth(int width) const
{
    const qreal lineHeight = deckNamedLineStyle(this, params_).lineHeight();
    return int(std::ceil(std::max(1, layoutAt(width).lines) * lineHeight));
}

QSize DeckNamedLine::sizeHint() const
{
    const QFont nameFont = deckNamedLineStyle(this, params_).font();
    qreal width = QFontMetricsF(nameFont).horizontalAdvance(params_.name);
    if (const std::optional<QString> tail = shownTail())
        width += dot(this, params_.size).width() + QFontMetricsF(nameFont).horizontalAdvance(*tail);
    const int w = int(std::ceil(width)) + 1;
    return { w, heightForWidth(w) };
}

QSize DeckNamedLine::minimumSizeHint() const
{
    return { 0, heightForWidth(width() > 0 ? width() : sizeHint().width()) };
}

void DeckNamedLine::paintEvent(QPaintEvent*)
{
    const Layout shown = layoutAt(width());
    const TextStyle style = deckNamedLineStyle(this, params_);
    const QFont nameFont = style.font();
    const DeckDotSpan span = dot(this, params_.size);
    const bool hasDot = shownTail().has_value() && shown.text.size() > shown.nameLength
        && shown.text.at(shown.nameLength) == kDeckDotPlaceholder;
    const QFont dotFont = deckNamedLineDotFont(nameFont, span.width());

    QTextLayout layout;
    deckNamedLineRun(layout, shown.text, shown.nameLength, hasDot, nameFont, dotFont, width(), params_.tailColor);
    const qreal lineHeight = style.lineHeight();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(style.color.value_or(AppTheme::txtPrimary(this)));
    deckPlaceLines(layout, lineHeight);
    layout.draw(&p, QPointF(0, 0));
    if (hasDot) {
        const QTextLine line = layout.lineForTextPosition(shown.nameLength);
        if (line.isValid()) {
            const qreal x = line.cursorToX(shown.nameLength) + span.margin;
            const qreal y = line.y() + line.height() / 2 + span.drop;
            p.setPen(Qt::NoPen);
            p.setBrush(span.color);
            p.drawEllipse(QRectF(x, y - span.diameter / 2, span.diameter, span.diameter));
        }
    }
}

// ---- tagline

namespace {
TextStyle deckTaglineStyle(const QWidget* context)
{
    return DeckEditorial::serifStyle(context, 27, { .height = 1.18, .italic = true, .weight = 300 });
}

int deckTaglineTextHeight(const QWidget* context, const QString& text, int width)
{
    const TextStyle style = deckTaglineStyle(context);
    QTextLayout layout(text, style.font());
    const int lines = deckWrapLines(layout, width);
    return int(std::ceil(lines * style.lineHeight()));
}
} // namespace

DeckTaglineView::DeckTaglineView(QString gerund, QString line, QColor color, QWidget* parent)
    : QWidget(parent)
    , gerund_(new DeckGerund(std::move(gerund), color, this))
    , line_(std::move(line))
{
    setObjectName(QStringLiteral("deckTaglineView"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(gerund_->text() + QStringLiteral(". ") + line_);
}

int DeckTaglineView::contentHeight(int width) const
{
    const int inner = std::max(1, width - 2 * kSide);
    return gerund_->sizeHint().height() + kGap + deckTaglineTextHeight(this, line_, inner);
}

int DeckTaglineView::heightForWidth(int width) const
{
    return contentHeight(width) + kBottom;
}

QSize DeckTaglineView::sizeHint() const
{
    return { 320, heightForWidth(320) };
}

int DeckTaglineView::contentTop() const
{
    return height() - kBottom - contentHeight(width());
}

void DeckTaglineView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Anchored to the bottom: a short space pushes the gerund (and the tagline's first lines) above the
    // top edge, where they are clipped.
    gerund_->setGeometry(kSide, contentTop(), gerund_->sizeHint().width(), gerund_->sizeHint().height());
}

void DeckTaglineView::paintEvent(QPaintEvent*)
{
    const TextStyle style = deckTaglineStyle(this);
    const int inner = std::max(1, width() - 2 * kSide);
    QTextLayout layout(line_, style.font());
    deckWrapLines(layout, inner);
    deckPlaceLines(layout, style.lineHeight());
    QPainter p(this);
    p.setClipRect(rect());
    p.setPen(style.color.value_or(AppTheme::txtPrimary(this)));
    const qreal top = contentTop() + gerund_->sizeHint().height() + kGap;
    layout.draw(&p, QPointF(kSide, top));
}
