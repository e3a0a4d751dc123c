#include "theme/box_decoration.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A blur radius names a Gaussian whose sigma is radius × 0.57735 + 0.5 (the common convention for
// box shadows); three box blurs of the matching width approximate it.
qreal boxShadowSigma(qreal blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

// How far a blur of this radius reaches beyond its shape: three sigmas and a pixel.
int boxShadowPad(qreal blurRadius)
{
    return static_cast<int>(std::ceil(boxShadowSigma(blurRadius) * 3)) + 1;
}

// Three box blurs, each horizontal then vertical, with the edge samples repeated beyond the picture and
// every average rounded to the nearest level. Sums index a table of their rounded averages (no division
// per sample), and the vertical pass runs row by row over a running sum per column, so it reads the
// picture in memory order.
void boxShadowBlurAlpha(QImage& mask, qreal sigma)
{
    if (sigma <= 0)
        return;
    // Width of each of three box passes for a Gaussian of this sigma.
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1) - 1) / 2)));
    const int window = 2 * radius + 1;
    const int w = mask.width();
    const int h = mask.height();
    std::vector<uchar> average(static_cast<size_t>(255 * window + 1));
    for (size_t sum = 0; sum < average.size(); ++sum)
        average[sum] = static_cast<uchar>((static_cast<int>(sum) + window / 2) / window);
    std::vector<uchar> line(static_cast<size_t>(w));
    std::vector<uchar> copy(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::vector<int> columnSums(static_cast<size_t>(w));
    const auto row = [&](int y) { return copy.data() + static_cast<size_t>(y) * static_cast<size_t>(w); };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar* in = mask.scanLine(y);
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += in[std::clamp(i, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                line[static_cast<size_t>(x)] = average[static_cast<size_t>(sum)];
                sum += in[std::min(x + radius + 1, w - 1)] - in[std::max(x - radius, 0)];
            }
            std::copy(line.begin(), line.end(), row(y));
        }
        std::fill(columnSums.begin(), columnSums.end(), 0);
        for (int i = -radius; i <= radius; ++i) {
            const uchar* in = row(std::clamp(i, 0, h - 1));
            for (int x = 0; x < w; ++x)
                columnSums[static_cast<size_t>(x)] += in[x];
        }
        for (int y = 0; y < h; ++y) {
            uchar* out = mask.scanLine(y);
            const uchar* add = row(std::min(y + radius + 1, h - 1));
            const uchar* drop = row(std::max(y - radius, 0));
            for (int x = 0; x < w; ++x) {
                int& sum = columnSums[static_cast<size_t>(x)];
                out[x] = average[static_cast<size_t>(sum)];
                sum += add[x] - drop[x];
            }
        }
    }
}

// A wide blur is made on a picture this many times smaller and scaled back up: its result varies slowly
// over a pixel of the small picture, so the scaled-up picture matches a full-size blur to within a level
// while the work falls with the square of the factor. Narrow blurs are made at full size.
int boxShadowScale(qreal sigma)
{
    return std::max(1, static_cast<int>(sigma / 4));
}

// Scales `small` up by `scale` and takes the width × height picture centred in it (the small picture is
// drawn centred too, so that the result keeps the shape's symmetry); each pixel is read at its centre
// between the four nearest pixels of the small picture (edges repeated), with one rounding.
QImage boxShadowScaleUp(const QImage& small, int scale, int width, int height)
{
    const int sw = small.width();
    const int sh = small.height();
    struct Tap {
        int at;
        int weight; // of the next sample, in 256ths
    };
    const auto taps = [scale](int count, int smallCount) {
        std::vector<Tap> out(static_cast<size_t>(count));
        const qreal offset = (smallCount * scale - count) / 2.0;
        for (int i = 0; i < count; ++i) {
            const qreal position = std::clamp((i + 0.5 + offset) / scale - 0.5, 0.0, qreal(smallCount - 1));
            const int at = std::min(static_cast<int>(position), smallCount - 1);
            const int weight = at + 1 < smallCount ? static_cast<int>(std::lround((position - at) * 256)) : 0;
            out[static_cast<size_t>(i)] = { at, weight };
        }
        return out;
    };
    const std::vector<Tap> columns = taps(width, sw);
    const std::vector<Tap> rows = taps(height, sh);
    QImage out(width, height, QImage::Format_Alpha8);
    std::vector<int> blended(static_cast<size_t>(sw));
    for (int y = 0; y < height; ++y) {
        const Tap row = rows[static_cast<size_t>(y)];
        const uchar* top = small.constScanLine(row.at);
        const uchar* bottom = small.constScanLine(std::min(row.at + 1, sh - 1));
        for (int x = 0; x < sw; ++x)
            blended[static_cast<size_t>(x)] = top[x] * (256 - row.weight) + bottom[x] * row.weight;
        uchar* line = out.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const Tap column = columns[static_cast<size_t>(x)];
            const int left = blended[static_cast<size_t>(column.at)];
            const int right = blended[static_cast<size_t>(std::min(column.at + 1, sw - 1))];
            line[x] = static_cast<uchar>((left * (256 - column.weight) + right * column.weight + 32768) >> 16);
        }
    }
    return out;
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

QImage BoxPainter::shadowMask(const QSizeF& shape, qreal radius, qreal blurRadius, int* pad)
{
    const qreal sigma = boxShadowSigma(blurRadius);
    const int margin = boxShadowPad(blurRadius);
    if (pad)
        *pad = margin;
    const int width = static_cast<int>(std::ceil(shape.width())) + 2 * margin;
    const int height = static_cast<int>(std::ceil(shape.height())) + 2 * margin;
    const int scale = boxShadowScale(sigma);
    QImage mask((width + scale - 1) / scale, (height + scale - 1) / scale, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.scale(1.0 / scale, 1.0 / scale);
        painter.translate((mask.width() * scale - width) / 2.0, (mask.height() * scale - height) / 2.0);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), shape), radius, radius);
    }
    boxShadowBlurAlpha(mask, sigma / scale);
    return scale == 1 ? mask : boxShadowScaleUp(mask, scale, width, height);
}

// A shadow is drawn from a small tinted picture of its rounded shape: the corners with their blur, and one
// row and column of the straight edges between them, which stretch to the box's size. Along a straight
// edge the blurred shadow does not change, so the stretched picture equals a blur of the whole box; the
// picture is kept per size, radius, blur and colour, so a repaint only copies it.
void BoxPainter::paintShadows(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows)
{
    static QCache<BoxShadowKey, QImage> cache(16 * 1024 * 1024 / 4);
    for (const BoxShadow& shadow : shadows) {
        if (shadow.color.alpha() == 0)
            continue;
        const QRectF shape = box.adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius,
                                          shadow.spreadRadius).translated(shadow.offset);
        if (shape.width() <= 0 || shape.height() <= 0)
            continue;
        const qreal shapeRadius = std::max<qreal>(0, radius + shadow.spreadRadius);
        const int pad = boxShadowPad(shadow.blurRadius);
        const int w = static_cast<int>(std::ceil(shape.width())) + 2 * pad;
        const int h = static_cast<int>(std::ceil(shape.height())) + 2 * pad;
        // Columns (rows) this far from either end are the same all along the edge.
        const int slice = 2 * pad + static_cast<int>(std::ceil(shapeRadius)) + 1;
        const int sw = std::min(w, 2 * slice + 1);
        const int sh = std::min(h, 2 * slice + 1);
        const BoxShadowKey key { sw, sh, qRound(shapeRadius * 100), qRound(shadow.blurRadius * 100),
                                 static_cast<int>(shadow.color.rgba()) };
        QImage* tinted = cache.object(key);
        if (!tinted) {
            // The small shape keeps the real one's fraction, so a box drawn whole matches it exactly.
            const QSizeF smallShape(sw < w ? sw - 2 * pad : shape.width(), sh < h ? sh - 2 * pad : shape.height());
            const QImage mask = shadowMask(smallShape, shapeRadius, shadow.blurRadius, nullptr);
            // Tint the mask with the shadow colour (the colour's alpha scales the mask).
            auto image = std::make_unique<QImage>(sw, sh, QImage::Format_ARGB32_Premultiplied);
            image->fill(Qt::transparent);
            {
                QPainter tp(image.get());
                tp.drawImage(0, 0, mask);
                tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tp.fillRect(image->rect(), shadow.color);
            }
            tinted = image.get();
            cache.insert(key, image.release(), sw * sh);
        }
        // The shadow lies under the box only outside it (the box is drawn on top; translucent fills must
        // not show the shadow through them).
        painter.save();
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(QRectF(shape.topLeft() - QPointF(pad, pad), QSizeF(w, h)).united(box.adjusted(-1, -1, 1, 1)));
        outside.addRoundedRect(box, radius, radius);
        painter.setClipPath(outside, Qt::IntersectClip);
        const QPointF origin = shape.topLeft() - QPointF(pad, pad);
        if (sw == w && sh == h) {
            painter.drawImage(origin, *tinted);
        } else {
            // Nine pieces: corners as they are, the middle row and column stretched.
            painter.translate(origin);
            const int xs[] = { 0, sw < w ? slice : sw, sw < w ? slice + 1 : sw, sw };
            const int ys[] = { 0, sh < h ? slice : sh, sh < h ? slice + 1 : sh, sh };
            const int xt[] = { 0, xs[1], w - (sw - xs[2]), w };
            const int yt[] = { 0, ys[1], h - (sh - ys[2]), h };
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    const QRect source(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
                    const QRect target(xt[col], yt[row], xt[col + 1] - xt[col], yt[row + 1] - yt[row]);
                    if (source.isEmpty() || target.isEmpty())
                        continue;
                    painter.drawImage(target, *tinted, source);
                }
            }
        }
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
