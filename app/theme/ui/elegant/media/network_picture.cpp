#include "theme/ui/elegant/media/network_picture.h"

#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "toolkit/image_loader.h"
#include "theme/ui/responsive/transparency_backdrop.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

#include <cmath>

NetworkPicture::NetworkPicture(QString url, NetworkPictureFit fit, NetworkPictureBackdrop backdrop, bool fadeIn, QWidget* parent)
    : QWidget(parent)
    , url_(std::move(url))
    , fit_(fit)
    , backdrop_(backdrop)
    , opacity_(new AnimatedValue(0, fadeIn ? kFadeMs : 0, QEasingCurve::OutCubic, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    connect(opacity_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    const QUrl address(url_);
    if (const auto cached = ImageLoader::instance().cached(address)) {
        arrive(*cached, {}, true);
        return;
    }
    QPointer<NetworkPicture> self(this);
    ImageLoader::instance().load(address, this, [self](const ImageLoadResult& result) {
        if (self)
            self->arrive(result.image, result.error, false);
    });
}

void NetworkPicture::arrive(const QImage& image, const QString& error, bool atOnce)
{
    if (image.isNull()) {
        state_ = NetworkPictureState::failed;
        error_ = error;
        update();
        emit failed();
        return;
    }
    image_ = image;
    state_ = NetworkPictureState::ready;
    if (atOnce)
        opacity_->jumpTo(1);
    else
        opacity_->animateTo(1);
    updateGeometry();
    update();
    emit ready();
}

void NetworkPicture::setCornerRadius(qreal radius)
{
    radius_ = radius;
    update();
}

qreal NetworkPicture::pictureOpacity() const { return state_ == NetworkPictureState::ready ? opacity_->value() : 0; }

QRectF NetworkPicture::pictureRect(const QRectF& box) const
{
    if (image_.isNull() || box.isEmpty())
        return {};
    const QSizeF natural = QSizeF(image_.size()) / image_.devicePixelRatio();
    QSizeF scaled = natural.scaled(box.size(), fit_ == NetworkPictureFit::contain ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    QRectF placed(QPointF(), scaled);
    placed.moveCenter(box.center());
    return placed;
}

QSize NetworkPicture::sizeHint() const
{
    if (image_.isNull())
        return QSize(0, 0);
    return (QSizeF(image_.size()) / image_.devicePixelRatio()).toSize();
}

int NetworkPicture::heightForWidth(int width) const
{
    if (image_.isNull() || image_.width() == 0)
        return 0;
    return int(std::ceil(width * qreal(image_.height()) / image_.width()));
}

void NetworkPicture::paintEvent(QPaintEvent*)
{
    if (state_ != NetworkPictureState::ready)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (radius_ > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.setClipPath(rounded);
    } else {
        painter.setClipRect(rect());
    }
    painter.setOpacity(pictureOpacity());
    const QRectF target = pictureRect(QRectF(rect()));
    if (backdrop_ != NetworkPictureBackdrop::none) {
        const QRectF cells = target.intersected(QRectF(rect()));
        const QColor cell = backdrop_ == NetworkPictureBackdrop::dark ? ColorMath::withAlpha(AppTheme::color(this, OrloColor::inkOnMedia), 0.1) : AppTheme::inkTint(this);
        painter.save();
        painter.translate(target.topLeft());
        painter.setClipRect(cells.translated(-target.topLeft()), Qt::IntersectClip);
        painter.fillPath(TransparencyBackdrop::checkerPath(target.size()), cell);
        painter.restore();
    }
    painter.drawImage(target, image_);
}
