#include "shell/right_tooltip.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kRightTipPadX = 8;
constexpr qreal kRightTipPadY = 4;
constexpr qreal kRightTipRadius = OrloRadius::kXs;

} // namespace

// The drawn tooltip: a rounded box in the primary text colour holding the message and the optional detail.
class RightTooltipBubble : public QWidget {
public:
    RightTooltipBubble(QString message, std::optional<QString> detail, QWidget* parent)
        : QWidget(parent)
        , message_(std::move(message))
        , detail_(std::move(detail))
    {
        setObjectName(QStringLiteral("rightTooltip"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
            resize(sizeHint());
            update();
        });
    }

    QSize sizeHint() const override
    {
        const TextStyle message = RightTooltip::messageStyle(this);
        qreal w = FigureText::width(message, message_);
        qreal h = FigureText::lineHeight(message);
        if (detail_) {
            const TextStyle detail = RightTooltip::detailStyle(this);
            w = std::max(w, FigureText::width(detail, *detail_));
            h += FigureText::lineHeight(detail);
        }
        return { int(std::ceil(w + 2 * kRightTipPadX)), int(std::ceil(h + 2 * kRightTipPadY)) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColorMath::withAlpha(AppTheme::txtPrimary(this), 0.92));
        painter.drawRoundedRect(QRectF(rect()), kRightTipRadius, kRightTipRadius);
        const QColor ink = AppTheme::bg(this);
        const TextStyle message = RightTooltip::messageStyle(this);
        const qreal lineWidth = width() - 2 * kRightTipPadX;
        qreal y = kRightTipPadY;
        FigureText::paint(painter, QRectF(kRightTipPadX, y, lineWidth, FigureText::lineHeight(message)), message, ink,
                          { message_ });
        y += FigureText::lineHeight(message);
        if (detail_) {
            const TextStyle detail = RightTooltip::detailStyle(this);
            FigureText::paint(painter, QRectF(kRightTipPadX, y, lineWidth, FigureText::lineHeight(detail)), detail,
                              ColorMath::withAlpha(ink, 0.7), { *detail_ });
        }
    }

private:
    QString message_;
    std::optional<QString> detail_;
};

RightTooltip::RightTooltip(QString message, std::optional<QString> detail, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , message_(std::move(message))
    , detail_(std::move(detail))
    , child_(child)
    , clock_(&Clock::system())
{
    setObjectName(QStringLiteral("rightTooltipAnchor"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child_) {
        layout->addWidget(child_);
        setSizePolicy(child_->sizePolicy());
    }
    setAttribute(Qt::WA_Hover, !message_.isEmpty());
}

RightTooltip::~RightTooltip()
{
    timer_.stop();
    delete bubble_.data();
}

QWidget* RightTooltip::wrap(QWidget* child, const QString& message, const std::optional<QString>& detail)
{
    if (message.isEmpty())
        return child;
    return new RightTooltip(message, detail, child);
}

bool RightTooltip::isShown() const { return bubble_ && bubble_->isVisible(); }

QWidget* RightTooltip::bubble() const { return isShown() ? bubble_.data() : nullptr; }

TextStyle RightTooltip::messageStyle(const QWidget* context)
{
    TextStyle style = AppTheme::labelSmall();
    style.size = 12;
    style.weight = 500;
    style.letterSpacing = 0.6;
    style.height = 1.4;
    return AppTheme::weighted(context, style);
}

TextStyle RightTooltip::detailStyle(const QWidget* context)
{
    TextStyle style = messageStyle(context);
    style.weight = 300;
    return AppTheme::weighted(context, style);
}

void RightTooltip::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (message_.isEmpty())
        return;
    timer_.stop();
    timer_ = clock_->singleShot(kDelayMs, this, [this] {
        if (isVisible())
            showBubble();
    });
}

void RightTooltip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    timer_.stop();
    hideBubble();
}

void RightTooltip::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
    hideBubble();
}

void RightTooltip::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isShown())
        placeBubble();
}

void RightTooltip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isShown())
        placeBubble();
}

void RightTooltip::showBubble()
{
    QWidget* top = window();
    if (!top || top == this)
        return;
    if (!bubble_ || bubble_->parentWidget() != top) {
        delete bubble_.data();
        bubble_ = new RightTooltipBubble(message_, detail_, top);
    }
    placeBubble();
    bubble_->show();
    bubble_->raise();
}

void RightTooltip::hideBubble()
{
    if (bubble_)
        bubble_->hide();
}

void RightTooltip::placeBubble()
{
    if (!bubble_)
        return;
    const QSize size = bubble_->sizeHint();
    bubble_->resize(size);
    const QPoint rightCentre = mapTo(window(), QPoint(width(), height() / 2));
    bubble_->move(rightCentre.x() + kGap, rightCentre.y() - size.height() / 2);
}
