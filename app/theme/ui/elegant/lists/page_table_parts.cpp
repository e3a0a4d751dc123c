#include "theme/ui/elegant/lists/page_table_parts.h"

#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The row surface is a button for assistive technology only while it takes taps.
class TablePartsSurfaceAccessible : public QAccessibleWidget {
public:
    explicit TablePartsSurfaceAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }
    // Named by its accessible name, else by the text of the labels in the row.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return PressableWidget::labelText(widget());
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            QMetaObject::invokeMethod(widget(), "activate");
    }
};

QAccessibleInterface* tablePartsAccessibleFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("ElegantInkSurface") || !object || !object->isWidgetType())
        return nullptr;
    auto* surface = static_cast<ElegantInkSurface*>(object);
    if (!surface->isPressable())
        return nullptr;
    return new TablePartsSurfaceAccessible(surface);
}

void tablePartsInstallAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(tablePartsAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

int tablePartsItemHeight(QLayoutItem* item, int width)
{
    if (!item || item->isEmpty())
        return 0;
    if (item->hasHeightForWidth())
        return item->heightForWidth(std::max(0, width));
    return item->sizeHint().height();
}

} // namespace

QList<qreal> elegantColumnWidths(const QList<ElegantColumnRule>& rules, qreal available, qreal gap,
                                 const QList<qreal>& contentWidths)
{
    QList<qreal> widths(rules.size(), 0);
    qreal used = rules.isEmpty() ? 0 : gap * (rules.size() - 1);
    qreal shares = 0;
    for (int i = 0; i < rules.size(); ++i) {
        switch (rules[i].kind) {
        case ElegantColumnRule::Kind::fixed: widths[i] = std::max<qreal>(0, rules[i].value); break;
        case ElegantColumnRule::Kind::content: widths[i] = i < contentWidths.size() ? std::max<qreal>(0, contentWidths[i]) : 0; break;
        case ElegantColumnRule::Kind::flex: shares += std::max<qreal>(0, rules[i].value); break;
        }
        used += widths[i];
    }
    const qreal free = std::max<qreal>(0, available - used);
    if (shares > 0) {
        for (int i = 0; i < rules.size(); ++i) {
            if (rules[i].kind == ElegantColumnRule::Kind::flex)
                widths[i] = free * std::max<qreal>(0, rules[i].value) / shares;
        }
    }
    return widths;
}

// --- ElegantColumnsLayout ---

ElegantColumnsLayout::ElegantColumnsLayout(QList<ElegantColumnRule> rules, qreal gap, QWidget* parent)
    : QLayout(parent)
    , rules_(std::move(rules))
    , gap_(gap)
    , cells_(rules_.size(), nullptr)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

ElegantColumnsLayout::~ElegantColumnsLayout()
{
    qDeleteAll(cells_);
    delete trailing_;
}

void ElegantColumnsLayout::setCell(int column, QWidget* cell)
{
    if (column < 0 || column >= cells_.size())
        return;
    if (cells_[column]) {
        delete cells_[column]->widget();
        delete cells_[column];
        cells_[column] = nullptr;
    }
    if (cell) {
        addChildWidget(cell);
        cells_[column] = new QWidgetItem(cell);
    }
    invalidate();
}

QWidget* ElegantColumnsLayout::cell(int column) const
{
    return column >= 0 && column < cells_.size() && cells_[column] ? cells_[column]->widget() : nullptr;
}

void ElegantColumnsLayout::setTrailing(QWidget* trailing, int gapBefore, int width)
{
    if (trailing_) {
        delete trailing_->widget();
        delete trailing_;
        trailing_ = nullptr;
    }
    trailingGap_ = gapBefore;
    trailingWidth_ = width;
    if (trailing) {
        addChildWidget(trailing);
        trailing_ = new QWidgetItem(trailing);
    }
    invalidate();
}

void ElegantColumnsLayout::setContentWidths(std::function<qreal(int)> contentWidth)
{
    contentWidth_ = std::move(contentWidth);
    invalidate();
}

qreal ElegantColumnsLayout::naturalWidth(int column) const
{
    if (column < 0 || column >= cells_.size() || !cells_[column] || cells_[column]->isEmpty())
        return 0;
    return cells_[column]->sizeHint().width();
}

QList<QRectF> ElegantColumnsLayout::columnBoxes(const QRect& rect) const
{
    const QMargins m = contentsMargins();
    const QRect inner = rect.marginsRemoved(m);
    const qreal tail = trailingWidth_ > 0 || trailing_ ? trailingGap_ + trailingWidth_ : 0;
    QList<qreal> contents;
    for (int i = 0; i < rules_.size(); ++i)
        contents << (contentWidth_ ? contentWidth_(i) : naturalWidth(i));
    const QList<qreal> widths = elegantColumnWidths(rules_, inner.width() - tail, gap_, contents);
    QList<QRectF> boxes;
    qreal x = inner.left();
    for (qreal w : widths) {
        // Rounded edges, so every row built from the same widths puts its columns on the same pixels.
        const qreal left = std::round(x);
        const qreal right = std::round(x + w);
        boxes << QRectF(left, inner.top(), right - left, inner.height());
        x += w + gap_;
    }
    return boxes;
}

int ElegantColumnsLayout::innerHeight(const QList<QRectF>& boxes) const
{
    int h = 0;
    for (int i = 0; i < cells_.size(); ++i)
        h = std::max(h, tablePartsItemHeight(cells_[i], i < boxes.size() ? int(boxes[i].width()) : 0));
    h = std::max(h, tablePartsItemHeight(trailing_, trailingWidth_));
    return h;
}

void ElegantColumnsLayout::addItem(QLayoutItem* item)
{
    // Cells are placed through setCell; a stray item goes to the first free column.
    for (auto& slot : cells_) {
        if (!slot) {
            slot = item;
            invalidate();
            return;
        }
    }
    delete item;
}

QLayoutItem* ElegantColumnsLayout::itemAt(int index) const
{
    int n = 0;
    for (QLayoutItem* item : cells_) {
        if (item && n++ == index)
            return item;
    }
    if (trailing_ && n == index)
        return trailing_;
    return nullptr;
}

QLayoutItem* ElegantColumnsLayout::takeAt(int index)
{
    int n = 0;
    for (auto& item : cells_) {
        if (item && n++ == index) {
            QLayoutItem* taken = item;
            item = nullptr;
            invalidate();
            return taken;
        }
    }
    if (trailing_ && n == index) {
        QLayoutItem* taken = trailing_;
        trailing_ = nullptr;
        invalidate();
        return taken;
    }
    return nullptr;
}

int ElegantColumnsLayout::count() const
{
    int n = trailing_ ? 1 : 0;
    for (QLayoutItem* item : cells_)
        n += item ? 1 : 0;
    return n;
}

QSize ElegantColumnsLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    qreal w = rules_.isEmpty() ? 0 : gap_ * (rules_.size() - 1);
    for (int i = 0; i < rules_.size(); ++i) {
        if (rules_[i].kind == ElegantColumnRule::Kind::fixed)
            w += rules_[i].value;
        else
            w += contentWidth_ ? contentWidth_(i) : naturalWidth(i);
    }
    if (trailing_ || trailingWidth_ > 0)
        w += trailingGap_ + trailingWidth_;
    const QRect probe(0, 0, int(std::ceil(w)) + m.left() + m.right(), 0);
    return { probe.width(), innerHeight(columnBoxes(probe)) + m.top() + m.bottom() };
}

QSize ElegantColumnsLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    return { m.left() + m.right(), heightForWidth(m.left() + m.right()) };
}

int ElegantColumnsLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return innerHeight(columnBoxes(QRect(0, 0, width, 0))) + m.top() + m.bottom();
}

void ElegantColumnsLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QRectF> boxes = columnBoxes(rect);
    for (int i = 0; i < cells_.size() && i < boxes.size(); ++i) {
        QLayoutItem* item = cells_[i];
        if (!item || item->isEmpty())
            continue;
        const QRectF box = boxes[i];
        const bool fills = item->expandingDirections() & Qt::Horizontal;
        const int w = fills ? int(box.width()) : std::min<int>(item->sizeHint().width(), int(box.width()));
        const int h = std::min<int>(tablePartsItemHeight(item, w), int(box.height()));
        const Qt::Alignment align = rules_[i].align;
        qreal x = box.left();
        if (align & Qt::AlignRight)
            x = box.right() - w;
        else if (align & Qt::AlignHCenter)
            x = box.left() + (box.width() - w) / 2;
        const qreal y = box.top() + (box.height() - h) / 2;
        item->setGeometry(QRect(int(std::round(x)), int(std::round(y)), w, h));
    }
    if (trailing_ && !trailing_->isEmpty()) {
        const QRect inner = rect.marginsRemoved(contentsMargins());
        const int w = std::min(trailingWidth_, trailing_->sizeHint().width());
        const int h = std::min(trailing_->sizeHint().height(), inner.height());
        const int boxLeft = inner.right() + 1 - trailingWidth_;
        trailing_->setGeometry(QRect(boxLeft + (trailingWidth_ - w), inner.top() + (inner.height() - h) / 2, w, h));
    }
}

// --- ElegantLineText ---

ElegantLineText::ElegantLineText(QString text, StyleToken style, ColorToken color, Qt::Alignment align,
                                 bool tooltip, QWidget* parent)
    : QWidget(parent)
    , text_(std::move(text))
    , style_(std::move(style))
    , color_(std::move(color))
    , align_(align)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text_);
    if (tooltip) {
        tooltip_ = new FigureTooltip(this);
        tooltip_->setText(text_);
    }
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
        updateGeometry();
        update();
    });
}

TextStyle ElegantLineText::style() const { return style_(this); }
QColor ElegantLineText::color() const { return color_(this); }

QString ElegantLineText::shownText() const { return FigureText::elided(style(), text_, width()); }

QSize ElegantLineText::sizeHint() const
{
    const TextStyle s = style();
    return { int(std::ceil(FigureText::width(s, text_))), int(std::ceil(FigureText::lineHeight(s))) };
}

QSize ElegantLineText::minimumSizeHint() const { return { 0, sizeHint().height() }; }

void ElegantLineText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    FigureText::paint(painter, QRectF(rect()), style(), color(), { shownText() }, align_);
}

// --- ElegantGlyphBox ---

ElegantGlyphBox::ElegantGlyphBox(std::optional<QChar> glyph, qreal glyphSize, QSize box, ColorToken color, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
    , glyphSize_(glyphSize)
    , color_(std::move(color))
{
    setFixedSize(box);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
}

void ElegantGlyphBox::paintEvent(QPaintEvent*)
{
    if (!glyph_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    AppIcons::paintGlyph(painter, QRectF(rect()), *glyph_, glyphSize_, color());
}

// --- ElegantInkSurface ---

ElegantInkSurface::ElegantInkSurface(QWidget* parent)
    : PressableWidget(parent)
    , splash_(new AnimatedValue(0, kSplashMs, QEasingCurve::OutCubic, this))
{
    tablePartsInstallAccessible();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(splash_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
    setOnTap({});
}

void ElegantInkSurface::setChild(QWidget* child, QMargins padding)
{
    if (child_ != child)
        delete child_;
    child_ = child;
    layout()->setContentsMargins(padding);
    if (child_)
        layout()->addWidget(child_);
}

void ElegantInkSurface::setOnTap(std::function<void()> onTap)
{
    onTap_ = std::move(onTap);
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
    if (!onTap_) {
        clearPointerState();
        splash_->jumpTo(0);
    }
    update();
}

void ElegantInkSurface::setCornerRadii(qreal top, qreal bottom)
{
    topRadius_ = top;
    bottomRadius_ = bottom;
    update();
}

void ElegantInkSurface::setBaseFill(std::function<std::optional<QColor>(const QWidget*, bool)> fill)
{
    baseFill_ = std::move(fill);
    update();
}

qreal ElegantInkSurface::splash() const { return splash_->value(); }

std::optional<QColor> ElegantInkSurface::baseFill() const
{
    return baseFill_ ? baseFill_(this, hovered_) : std::nullopt;
}

void ElegantInkSurface::activate()
{
    if (!onTap_)
        return;
    splash_->jumpTo(1);
    splash_->animateTo(0);
    const auto tap = onTap_;
    tap();
}

void ElegantInkSurface::paintEvent(QPaintEvent*)
{
    const std::optional<QColor> base = baseFill();
    const bool hoverWash = onTap_ && hovered_ && hoverOpacity_;
    const qreal splash = splash_->value();
    if (!base && !hoverWash && splash <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath clip;
    if (topRadius_ <= 0 && bottomRadius_ <= 0) {
        clip.addRect(box);
    } else {
        const qreal t = std::min({ topRadius_, box.height() / 2, box.width() / 2 });
        const qreal b = std::min({ bottomRadius_, box.height() / 2, box.width() / 2 });
        clip.moveTo(box.left() + t, box.top());
        clip.lineTo(box.right() - t, box.top());
        clip.quadTo(box.topRight(), QPointF(box.right(), box.top() + t));
        clip.lineTo(box.right(), box.bottom() - b);
        clip.quadTo(box.bottomRight(), QPointF(box.right() - b, box.bottom()));
        clip.lineTo(box.left() + b, box.bottom());
        clip.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - b));
        clip.lineTo(box.left(), box.top() + t);
        clip.quadTo(box.topLeft(), QPointF(box.left() + t, box.top()));
        clip.closeSubpath();
    }
    if (base)
        painter.fillPath(clip, *base);
    if (hoverWash)
        painter.fillPath(clip, AppTheme::subtleOverlay(this, *hoverOpacity_));
    if (splash > 0)
        painter.fillPath(clip, AppTheme::subtleOverlay(this, 0.08 * splash));
}

void ElegantInkSurface::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    PressableWidget::enterEvent(event);
    update();
}

void ElegantInkSurface::leaveEvent(QEvent* event)
{
    hovered_ = false;
    PressableWidget::leaveEvent(event);
}

void ElegantInkSurface::pointerStateChanged()
{
    // The press wash shows at once and fades out once the press ends.
    if (isPressed())
        splash_->jumpTo(1);
    else if (splash_->target() > 0)
        splash_->animateTo(0);
}

void ElegantInkSurface::trigger()
{
    // A key press has no pointer press before it: it flashes the wash here.
    if (splash_->value() <= 0) {
        splash_->jumpTo(1);
        splash_->animateTo(0);
    }
    const auto tap = onTap_;
    tap();
}
