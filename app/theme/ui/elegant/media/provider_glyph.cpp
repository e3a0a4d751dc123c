#include "theme/ui/elegant/media/provider_glyph.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/lists/list_row_parts.h"

#include <QFile>
#include <QPainter>

#include <cmath>

ProviderGlyph::ProviderGlyph(ProviderGlyphParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setParams(params_);
}

void ProviderGlyph::setParams(ProviderGlyphParams params)
{
    params_ = std::move(params);
    const int side = int(std::ceil(params_.size));
    setFixedSize(side, side);
    setAccessibleName(params_.provider);
    update();
}

QColor ProviderGlyph::color() const
{
    const QColor base = params_.muted ? AppTheme::txtTertiary(this) : AppTheme::txtPrimary(this);
    return ColorMath::withAlpha(base, qBound<qreal>(0, params_.opacity, 1));
}

std::optional<QString> ProviderGlyph::shownAsset() const
{
    const std::optional<QString> asset = providerIconAsset(params_.provider);
    if (!asset || !QFile::exists(assetResourcePath(*asset)))
        return std::nullopt;
    return asset;
}

QSize ProviderGlyph::sizeHint() const { return size(); }

void ProviderGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, params_.size, params_.size);
    if (const auto asset = shownAsset())
        paintTintedAsset(painter, box, *asset, color());
    else
        AppIcons::paintGlyph(painter, box, QChar(kGenericGlyph), params_.size, color());
}
