#include "widgets/home_v2/home_quiet_hero.h"

#include "theme/app_theme.h"
#include "widgets/home_v2/quiet_home.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kQuietHeroFigureGap = 16;
constexpr int kQuietHeroGreetingGap = 8;
constexpr int kQuietHeroNoteGap = 4;
constexpr qreal kQuietHeroAlpha = 0.85;

TextStyle quietHeroGreetingStyle()
{
    return AppTheme::headingMedium().withWeight(500);
}

TextStyle quietHeroLineStyle()
{
    return AppTheme::plainText(16, 400).withLetterSpacing(0.2).withHeight(1.55);
}

QColor quietHeroFaded(QColor color)
{
    color.setAlphaF(kQuietHeroAlpha);
    return color;
}

} // namespace

HomeQuietHero::HomeQuietHero(HomeQuietHeroParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , greeting_(homeGreeting(now()(), params_.name))
    , figure_(new BreathingFigure(new SeatedIllustration, this))
{
    setObjectName(QStringLiteral("homeQuietHero"));
    setAccessibleName(greeting_);
    setFixedHeight(params_.note ? kHeightWithNote : kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(SeatedIllustration::kWidth);
    figure_->resize(SeatedIllustration::kWidth, SeatedIllustration::kHeight);
}

std::function<QDateTime()>& HomeQuietHero::now()
{
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

QStringList HomeQuietHero::shownLines() const
{
    const qreal w = width();
    return {
        QFontMetricsF(quietHeroGreetingStyle().font()).elidedText(greeting_, Qt::ElideRight, w),
        QFontMetricsF(quietHeroLineStyle().font()).elidedText(params_.subtitle, Qt::ElideRight, w),
        params_.note ? QFontMetricsF(quietHeroLineStyle().font()).elidedText(*params_.note, Qt::ElideRight, w) : QString(),
    };
}

qreal HomeQuietHero::contentTop() const
{
    const qreal greetingHeight = std::ceil(quietHeroGreetingStyle().lineHeight());
    const qreal lineHeight = std::ceil(quietHeroLineStyle().lineHeight());
    qreal content = SeatedIllustration::kHeight + kQuietHeroFigureGap + greetingHeight + kQuietHeroGreetingGap + lineHeight;
    if (params_.note)
        content += kQuietHeroNoteGap + lineHeight;
    return std::max<qreal>(0, std::floor((height() - content) / 2));
}

void HomeQuietHero::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    figure_->move((width() - SeatedIllustration::kWidth) / 2, int(contentTop()));
}

void HomeQuietHero::paintEvent(QPaintEvent*)
{
    const TextStyle greetingStyle = quietHeroGreetingStyle();
    const TextStyle lineStyle = quietHeroLineStyle();
    const qreal greetingHeight = std::ceil(greetingStyle.lineHeight());
    const qreal lineHeight = std::ceil(lineStyle.lineHeight());
    qreal y = contentTop() + SeatedIllustration::kHeight + kQuietHeroFigureGap;

    const QStringList lines = shownLines();
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(greetingStyle.font());
    p.setPen(quietHeroFaded(AppTheme::txtPrimary(this)));
    p.drawText(QRectF(0, y, width(), greetingHeight), Qt::AlignCenter, lines.at(0));
    y += greetingHeight + kQuietHeroGreetingGap;
    p.setFont(lineStyle.font());
    p.setPen(quietHeroFaded(AppTheme::txtSecondary(this)));
    p.drawText(QRectF(0, y, width(), lineHeight), Qt::AlignCenter, lines.at(1));
    if (params_.note) {
        y += lineHeight + kQuietHeroNoteGap;
        p.drawText(QRectF(0, y, width(), lineHeight), Qt::AlignCenter, lines.at(2));
    }
}
