#include "widgets/composer/composer_action_button.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr char16_t kComposerStopGlyph = 0xE167;  // square
constexpr char16_t kComposerSendGlyph = 0xE152;  // send
constexpr char16_t kComposerMicGlyph = 0xE118;   // mic
constexpr int kComposerCircle = 44;
constexpr int kComposerPillHeight = 28;
constexpr int kComposerPillWidth = 52;
constexpr int kComposerLookMs = 200;
constexpr int kComposerSpinMs = 900;

QString composerButtonName(ComposerButtonContent content)
{
    switch (content) {
    case ComposerButtonContent::stop:
        return QStringLiteral("Stop");
    case ComposerButtonContent::spinner:
    case ComposerButtonContent::dimSpinner:
        return QStringLiteral("Working");
    case ComposerButtonContent::stopDictation:
        return QStringLiteral("Stop dictating");
    case ComposerButtonContent::send:
        return QStringLiteral("Send");
    case ComposerButtonContent::microphone:
        return QStringLiteral("Dictate");
    }
    return {};
}

} // namespace

ComposerActionButton::ComposerActionButton(Shape shape, QWidget* parent)
    : PressableWidget(parent)
    , shape_(shape)
    , litValue_(new AnimatedValue(1, kComposerLookMs, QEasingCurve::InOutCubic, this))
    , spin_(new AnimatedValue(0, kComposerSpinMs, QEasingCurve::Linear, this))
{
    if (shape_ == Shape::circle)
        setFixedSize(kComposerCircle, kComposerCircle);
    else
        setFixedSize(kComposerPillWidth, kComposerPillHeight);
    setAccessibleName(composerButtonName(content_));
    connect(litValue_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(spin_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

QSize ComposerActionButton::sizeHint() const
{
    return shape_ == Shape::circle ? QSize(kComposerCircle, kComposerCircle) : QSize(kComposerPillWidth, kComposerPillHeight);
}

void ComposerActionButton::setLook(ComposerButtonContent content, bool lit, bool actionable)
{
    const bool spinning = content == ComposerButtonContent::spinner || content == ComposerButtonContent::dimSpinner;
    const bool wasSpinning = content_ == ComposerButtonContent::spinner || content_ == ComposerButtonContent::dimSpinner;
    content_ = content;
    actionable_ = actionable;
    if (lit != lit_) {
        lit_ = lit;
        litValue_->animateTo(lit ? 1 : 0);
    }
    if (spinning && !wasSpinning)
        spin_->loop(0, 1);
    else if (!spinning && wasSpinning)
        spin_->stop();
    setAccessibleName(composerButtonName(content));
    if (!actionable_)
        clearPointerState();
    update();
}

QRectF ComposerActionButton::focusRingRect() const
{
    return QRectF(rect());
}

qreal ComposerActionButton::focusRingRadius() const
{
    return height() / 2.0;
}

void ComposerActionButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    const qreal t = litValue_->value();
    if (t > 0) {
        painter.setOpacity(t);
        painter.fillPath(shape, AppTheme::accentGradient(box));
    }
    if (t < 1) {
        painter.setOpacity(1 - t);
        QLinearGradient grey(box.topLeft(), box.bottomRight());
        grey.setColorAt(0, AppTheme::color(this, OrloColor::composerIdleStart));
        grey.setColorAt(1, AppTheme::color(this, OrloColor::composerIdleEnd));
        painter.fillPath(shape, grey);
    }
    painter.setOpacity(1);
    paintPressWash(painter, box.height() / 2);

    const QColor ink = AppTheme::color(this, OrloColor::inkOnAccent);
    const qreal glyph = shape_ == Shape::circle ? 20 : 15;
    switch (content_) {
    case ComposerButtonContent::stop:
    case ComposerButtonContent::stopDictation: {
        const qreal side = shape_ == Shape::circle ? 14 : 10;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRoundedRect(QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side), 2.5, 2.5);
        break;
    }
    case ComposerButtonContent::spinner:
    case ComposerButtonContent::dimSpinner: {
        QColor arc = ink;
        if (content_ == ComposerButtonContent::dimSpinner)
            arc.setAlphaF(0.7);
        const qreal side = shape_ == Shape::circle ? 20 : 14;
        const QRectF ring(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        QPen pen(arc, 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(ring, int(-spin_->value() * 360 * 16), 270 * 16);
        break;
    }
    case ComposerButtonContent::send:
        AppIcons::paintGlyph(painter, box, QChar(kComposerSendGlyph), glyph, ink);
        break;
    case ComposerButtonContent::microphone:
        AppIcons::paintGlyph(painter, box, QChar(kComposerMicGlyph), glyph, ink);
        break;
    }
    PressableWidget::paintEvent(event);
}
