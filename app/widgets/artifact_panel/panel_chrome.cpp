#include "widgets/artifact_panel/panel_chrome.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr qreal kPanelChromeHoverOpacity = 0.06;
constexpr qreal kPanelChromeCorner = 6;
} // namespace

// ---- PanelIconButton

PanelIconButton::PanelIconButton(PanelIconButtonParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , hover_(new AnimatedValue(0, kHoverMs, QEasingCurve::Linear, this))
{
    ElegantButtonAccessible::install();
    setFixedSize(kBox, kBox);
    connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    QPointer<PanelIconButton> self(this);
    new ElegantDelayedTooltip(this, [self](QPoint) { return self ? self->params_.tooltip : QString(); },
                              kTooltipDelayMs);
    refresh();
}

void PanelIconButton::setParams(PanelIconButtonParams params)
{
    params_ = std::move(params);
    refresh();
}

void PanelIconButton::refresh()
{
    setAccessibleName(params_.tooltip);
    setProperty("elegantEnabled", isEnabledButton());
    setFocusPolicy(isEnabledButton() ? Qt::TabFocus : Qt::NoFocus);
    setCursor(isEnabledButton() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!isEnabledButton()) {
        clearPointerState();
        hover_->jumpTo(0);
    }
    update();
}

QColor PanelIconButton::glyphColor() const
{
    if (!isEnabledButton())
        return AppTheme::txtTertiary(this);
    return params_.iconColor.value_or(AppTheme::txtSecondary(this));
}

qreal PanelIconButton::overlayOpacity() const { return hover_->value(); }

void PanelIconButton::activate()
{
    if (params_.onTap) {
        const auto tap = params_.onTap;
        tap();
    }
}

void PanelIconButton::pointerStateChanged()
{
    hover_->animateTo(isEnabledButton() && isHovered() ? kPanelChromeHoverOpacity : 0.0);
}

void PanelIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hover_->value() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, hover_->value()));
        painter.drawRoundedRect(QRectF(rect()), kPanelChromeCorner, kPanelChromeCorner);
    }
    AppIcons::paintGlyph(painter, QRectF(rect()), QChar(params_.glyph), params_.iconSize, glyphColor());
}

// ---- PanelChromeDivider

PanelChromeDivider::PanelChromeDivider(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(2 * kSideSpace + 1, kHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PanelChromeDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(kSideSpace, 0, 0.5, kHeight), AppTheme::bdrNeutral(this));
}

// ---- PanelBusySpinner / PanelBusyIndicator

PanelBusySpinner::PanelBusySpinner(int size, QColor color, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(size, size);
    CircularLoaderParams params;
    params.size = size;
    params.strokeWidth = 1.5;
    params.color = color;
    loader_ = new CircularLoader(params, this);
    loader_->setGeometry(rect());
    setAccessibleName(QStringLiteral("Working"));
}

PanelBusyIndicator::PanelBusyIndicator(QWidget* parent)
    : QWidget(parent)
    , spinner_(new PanelBusySpinner(kSpinnerSize, AppTheme::txtSecondary(this), this))
{
    setFixedSize(PanelIconButton::kBox, PanelIconButton::kBox);
    const int inset = (PanelIconButton::kBox - kSpinnerSize) / 2;
    spinner_->move(inset, inset);
}

void PanelBusyIndicator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        CircularLoaderParams params = spinner_->loader()->params();
        params.color = AppTheme::txtSecondary(this);
        spinner_->loader()->setParams(params);
    }
}

// ---- OpenEditorButton

OpenEditorButton::OpenEditorButton(std::function<void()> onTap, qreal iconSize, QWidget* parent)
    : PanelIconButton({ QStringLiteral("Open in editor"), PanelGlyphs::kEditor, std::move(onTap), std::nullopt, iconSize },
                      parent)
{
}
