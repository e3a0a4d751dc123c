#include "widgets/home_v2/deck_icon_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/home_v2/mobile_deck_pointer_row.h"

#include <QPainter>

MobileDeckIconTile::MobileDeckIconTile(HomeWidget widget, QWidget* parent)
    : QWidget(parent)
    , widget_(std::move(widget))
{
    setObjectName(QStringLiteral("deckIconTile"));
    setFixedSize(kSize, kSize);
}

QColor MobileDeckIconTile::tintColor() const
{
    return AppTheme::accentBgTint(this, widget_.color);
}

QColor MobileDeckIconTile::iconColor() const
{
    return AppTheme::accentText(this, widget_.color);
}

bool MobileDeckIconTile::drawsAsset() const
{
    return widget_.iconAsset && !widget_.iconAsset->isEmpty();
}

void MobileDeckIconTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tintColor());
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    const QRectF icon(QPointF((width() - 18) / 2.0, (height() - 18) / 2.0), QSizeF(18, 18));
    if (drawsAsset())
        paintTintedAsset(p, icon, *widget_.iconAsset, iconColor());
    else if (widget_.icon)
        AppIcons::paintGlyph(p, icon, QChar(widget_.icon), 18, iconColor());
}

void installMobileDeckIconTile()
{
    MobileDeckPointerRow::setIconTileFactory([](const HomeWidget& card) -> QWidget* { return new MobileDeckIconTile(card); });
}
