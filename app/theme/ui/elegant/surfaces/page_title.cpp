#include "theme/ui/elegant/surfaces/page_title.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/responsive/host_window_watch.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
QColor pageTitleTertiary(const QWidget* context) { return AppTheme::txtTertiary(context); }
} // namespace

ElegantPageTitle::ElegantPageTitle(ElegantPageTitleParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , wideBlock_(new QWidget(this))
    , narrowBlock_(new QWidget(this))
    , trailing_(params_.trailing)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(wideBlock_);
    outer->addWidget(narrowBlock_);

    // Expanded: [title over caption] (free width), 12, trailing; in a band, with the top padding above.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new ThemedLabel(params_.title, &ElegantPageTitle::titleStyle,
                             [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    title_->setObjectName(QStringLiteral("pageTitle"));
    title_->setWordWrap(true);
    title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title_);
    if (params_.caption) {
        column->addSpacing(OrloSpacing::kXxs);
        caption_ = new ThemedLabel(*params_.caption, &ElegantPageTitle::captionStyle, &pageTitleTertiary);
        caption_->setObjectName(QStringLiteral("pageCaption"));
        caption_->setWordWrap(true);
        caption_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(caption_);
    }
    line->addWidget(block, 1, Qt::AlignVCenter);
    if (trailing_) {
        line->addSpacing(OrloSpacing::kMd);
        line->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
    WidthBandParams bandParams;
    bandParams.alignToBar = params_.wide;
    if (!params_.wide)
        bandParams.maxWidth = params_.maxWidth;
    band_ = new WidthBand(row, bandParams);
    auto* wide = new QVBoxLayout(wideBlock_);
    wide->setContentsMargins(0, params_.topPadding, 0, 0);
    wide->setSpacing(0);
    wide->addWidget(band_);

    // Narrow: the caption alone, inside the page block insets (16 above, none below).
    auto* narrow = new QVBoxLayout(narrowBlock_);
    narrow->setSpacing(0);
    if (params_.caption) {
        narrowCaption_ = new ThemedLabel(*params_.caption, &ElegantPageTitle::captionStyle, &pageTitleTertiary);
        narrowCaption_->setObjectName(QStringLiteral("pageCaption"));
        narrowCaption_->setWordWrap(true);
        narrowCaption_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        narrow->addWidget(narrowCaption_);
    }

    expanded_ = !ResponsiveUtils::isExpanded(this); // forces the first resolve to apply
    resolve();
    new HostWindowWatch(this, [this] { resolve(); });
}

TextStyle ElegantPageTitle::titleStyle(const QWidget*)
{
    // The serif display face is drawn at 0.93 of the nominal size with 0.012 of it as letter spacing.
    TextStyle style;
    style.family = AppFonts::serifFamily();
    style.size = 28 * 0.93;
    style.weight = 400;
    style.letterSpacing = 0.012 * style.size;
    style.height = 1.15;
    return style;
}

TextStyle ElegantPageTitle::captionStyle(const QWidget*)
{
    TextStyle style;
    style.family = AppFonts::sansFamily();
    style.size = 12;
    style.weight = 300;
    style.letterSpacing = 0.6;
    style.height = 1.4;
    return style;
}

void ElegantPageTitle::resolve()
{
    const bool now = ResponsiveUtils::isExpanded(this);
    if (now == expanded_)
        return;
    expanded_ = now;
    wideBlock_->setVisible(expanded_);
    narrowBlock_->setVisible(!expanded_ && narrowCaption_);
    narrowBlock_->layout()->setContentsMargins(WidthBand::pageBlockInsets(this, 0, OrloSpacing::kLg, OrloSpacing::kLg));
    updateGeometry();
}
