#include "widgets/chat/context_accordion_parts.h"

#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kContextHeaderPad = OrloSpacing::kMd; // 12 around the header row
constexpr int kContextHeaderGap = OrloSpacing::kSm; // 8 between icon, text and chevron

} // namespace

ContextGlyph::ContextGlyph(QChar glyph, int size, ContextColorToken color, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
    , size_(size)
    , color_(std::move(color))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, qOverload<>(&QWidget::update));
}

void ContextGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    AppIcons::paintGlyph(p, QRectF(rect()), glyph_, size_, color_(this));
}

ContextChevron::ContextChevron(bool open, int size, int durationMs, ContextColorToken color, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , color_(std::move(color))
    , turn_(new AnimatedValue(open ? 0.5 : 0, durationMs, QEasingCurve::InOutCubic, this))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(turn_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, qOverload<>(&QWidget::update));
}

void ContextChevron::setOpen(bool open, bool animate)
{
    if (animate)
        turn_->animateTo(open ? 0.5 : 0);
    else
        turn_->jumpTo(open ? 0.5 : 0);
}

qreal ContextChevron::turns() const
{
    return turn_->target();
}

qreal ContextChevron::currentTurns() const
{
    return turn_->value();
}

void ContextChevron::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(turn_->value() * 360.0);
    const qreal half = size_ / 2.0;
    AppIcons::paintGlyph(p, QRectF(-half, -half, size_, size_), QChar(AppIcons::kChevronDown), size_, color_(this));
}

ContextText::ContextText(const QString& text, TextStyle style, ContextColorToken color, QWidget* parent)
    : QLabel(text, parent)
    , style_(std::move(style))
    , color_(std::move(color))
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    applyLook();
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, &ContextText::applyLook);
}

bool ContextText::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        applyLook();
    return QLabel::event(event);
}

void ContextText::applyLook()
{
    setFont(style_.font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color_(this));
    setPalette(palette);
}

ContextAccordionHeader::ContextAccordionHeader(QChar glyph, int iconSize, const QString& text, TextStyle textStyle,
    ContextColorToken textColor, std::function<void()> onToggle, QWidget* parent)
    : PressableWidget(parent)
    , onToggle_(std::move(onToggle))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kContextHeaderPad, kContextHeaderPad, kContextHeaderPad, kContextHeaderPad);
    row->setSpacing(kContextHeaderGap);
    auto* icon = new ContextGlyph(glyph, iconSize, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    text_ = new ContextText(text, std::move(textStyle), std::move(textColor));
    chevron_ = new ContextChevron(false, 18, kChevronMs, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    row->addWidget(chevron_, 0, Qt::AlignVCenter);
}

void ContextAccordionHeader::setOpen(bool open, bool animate)
{
    chevron_->setOpen(open, animate);
    setAccessibleDescription(open ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
}

void ContextAccordionHeader::trigger()
{
    auto toggle = onToggle_;
    if (toggle)
        toggle();
}

void ContextAccordionHeader::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintPressWash(p, focusRingRadius());
    }
    PressableWidget::paintEvent(event);
}

qreal ContextAccordionHeader::focusRingRadius() const
{
    return OrloRadius::kSm;
}
