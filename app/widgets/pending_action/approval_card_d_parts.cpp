#include "widgets/pending_action/approval_card_d_parts.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int kDSlotsChevron = 14;

class DSlotsVeil : public QWidget {
public:
    DSlotsVeil(std::function<QColor(const QWidget*)> ground, QWidget* parent)
        : QWidget(parent)
        , ground_(std::move(ground))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor ground = ground_(this);
        QLinearGradient fade(0, 0, 0, height());
        QColor clear = ground;
        clear.setAlpha(0);
        fade.setColorAt(0.7, clear);
        fade.setColorAt(1.0, ground);
        painter.fillRect(rect(), fade);
    }

private:
    std::function<QColor(const QWidget*)> ground_;
};

} // namespace

DSlotsFoldToggle::DSlotsFoldToggle(const QString& label, bool open, bool ink, bool expand, std::function<void()> onTap, bool turning,
                                   QWidget* parent)
    : PressableWidget(parent)
    , label_(label)
    , open_(open)
    , ink_(ink)
    , expand_(expand)
    , onTap_(std::move(onTap))
    , turn_(new AnimatedValue(turning ? (open ? 0.0 : 1.0) : (open ? 1.0 : 0.0), kTurnMs, QEasingCurve::OutCubic, this))
{
    connect(turn_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    if (turning)
        turn_->animateTo(open ? 1.0 : 0.0);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label_);
    setAccessibleDescription(open_ ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    setSizePolicy(expand_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TextStyle DSlotsFoldToggle::style() const
{
    return AppTheme::bodySmall().withWeight(ink_ ? 500 : 400);
}

QSize DSlotsFoldToggle::sizeHint() const
{
    const QFontMetricsF metrics(style().font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(label_))) + 4 + kDSlotsChevron + 8,
                 int(std::ceil(std::max<qreal>(metrics.height(), kDSlotsChevron))) + 2 * OrloSpacing::kXs + 4);
}

QSize DSlotsFoldToggle::minimumSizeHint() const
{
    return QSize(kDSlotsChevron + 40, sizeHint().height());
}

void DSlotsFoldToggle::paintEvent(QPaintEvent* event)
{
    PressableWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPressWash(painter, OrloRadius::kXs);
    const QColor color = ink_ ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this);
    const TextStyle textStyle = style();
    painter.setFont(textStyle.font());
    painter.setPen(color);
    const QFontMetricsF metrics(textStyle.font());
    const qreal room = std::max<qreal>(0, width() - 8 - 4 - kDSlotsChevron);
    const QString shown = metrics.elidedText(label_, Qt::ElideRight, room);
    const qreal textWidth = expand_ ? room : metrics.horizontalAdvance(shown);
    const QRectF textBox(4, 0, textWidth, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
    const QRectF chevron(textBox.right() + 4, (height() - kDSlotsChevron) / 2.0, kDSlotsChevron, kDSlotsChevron);
    painter.save();
    painter.translate(chevron.center());
    painter.rotate(180 * turn_->value());
    painter.translate(-chevron.center());
    AppIcons::paintGlyph(painter, chevron, QChar(AppIcons::kChevronDown), kDSlotsChevron, color);
    painter.restore();
}

void DSlotsFoldToggle::trigger()
{
    if (onTap_)
        onTap_();
}

TextActionButton* dSlotsLink(const QString& text, const QString& objectName, std::function<void()> onPressed,
                             std::function<QColor(const QWidget*)> color, qreal size)
{
    TextActionButtonParams params;
    params.onPressed = std::move(onPressed);
    params.padding = QMargins(0, 2, 0, 2);
    auto* button = new TextActionButton(params);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    auto* label = new ThemedLabel(QStringLiteral("<u>") + text.toHtmlEscaped() + QStringLiteral("</u>"),
                                  [size](const QWidget*) { return AppTheme::bodyMedium().withSize(size).withWeight(600); },
                                  color ? color : std::function<QColor(const QWidget*)>(AppTheme::txtPrimary));
    label->setTextFormat(Qt::RichText);
    button->setChild(label);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

DSlotsFadeClip::DSlotsFadeClip(QWidget* child, int height, std::function<QColor(const QWidget*)> ground, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , veil_(nullptr)
{
    child_->setParent(this);
    veil_ = new DSlotsVeil(std::move(ground), this);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DSlotsFadeClip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int childHeight = child_->hasHeightForWidth() ? child_->heightForWidth(width()) : child_->sizeHint().height();
    child_->setGeometry(0, 0, width(), std::max(childHeight, height()));
    veil_->setGeometry(rect());
    veil_->raise();
}

DSlotsBox::DSlotsBox(std::function<QColor(const QWidget*)> ground, qreal radius, QWidget* parent)
    : QWidget(parent)
    , ground_(std::move(ground))
    , radius_(radius)
{
}

void DSlotsBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground_(this));
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}
