#include "theme/ui/elegant/fields/elegant_checkbox.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

class FormsCheckboxAccessible : public QAccessibleWidget {
public:
    explicit FormsCheckboxAccessible(ElegantCheckbox* box)
        : QAccessibleWidget(box, QAccessible::CheckBox)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return box()->params().semanticLabel.value_or(QString());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = box()->params().value;
        s.disabled = !box()->isEnabledBox();
        return s;
    }
    QStringList actionNames() const override
    {
        if (box()->isEnabledBox())
            return { toggleAction() };
        return {};
    }
    void doAction(const QString& name) override
    {
        if (name == toggleAction())
            box()->activate();
    }

private:
    ElegantCheckbox* box() const { return static_cast<ElegantCheckbox*>(widget()); }
};

QAccessibleInterface* formsCheckboxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ElegantCheckbox"))
        if (auto* box = qobject_cast<ElegantCheckbox*>(object))
            return new FormsCheckboxAccessible(box);
    return nullptr;
}

} // namespace

ElegantCheckbox::ElegantCheckbox(ElegantCheckboxParams params, QWidget* parent)
    : PressableWidget(parent)
    , checked_(new AnimatedValue(params.value ? 1 : 0, kMotionMs, QEasingCurve::OutCubic, this))
{
    static const bool installed = [] {
        QAccessible::installFactory(formsCheckboxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFixedSize(kTarget, kTarget);
    setFocusPolicy(Qt::TabFocus);
    connect(checked_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setParams(std::move(params));
}

void ElegantCheckbox::setParams(ElegantCheckboxParams params)
{
    params_ = std::move(params);
    if (isVisible())
        checked_->animateTo(params_.value ? 1 : 0);
    else
        checked_->jumpTo(params_.value ? 1 : 0);
    setCursor(isEnabledBox() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(params_.semanticLabel.value_or(QString()));
    if (!isEnabledBox())
        clearPointerState();
    update();
}

QRectF ElegantCheckbox::boxRect() const
{
    return QRectF((width() - kBox) / 2, (height() - kBox) / 2, kBox, kBox);
}

QColor ElegantCheckbox::fillColor() const
{
    const QColor on = AppTheme::txtPrimary(this);
    return ColorMath::lerp(ColorMath::withAlpha(on, 0), on, checked_->value());
}

QColor ElegantCheckbox::borderColor() const
{
    return ColorMath::lerp(ColorMath::withAlpha(AppTheme::bdrNeutral(this), 0.55), AppTheme::txtPrimary(this),
                           checked_->value());
}

QColor ElegantCheckbox::overlay() const
{
    if (!isEnabledBox())
        return Qt::transparent;
    if (isPressed())
        return AppTheme::subtleOverlay(this, 0.08);
    if (isHovered())
        return AppTheme::subtleOverlay(this);
    return Qt::transparent;
}

void ElegantCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QColor ink = overlay();
    if (ink.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(rect()).center(), 18, 18);
    }
    const QRectF box = boxRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, kRadius, kRadius);
    const qreal t = checked_->value();
    if (t > 0) {
        QColor glyph = AppTheme::bgCard(this);
        glyph.setAlphaF(glyph.alphaF() * t);
        AppIcons::paintGlyph(painter, boxRect(), QChar(AppIcons::kCheck), 13, glyph);
    }
}

void ElegantCheckbox::activate()
{
    if (params_.onChanged) {
        const auto report = params_.onChanged;
        report(!params_.value);
    }
}
