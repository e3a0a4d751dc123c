#include "widgets/prompt_suggestions.h"

#include "services/chat/conversation_side_services.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/pressable_widget.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr qreal kPromptPillPadX = 16;
constexpr qreal kPromptPillPadY = 10;
constexpr qreal kPromptPillBorder = 0.5;
constexpr qreal kPromptPillBorderAlpha = 0.15;
// The soft shadow of the light theme: 2 down, blurred 8.
constexpr qreal kPromptPillShadowBlur = 8;
constexpr qreal kPromptPillShadowDrop = 2;
constexpr qreal kPromptPillShadowAlpha = 0.08;

TextStyle promptPillStyle()
{
    return AppTheme::plainText(14, 500);
}

// One preset as a pressable pill; its shadow is painted by the line under it.
class PromptPill : public PressableWidget {
public:
    PromptPill(InteractionPreset preset, std::function<void(const InteractionPreset&)> onTap, QWidget* parent)
        : PressableWidget(parent)
        , preset_(std::move(preset))
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("promptPill"));
        setAccessibleName(preset_.label);
        setText(preset_.label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QRectF box() const { return QRectF(rect()); }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(promptPillStyle().font());
        const qreal w = metrics.horizontalAdvance(preset_.label) + 2 * kPromptPillPadX;
        const qreal h = metrics.height() + 2 * kPromptPillPadY;
        return { int(std::ceil(w)), int(std::ceil(h)) };
    }

    static BoxShadow shadow()
    {
        QColor color(Qt::black);
        color.setAlphaF(kPromptPillShadowAlpha);
        return BoxShadow { color, QPointF(0, kPromptPillShadowDrop), kPromptPillShadowBlur, 0 };
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_(preset_);
    }
    QRectF focusRingRect() const override { return box(); }
    qreal focusRingRadius() const override { return box().height() / 2; }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF b = box();
        BoxDecoration decoration;
        decoration.fill = AppTheme::bgCard(this);
        QColor border = AppTheme::bdrNeutral(this);
        border.setAlphaF(kPromptPillBorderAlpha);
        decoration.borderColor = border;
        decoration.borderWidth = kPromptPillBorder;
        decoration.radius = b.height() / 2;
        BoxPainter::paint(p, b, decoration);
        p.setFont(promptPillStyle().font());
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(b, Qt::AlignCenter, preset_.label);
        p.end();
        PressableWidget::paintEvent(event);
    }

private:
    InteractionPreset preset_;
    std::function<void(const InteractionPreset&)> onTap_;
};

// The line under the pills: paints their shadows (light theme only) so that the pills sit 8 apart.
class PromptLine : public QWidget {
public:
    using QWidget::QWidget;
    QList<QWidget*> pills;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (AppTheme::isDark(this))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (QWidget* pill : pills) {
            const QRectF box = QRectF(pill->geometry());
            BoxPainter::paintShadows(p, box, box.height() / 2, { PromptPill::shadow() });
        }
    }
};

} // namespace

PromptSuggestions::PromptSuggestions(const QList<InteractionPreset>& presets, Select onSelect, AnimatedValue* fade,
    QWidget* parent)
    : QWidget(parent)
    , fade_(fade)
{
    setObjectName(QStringLiteral("promptSuggestions"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (presets.isEmpty()) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(0);
        return;
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* line = new PromptLine;
    line->setObjectName(QStringLiteral("promptSuggestionsLine"));
    auto* row = new QHBoxLayout(line);
    // Room above and below for the light theme's shadow.
    const QMarginsF room = BoxPainter::shadowExtent({ PromptPill::shadow() });
    row->setContentsMargins(kPadding, int(std::ceil(room.top())), kPadding, int(std::ceil(room.bottom())));
    row->setSpacing(kSpacing);
    for (const InteractionPreset& preset : presets) {
        auto* pill = new PromptPill(preset, onSelect, line);
        pills_.append(pill);
        line->pills.append(pill);
        row->addWidget(pill);
    }
    row->addStretch(1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("promptSuggestionsScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidget(line);
    // The scroll area paints its widget's background; the line stays see-through over the card.
    line->setAutoFillBackground(false);
    scroll_->setAutoFillBackground(false);
    outer->addWidget(scroll_);
    setFixedHeight(line->sizeHint().height());

    effect_ = new QGraphicsOpacityEffect(this);
    scroll_->setGraphicsEffect(effect_);
    if (fade_) {
        connect(fade_, &AnimatedValue::changed, this, &PromptSuggestions::followFade);
        connect(fade_, &QObject::destroyed, this, [this] { fade_ = nullptr; followFade(); });
    }
    followFade();
}

void PromptSuggestions::followFade()
{
    if (effect_)
        effect_->setOpacity(opacity());
}

int PromptSuggestions::pillCount() const
{
    return int(pills_.size());
}

QWidget* PromptSuggestions::pill(int index) const
{
    return index >= 0 && index < pills_.size() ? pills_[index] : nullptr;
}

qreal PromptSuggestions::opacity() const
{
    if (pills_.isEmpty())
        return 0;
    return fade_ ? std::clamp<qreal>(fade_->value(), 0, 1) : 1;
}

QSize PromptSuggestions::sizeHint() const
{
    if (pills_.isEmpty())
        return { 0, 0 };
    return { 320, height() };
}

QSize PromptSuggestions::minimumSizeHint() const
{
    return pills_.isEmpty() ? QSize(0, 0) : QSize(0, height());
}
