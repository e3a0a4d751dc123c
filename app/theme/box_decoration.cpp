#include "theme/box_decoration.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A blur radius names a Gaussian whose sigma is radius × 0.57735 + 0.5 (the common convention for
// box shadows); three box blurs of the matching width approximate it.
qreal boxShadowSigma(qreal blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

// Box-blurs `count` samples read `stride` bytes apart into the contiguous `out`.
void boxShadowBlurLine(const uchar* in, uchar* out, int count, int stride, int radius)
{
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += in[std::clamp(i, 0, count - 1) * stride];
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<uchar>((sum + window / 2) / window);
        const int add = std::clamp(i + radius + 1, 0, count - 1);
        const int drop = std::clamp(i - radius, 0, count - 1);
        sum += in[add * stride] - in[drop * stride];
    }
}

void boxShadowBlurAlpha(QImage& mask, qreal sigma)
{
    if (sigma <= 0)
        return;
    // Width of each of three box passes for a Gaussian of this sigma.
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1) - 1) / 2)));
    const int w = mask.width();
    const int h = mask.height();
    std::vector<uchar> scratch(static_cast<size_t>(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar* line = mask.scanLine(y);
            boxShadowBlurLine(line, scratch.data(), w, 1, radius);
            std::copy(scratch.begin(), scratch.begin() + w, line);
        }
        for (int x = 0; x < w; ++x) {
            uchar* column = mask.bits() + x;
            const int stride = static_cast<int>(mask.bytesPerLine());
            boxShadowBlurLine(column, scratch.data(), h, stride, radius);
            for (int y = 0; y < h; ++y)
                column[y * stride] = scratch[static_cast<size_t>(y)];
        }
    }
}

struct BoxShadowKey {
    int w, h, radius100, blur100, alpha;
    bool operator==(const BoxShadowKey&) const = default;
};

size_t qHash(const BoxShadowKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.w, k.h, k.radius100, k.blur100, k.alpha);
}

} // namespace

QMarginsF BoxPainter::shadowExtent(const QList<BoxShadow>& shadows)
{
    QMarginsF out;
    for (const BoxShadow& s : shadows) {
        const qreal reach = s.blurRadius + s.spreadRadius;
        out.setLeft(std::max(out.left(), std::ceil(reach - s.offset.x())));
        out.setRight(std::max(out.right(), std::ceil(reach + s.offset.x())));
        out.setTop(std::max(out.top(), std::ceil(reach - s.offset.y())));
        out.setBottom(std::max(out.bottom(), std::ceil(reach + s.offset.y())));
    }
    return out;
}

void BoxPainter::paintShadows(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows)
{
    static QCache<BoxShadowKey, QImage> cache(64 * 1024 * 1024 / 4);
    for (const BoxShadow& shadow : shadows) {
        if (shadow.color.alpha() == 0)
            continue;
        const QRectF shape = box.adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius,
                                          shadow.spreadRadius).translated(shadow.offset);
        if (shape.width() <= 0 || shape.height() <= 0)
            continue;
        const qreal shapeRadius = std::max<qreal>(0, radius + shadow.spreadRadius);
        const qreal sigma = boxShadowSigma(shadow.blurRadius);
        const int pad = static_cast<int>(std::ceil(sigma * 3)) + 1;
        const int w = static_cast<int>(std::ceil(shape.width())) + 2 * pad;
        const int h = static_cast<int>(std::ceil(shape.height())) + 2 * pad;
        const BoxShadowKey key { w, h, qRound(shapeRadius * 100), qRound(shadow.blurRadius * 100), 255 };
        QImage* mask = cache.object(key);
        if (!mask) {
            auto image = std::make_unique<QImage>(w, h, QImage::Format_Alpha8);
            image->fill(0);
            {
                QPainter mp(image.get());
                mp.setRenderHint(QPainter::Antialiasing);
                mp.setPen(Qt::NoPen);
                mp.setBrush(Qt::black);
                mp.drawRoundedRect(QRectF(pad, pad, shape.width(), shape.height()), shapeRadius, shapeRadius);
            }
            boxShadowBlurAlpha(*image, sigma);
            mask = image.get();
            cache.insert(key, image.release(), w * h);
        }
        // Tint the mask with the shadow colour (the colour's alpha scales the mask).
        QImage tinted(mask->size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(Qt::transparent);
        {
            QPainter tp(&tinted);
            tp.drawImage(0, 0, *mask);
            tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tp.fillRect(tinted.rect(), shadow.color);
        }
        // The shadow lies under the box only outside it (the box is drawn on top; translucent fills must
        // not show the shadow through them).
        painter.save();
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(QRectF(shape.topLeft() - QPointF(pad, pad), QSizeF(w, h)).united(box.adjusted(-1, -1, 1, 1)));
        outside.addRoundedRect(box, radius, radius);
        painter.setClipPath(outside, Qt::IntersectClip);
        painter.drawImage(shape.topLeft() - QPointF(pad, pad), tinted);
        painter.restore();
    }
}

void BoxPainter::paint(QPainter& painter, const QRectF& box, const BoxDecoration& decoration)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintShadows(painter, box, decoration.radius, decoration.shadows);
    painter.setPen(Qt::NoPen);
    if (decoration.fill.alpha() > 0) {
        painter.setBrush(decoration.fill);
        painter.drawRoundedRect(box, decoration.radius, decoration.radius);
    }
    if (decoration.borderWidth > 0 && decoration.borderColor.alpha() > 0) {
        const qreal half = decoration.borderWidth / 2;
        QPen pen(decoration.borderColor, decoration.borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal r = std::max<qreal>(0, decoration.radius - half);
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), r, r);
    }
    painter.restore();
}
