#include "theme/ui/elegant/surfaces/version_footer.h"

#include "config/app_version.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QPainter>

#include <cmath>

namespace {
TextStyle versionFooterStyle() { return AppTheme::labelSmall().withSize(10).withLetterSpacing(0.4); }
} // namespace

BrandFooter::BrandFooter(QWidget* parent)
    : QWidget(parent)
    , text_(AppVersion::displayString())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BrandFooter::refresh()
{
    const QString next = AppVersion::displayString();
    if (next == text_)
        return;
    text_ = next;
    updateGeometry();
    update();
}

QSize BrandFooter::sizeHint() const
{
    if (text_.isEmpty())
        return QSize(0, 0);
    const TextStyle style = versionFooterStyle();
    const QFontMetricsF metrics(style.font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(style.lineHeight())));
}

void BrandFooter::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

void BrandFooter::paintEvent(QPaintEvent*)
{
    if (text_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(versionFooterStyle().font());
    painter.setPen(ColorMath::withAlpha(AppTheme::txtTertiary(this), 0.6));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}
