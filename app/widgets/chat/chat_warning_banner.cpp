#include "widgets/chat/chat_warning_banner.h"

#include "config/brand_config.h"
#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/orlo_tokens.h"
#include "toolkit/log_categories.h"

#include <QEasingCurve>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int kBannerSide = OrloSpacing::kLg;   // 16 left and right
constexpr int kBannerTop = OrloSpacing::kMd;    // 12 above
constexpr int kBannerBottom = OrloSpacing::kSm; // 8 below
constexpr int kBannerInset = 14;                // inside the box, around the row
constexpr int kBannerIcon = 18;
constexpr int kBannerIconGap = OrloSpacing::kMd;
constexpr qreal kBannerTextSize = 13;
constexpr qreal kBannerLineHeight = 1.45;
constexpr qreal kBannerLetterSpacing = -0.1;

QFont bannerFont()
{
    return AppTheme::bodyMedium().withSize(kBannerTextSize).withLetterSpacing(kBannerLetterSpacing).font();
}

} // namespace

ChatWarningBanner::ChatWarningBanner(bool noticeVisible, QWidget* parent, Clock* clock)
    : QWidget(parent)
    , clock_(clock ? clock : &Clock::system())
    , visibleInput_(noticeVisible)
    , showing_(noticeVisible)
    , controller_(new AnimatedValue(noticeVisible ? 1 : 0, kAnimationMs, QEasingCurve::Linear, this))
{
    setObjectName(QStringLiteral("chatWarningBanner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(noticeText());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(controller_, &AnimatedValue::changed, this, &ChatWarningBanner::progressChanged);
    connect(controller_, &AnimatedValue::finished, this, &ChatWarningBanner::progressChanged);
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, qOverload<>(&QWidget::update));
}

QString ChatWarningBanner::noticeText()
{
    return BrandConfig::appName() + QStringLiteral(" AI may make mistakes. Please double-check its output.");
}

void ChatWarningBanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (armedOnce_)
        return;
    armedOnce_ = true;
    armTimer();
}

void ChatWarningBanner::armTimer()
{
    if (!visibleInput_ || timer_.isActive())
        return;
    timer_ = clock_->singleShot(kAutoHideMs, this, [this] {
        dismissed_ = true;
        qCDebug(lcChat) << "[ChatWarningBanner] auto-hidden";
        runBackward();
    });
}

void ChatWarningBanner::setNoticeVisible(bool visible)
{
    if (dismissed_ || visible == visibleInput_)
        return;
    visibleInput_ = visible;
    if (visible) {
        runForward();
        armTimer();
    } else {
        timer_.stop();
        runBackward();
    }
}

void ChatWarningBanner::runForward()
{
    showing_ = true;
    controller_->animateTo(1);
}

void ChatWarningBanner::runBackward()
{
    showing_ = false;
    controller_->animateTo(0);
}

qreal ChatWarningBanner::progress() const
{
    return controller_->value();
}

qreal ChatWarningBanner::curvedProgress() const
{
    const QEasingCurve curve(showing_ ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    return curve.valueForProgress(qBound<qreal>(0, controller_->value(), 1));
}

void ChatWarningBanner::progressChanged()
{
    updateGeometry();
    update();
}

qreal ChatWarningBanner::textWidth(int width) const
{
    return qMax<qreal>(1, width - 2 * kBannerSide - 2 * kBannerInset - kBannerIcon - kBannerIconGap);
}

void ChatWarningBanner::layOutText(QTextLayout& layout, qreal width) const
{
    const qreal lineHeight = kBannerTextSize * kBannerLineHeight;
    layout.setText(noticeText());
    layout.setFont(bannerFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setLeadingIncluded(false);
        // Centre the glyphs in the taller line box.
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2.0));
        y += lineHeight;
    }
    layout.endLayout();
}

int ChatWarningBanner::fullHeightForWidth(int width) const
{
    QTextLayout layout;
    layOutText(layout, textWidth(width));
    const qreal textHeight = layout.lineCount() * kBannerTextSize * kBannerLineHeight;
    const qreal row = qMax<qreal>(kBannerIcon, textHeight);
    return int(std::ceil(kBannerTop + 2 * kBannerInset + row + kBannerBottom));
}

QRectF ChatWarningBanner::boxRect(int width) const
{
    const int full = fullHeightForWidth(width);
    return QRectF(kBannerSide, kBannerTop, width - 2 * kBannerSide, full - kBannerTop - kBannerBottom);
}

int ChatWarningBanner::heightForWidth(int width) const
{
    return int(std::round(fullHeightForWidth(width) * curvedProgress()));
}

QSize ChatWarningBanner::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 480;
    return QSize(width, heightForWidth(width));
}

QSize ChatWarningBanner::minimumSizeHint() const
{
    return QSize(0, heightForWidth(width() > 0 ? width() : 480));
}

void ChatWarningBanner::paintEvent(QPaintEvent*)
{
    const qreal shown = curvedProgress();
    if (shown <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    p.setOpacity(shown);
    // Anchored at the bottom edge: while the banner grows, its top is revealed last.
    const int full = fullHeightForWidth(width());
    p.translate(0, height() - full);

    const QRectF box = boxRect(width());
    BoxDecoration decoration;
    decoration.fill = AppTheme::hitlCardBg(this);
    decoration.borderColor = AppTheme::hitlBorderColor(this);
    decoration.borderWidth = AppTheme::hitlBannerEdge(this);
    decoration.radius = kRadius;
    if (!AppTheme::isDark(this))
        decoration.shadows = AppTheme::shadowThemedMd(this);
    BoxPainter::paint(p, box, decoration);

    const QRectF row = box.adjusted(kBannerInset, kBannerInset, -kBannerInset, -kBannerInset);
    QTextLayout layout;
    layOutText(layout, textWidth(width()));
    const qreal textHeight = layout.lineCount() * kBannerTextSize * kBannerLineHeight;
    const qreal iconTop = row.top() + (qMin<qreal>(textHeight, kBannerTextSize * kBannerLineHeight) - kBannerIcon) / 2.0;
    AppIcons::paintGlyph(p, QRectF(row.left(), qMax(row.top(), iconTop), kBannerIcon, kBannerIcon),
        QChar(AppIcons::kInfo), kBannerIcon, AppTheme::hitlHeaderColor(this));
    p.setPen(AppTheme::warmTextBodyClr(this));
    layout.draw(&p, QPointF(row.left() + kBannerIcon + kBannerIconGap, row.top()));
}
