#include "theme/ui/elegant/surfaces/elegant_banner.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr qreal kBannerGlyph = 20;

class BannerGlyph : public QWidget {
public:
    explicit BannerGlyph(ElegantBanner* banner)
        : QWidget(banner)
        , banner_(banner)
    {
        setFixedSize(int(kBannerGlyph), int(kBannerGlyph));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(ElegantBanner::glyph(banner_->tone())), kBannerGlyph,
                             banner_->toneColor());
    }

private:
    ElegantBanner* banner_;
};
} // namespace

ElegantBanner::ElegantBanner(const QString& message, ElegantBannerTone tone, const std::optional<QString>& title, QWidget* parent)
    : QWidget(parent)
    , message_(message)
    , tone_(tone)
    , title_(title)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
    row->setSpacing(OrloSpacing::kMd);
    row->addWidget(new BannerGlyph(this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (title_) {
        titleLabel_ = new ThemedLabel(
            *title_, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); }, AppTheme::txtPrimary, this);
        titleLabel_->setWordWrap(true);
        column->addWidget(titleLabel_);
        column->addSpacing(OrloSpacing::kXs);
    }
    messageLabel_ = new ThemedLabel(message_, [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtSecondary, this);
    messageLabel_->setWordWrap(true);
    column->addWidget(messageLabel_);
    row->addLayout(column, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QColor ElegantBanner::toneColor(const QWidget* context, ElegantBannerTone tone)
{
    switch (tone) {
    case ElegantBannerTone::info:
        return AppTheme::color(context, OrloColor::noticeInfo);
    case ElegantBannerTone::warning:
        return AppTheme::warningClr(context);
    case ElegantBannerTone::error:
        return AppTheme::danger();
    }
    return AppTheme::warningClr(context);
}

char16_t ElegantBanner::glyph(ElegantBannerTone tone)
{
    switch (tone) {
    case ElegantBannerTone::info:
        return 0xE0F9;
    case ElegantBannerTone::warning:
        return 0xE193;
    case ElegantBannerTone::error:
        return 0xE077;
    }
    return 0xE0F9;
}

void ElegantBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tone = toneColor();
    painter.setBrush(ColorMath::withAlpha(tone, 0.1));
    painter.setPen(QPen(ColorMath::withAlpha(tone, 0.28), 0.6));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.3, 0.3, -0.3, -0.3), OrloRadius::kMd, OrloRadius::kMd);
}
