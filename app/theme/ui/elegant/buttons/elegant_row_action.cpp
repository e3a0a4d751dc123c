#include "theme/ui/elegant/buttons/elegant_row_action.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/focus_ring.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/surfaces/elegant_hover_region.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr qreal kRowActionRadius = OrloRadius::kSm;
constexpr qreal kRowActionGlyph = 15;
constexpr int kRowActionGap = 6;
constexpr int kRowActionMinBox = 32;
constexpr int kRowActionTouch = 44;

TextStyle rowActionLabelStyle()
{
    return TextStyle { AppTheme::bodyMedium().family, 13, 500, 0.2, 1.2, std::nullopt };
}
} // namespace

// The visual box: fill, border, glyph and label (or the spinner over the invisible content).
class ElegantRowAction::Box : public QWidget {
public:
    explicit Box(ElegantRowAction* owner)
        : QWidget(owner)
        , owner_(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const auto& params = owner_->params_;
        const QFontMetricsF metrics(rowActionLabelStyle().font());
        const int height = std::max<int>(kRowActionMinBox, int(std::ceil(rowActionLabelStyle().lineHeight())) + 12);
        if (owner_->isIconOnly())
            return QSize(std::max<int>(kRowActionMinBox, int(kRowActionGlyph) + 12), height);
        qreal content = std::ceil(metrics.horizontalAdvance(params.label));
        if (params.icon)
            content += kRowActionGlyph + kRowActionGap;
        return QSize(int(std::ceil(content)) + 24, height);
    }

    QSize minimumSizeHint() const override
    {
        // The label shrinks first: the glyph and the padding stay.
        const QSize natural = sizeHint();
        if (owner_->isIconOnly() || owner_->params_.label.isEmpty())
            return natural;
        const int fixed = 24 + (owner_->params_.icon ? int(kRowActionGlyph) + kRowActionGap : 0);
        return QSize(fixed + 12, natural.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF outer(rect());
        paintContent(painter, outer);
        if (owner_->hasVisibleFocus()) {
            painter.setOpacity(1.0);
            FocusRing::paint(painter, this, outer, kRowActionRadius);
        }
    }

private:
    void paintContent(QPainter& painter, const QRectF& outer)
    {
        const auto& params = owner_->params_;
        painter.setOpacity(owner_->opacity());
        if (owner_->isFilled()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::accentGradient(outer));
            painter.drawRoundedRect(outer, kRowActionRadius, kRowActionRadius);
        } else if (const auto border = owner_->borderColor()) {
            painter.setPen(QPen(*border, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), kRowActionRadius - 0.5, kRowActionRadius - 0.5);
        }
        if (params.busy)
            return;  // the content keeps its place, invisible; the spinner sits over it
        const QRectF inner = owner_->isIconOnly() ? outer.adjusted(6, 6, -6, -6) : outer.adjusted(12, 6, -12, -6);
        qreal x = inner.left();
        if (params.icon) {
            const QRectF glyphBox(owner_->isIconOnly() ? inner.center().x() - kRowActionGlyph / 2 : x,
                                  inner.center().y() - kRowActionGlyph / 2, kRowActionGlyph, kRowActionGlyph);
            AppIcons::paintGlyph(painter, glyphBox, QChar(*params.icon), kRowActionGlyph, owner_->glyphColor());
            x += kRowActionGlyph + kRowActionGap;
        }
        if (params.label.isEmpty())
            return;
        const TextStyle style = rowActionLabelStyle();
        const QFont font = style.font();
        const QFontMetricsF metrics(font);
        const QRectF textBox(x, inner.top(), std::max<qreal>(0, inner.right() - x), inner.height());
        painter.setFont(font);
        painter.setPen(owner_->textColor());
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(params.label, Qt::ElideRight, textBox.width() + 0.5));
    }

    ElegantRowAction* owner_;
};

ElegantRowAction* ElegantRowAction::primary(ElegantRowActionParams params, QWidget* parent)
{
    return new ElegantRowAction(Tone::primary, std::move(params), parent);
}

ElegantRowAction* ElegantRowAction::quiet(ElegantRowActionParams params, QWidget* parent)
{
    return new ElegantRowAction(Tone::quiet, std::move(params), parent);
}

ElegantRowAction* ElegantRowAction::irreversible(ElegantRowActionParams params, QWidget* parent)
{
    return new ElegantRowAction(Tone::irreversible, std::move(params), parent);
}

ElegantRowAction::ElegantRowAction(Tone tone, ElegantRowActionParams params, QWidget* parent)
    : PressableWidget(parent)
    , tone_(tone)
    , params_(std::move(params))
    , hover_(new Hover(tone == Tone::primary, kRowActionRadius, this))
    , box_(new Box(this))
    , spinner_(nullptr)
    , tooltip_(new ElegantDelayedTooltip(this, [this](QPoint) { return params_.tooltip; }))
{
    ElegantButtonAccessible::install();
    hover_->setChild(box_);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hover_, 0, 0, Qt::AlignCenter);
    setMinimumSize(kRowActionTouch, kRowActionTouch);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    CircularLoaderParams spin;
    spin.size = 12;
    spin.strokeWidth = 1.5;
    spinner_ = new CircularLoader(spin, box_);
    refresh();
}

void ElegantRowAction::setParams(ElegantRowActionParams params)
{
    params_ = std::move(params);
    refresh();
}

void ElegantRowAction::refresh()
{
    const bool enabled = isEnabledAction();
    setProperty("elegantEnabled", enabled);
    setAccessibleName(params_.label.isEmpty() ? params_.tooltip : params_.label);
    setAccessibleDescription(tone_ == Tone::irreversible ? QStringLiteral("Cannot be undone") : QString());
    setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
    if (enabled)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // A disabled action shows no highlight: the hover layer stops seeing the pointer.
    hover_->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    if (!enabled) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(hover_, &leave);
    }
    if (!enabled)
        clearPointerState();

    auto spin = spinner_->params();
    spin.color = textColor();
    spinner_->setParams(spin);
    spinner_->setVisible(params_.busy);
    box_->updateGeometry();
    box_->adjustSize();
    spinner_->move((box_->width() - spinner_->width()) / 2, (box_->height() - spinner_->height()) / 2);
    box_->update();
}

QColor ElegantRowAction::textColor() const
{
    switch (tone_) {
    case Tone::primary:
        return AppTheme::color(this, OrloColor::inkOnAccent);
    case Tone::quiet:
        return AppTheme::txtPrimary(this);
    case Tone::irreversible:
        return AppTheme::errorTextClr(this);
    }
    return AppTheme::txtPrimary(this);
}

QColor ElegantRowAction::glyphColor() const { return params_.iconColor.value_or(textColor()); }

std::optional<QColor> ElegantRowAction::borderColor() const
{
    switch (tone_) {
    case Tone::primary:
        return std::nullopt;
    case Tone::quiet:
        return AppTheme::bdrLight(this);
    case Tone::irreversible:
        return ColorMath::withAlpha(AppTheme::danger(), 0.3);
    }
    return std::nullopt;
}

bool ElegantRowAction::isFilled() const { return tone_ == Tone::primary; }

QRect ElegantRowAction::box() const { return QRect(hover_->mapTo(this, QPoint(0, 0)), hover_->size()); }

bool ElegantRowAction::isHighlighted() const { return isEnabledAction() && hover_->isHovered(); }

void ElegantRowAction::activate()
{
    if (isEnabledAction())
        click();
}

void ElegantRowAction::trigger()
{
    const auto command = params_.onPressed;
    if (command)
        command();
}

void ElegantRowAction::mousePressEvent(QMouseEvent* event)
{
    // A disabled or busy action absorbs the press without effect.
    PressableWidget::mousePressEvent(event);
    event->accept();
}

void ElegantRowAction::mouseReleaseEvent(QMouseEvent* event)
{
    PressableWidget::mouseReleaseEvent(event);
    event->accept();
}
