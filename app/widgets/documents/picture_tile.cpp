#include "widgets/documents/picture_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "widgets/documents/picture_thumb.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

namespace {

constexpr qreal kPictureTileBorder = 1;
constexpr qreal kPictureTileSelectedBorder = 2.5;
constexpr int kPictureTileCheck = 16;

void pictureTileFrame(QPainter& painter, const QWidget* tile, const QRectF& box, bool selected)
{
    const qreal width = selected ? kPictureTileSelectedBorder : kPictureTileBorder;
    painter.setPen(QPen(selected ? AppTheme::txtPrimary(tile) : AppTheme::bdrLight(tile), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), OrloRadius::kMd, OrloRadius::kMd);
    if (!selected)
        return;
    const QRectF check(box.right() - kPictureTileCheck - OrloSpacing::kXs, box.top() + OrloSpacing::kXs, kPictureTileCheck, kPictureTileCheck);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::txtPrimary(tile));
    painter.drawEllipse(check);
    AppIcons::paintGlyph(painter, check, QChar(AppIcons::kCheck), 11, AppTheme::bgCard(tile));
}

} // namespace

namespace {

constexpr int kPictureTileFallbackSide = 72;

void pictureTileSize(QWidget* tile, const std::optional<int>& size)
{
    if (size) {
        tile->setFixedSize(*size, *size);
        return;
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    tile->setSizePolicy(policy);
}

} // namespace

PictureTile::PictureTile(PictureTileParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , thumb_(new PictureThumbSource(params_.thumbnailUrl, params_.documentId, this))
{
    setObjectName(QStringLiteral("pictureTile"));
    pictureTileSize(this, params_.size);
    setAccessibleName(params_.label);
    setFocusPolicy(acceptsPress() ? Qt::StrongFocus : Qt::NoFocus);
    setCheckable(false);
    const QPointer<PictureTile> self(this);
    new ElegantDelayedTooltip(this, [self](QPoint) { return self ? self->params_.label : QString(); });
    connect(thumb_, &PictureThumbSource::changed, this, [this] {
        update();
        emit pictureChanged();
    });
}

bool PictureTile::hasPicture() const
{
    return !thumb_->picture().isNull();
}

QString PictureTile::pictureAddress() const
{
    return thumb_->url().value_or(QString());
}

QSize PictureTile::sizeHint() const
{
    const int side = params_.size.value_or(kPictureTileFallbackSide);
    return { side, side };
}

void PictureTile::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!params_.enabled)
            painter.setOpacity(kDisabledOpacity);
        // The square the tile draws in: the top of its box when the layout made it taller than wide.
        const qreal side = std::min(width(), height());
        const QRectF box(0, 0, width(), side);
        QPainterPath clip;
        clip.addRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
        painter.save();
        painter.setClipPath(clip);
        paintPictureThumb(painter, box, *thumb_, params_.checkered, Qt::KeepAspectRatioByExpanding, this);
        if (params_.badge && !params_.badge->isEmpty()) {
            QFont font = AppTheme::caption().font();
            painter.setFont(font);
            const QFontMetrics metrics(font);
            const QRectF chip(box.left() + OrloSpacing::kXs, box.bottom() - metrics.height() - OrloSpacing::kXs - 2,
                              metrics.horizontalAdvance(*params_.badge) + 2 * OrloSpacing::kXs, metrics.height() + 2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::bgCard(this));
            painter.drawRoundedRect(chip, OrloRadius::kXs, OrloRadius::kXs);
            painter.setPen(AppTheme::txtPrimary(this));
            painter.drawText(chip, Qt::AlignCenter, *params_.badge);
        }
        paintPressWash(painter, OrloRadius::kMd);
        painter.restore();
        pictureTileFrame(painter, this, box, params_.selected);
    }
    PressableWidget::paintEvent(event);
}

void PictureTile::trigger()
{
    if (params_.onTap)
        params_.onTap();
}

BlankPictureTile::BlankPictureTile(BlankPictureTileParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("blankPictureTile"));
    pictureTileSize(this, params_.size);
    setAccessibleName(accessibleLabel());
    setFocusPolicy(acceptsPress() ? Qt::StrongFocus : Qt::NoFocus);
    const QPointer<BlankPictureTile> self(this);
    new ElegantDelayedTooltip(this, [self](QPoint) { return self ? self->params_.label : QString(); });
}

QString BlankPictureTile::accessibleLabel() const
{
    if (params_.headline && !params_.headline->isEmpty())
        return *params_.headline + QLatin1Char(' ') + params_.label;
    return params_.label;
}

QSize BlankPictureTile::sizeHint() const
{
    const int side = params_.size.value_or(kPictureTileFallbackSide);
    return { side, side };
}

void BlankPictureTile::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, width(), std::min(width(), height()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
        paintPressWash(painter, OrloRadius::kMd);
        const QRectF inner = box.adjusted(OrloSpacing::kXs, OrloSpacing::kXs, -OrloSpacing::kXs, -OrloSpacing::kXs);
        const QFont labelFont = AppTheme::caption().font();
        const QFontMetrics labelMetrics(labelFont);
        const qreal labelHeight = 2 * labelMetrics.lineSpacing();
        const QRectF labelBox(inner.left(), inner.bottom() - labelHeight, inner.width(), labelHeight);
        const QRectF topBox(inner.left(), inner.top(), inner.width(), inner.height() - labelHeight);
        if (params_.headline && !params_.headline->isEmpty()) {
            painter.setFont(AppTheme::bodyLarge().withWeight(600).font());
            painter.setPen(AppTheme::txtPrimary(this));
            painter.drawText(topBox, Qt::AlignCenter, *params_.headline);
        } else if (params_.icon) {
            AppIcons::paintGlyph(painter, topBox, *params_.icon, 18, AppTheme::txtSecondary(this));
        }
        painter.setFont(labelFont);
        painter.setPen(AppTheme::txtSecondary(this));
        const QString elided = labelMetrics.elidedText(params_.label, Qt::ElideRight, int(inner.width()) * 2);
        painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, elided);
        pictureTileFrame(painter, this, box, params_.selected);
    }
    PressableWidget::paintEvent(event);
}

void BlankPictureTile::trigger()
{
    if (params_.onTap)
        params_.onTap();
}
