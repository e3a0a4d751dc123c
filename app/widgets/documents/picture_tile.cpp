#include "widgets/documents/picture_tile.h"

#include "services/documents/library_document_lookup.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "toolkit/error_hooks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

namespace {

constexpr qreal kPictureTileBorder = 1;
constexpr qreal kPictureTileSelectedBorder = 2.5;
constexpr int kPictureTileCheck = 16;
constexpr int kPictureTileChequer = 8;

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

PictureTile::PictureTile(PictureTileParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("pictureTile"));
    setFixedSize(params_.size, params_.size);
    setAccessibleName(params_.label);
    setFocusPolicy(acceptsPress() ? Qt::StrongFocus : Qt::NoFocus);
    setCheckable(false);
    const QPointer<PictureTile> self(this);
    new ElegantDelayedTooltip(this, [self](QPoint) { return self ? self->params_.label : QString(); });
    if (params_.thumbnailUrl && !params_.thumbnailUrl->trimmed().isEmpty())
        load(params_.thumbnailUrl->trimmed(), true);
    else
        lookUp();
}

void PictureTile::load(const QString& address, bool lookUpOnFailure)
{
    address_ = address;
    const QUrl url(address);
    if (auto cached = ElegantTilePictures::cached(url)) {
        picture_ = *cached;
        return;
    }
    const QPointer<PictureTile> self(this);
    ElegantTilePictures::load(url, this, [self, lookUpOnFailure](const QImage& image) {
        if (!self)
            return;
        if (image.isNull()) {
            if (lookUpOnFailure)
                self->lookUp();
            return;
        }
        self->picture_ = image;
        self->update();
        emit self->pictureChanged();
    });
}

void PictureTile::lookUp()
{
    if (lookedUp_ || !params_.documentId || params_.documentId->isEmpty())
        return;
    lookedUp_ = true;
    const QPointer<PictureTile> self(this);
    const QString id = *params_.documentId;
    ErrorHooks::guardDetached([](QPointer<PictureTile> tile, QString documentId) -> QCoro::Task<> {
        const std::optional<LibraryDocumentLink> link = co_await LibraryDocumentLookup::getDocumentById(documentId);
        if (!tile || !link || link->url.isEmpty())
            co_return;
        tile->load(link->url, false);
    }(self, id));
}

void PictureTile::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!params_.enabled)
            painter.setOpacity(kDisabledOpacity);
        const QRectF box = QRectF(rect());
        QPainterPath clip;
        clip.addRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
        painter.save();
        painter.setClipPath(clip);
        painter.fillRect(box, AppTheme::bgSecondary(this));
        if (params_.transparent) {
            const QColor shade = AppTheme::inkTint(this);
            for (int y = 0; y < height(); y += kPictureTileChequer)
                for (int x = 0; x < width(); x += kPictureTileChequer)
                    if (((x + y) / kPictureTileChequer) % 2 == 0)
                        painter.fillRect(QRect(x, y, kPictureTileChequer, kPictureTileChequer), shade);
        }
        if (!picture_.isNull()) {
            // Cover the square, or fit inside it for a transparent picture (a frame is seen whole).
            const QSizeF source = picture_.size();
            const qreal scale = params_.transparent ? std::min(box.width() / source.width(), box.height() / source.height())
                                                    : std::max(box.width() / source.width(), box.height() / source.height());
            const QSizeF drawn = source * scale;
            const QRectF target(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
            painter.drawImage(target, picture_);
        }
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
    setFixedSize(params_.size, params_.size);
    setAccessibleName(accessibleLabel());
    setFocusPolicy(acceptsPress() ? Qt::StrongFocus : Qt::NoFocus);
    const QPointer<BlankPictureTile> self(this);
    new ElegantDelayedTooltip(this, [self](QPoint) { return self ? self->params_.label : QString(); });
}

QString BlankPictureTile::accessibleLabel() const
{
    if (params_.bigText && !params_.bigText->isEmpty())
        return *params_.bigText + QLatin1Char(' ') + params_.label;
    return params_.label;
}

void BlankPictureTile::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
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
        if (params_.bigText && !params_.bigText->isEmpty()) {
            painter.setFont(AppTheme::bodyLarge().withWeight(600).font());
            painter.setPen(AppTheme::txtPrimary(this));
            painter.drawText(topBox, Qt::AlignCenter, *params_.bigText);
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
