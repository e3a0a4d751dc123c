#include "theme/shimmer_list_item.h"

#include "theme/app_theme.h"
#include "theme/shimmer_loader.h"

#include <QPainter>

namespace {

constexpr qreal kSkeletonInner = OrloSpacing::kLg;

qreal skeletonBarsBottom(const QList<ShimmerBar>& bars)
{
    qreal bottom = 0;
    for (const ShimmerBar& bar : bars)
        bottom = std::max(bottom, bar.rect.bottom());
    return bottom;
}

// Creates or reuses one ShimmerLoader per bar and places it inside `content` of `owner`.
void skeletonPlaceLoaders(QWidget* owner, QList<ShimmerLoader*>& loaders, const QList<ShimmerBar>& bars, const QRectF& content)
{
    while (loaders.size() > bars.size())
        delete loaders.takeLast();
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const ShimmerBar& bar = bars[i];
        if (i >= loaders.size() || (loaders[i]->params().shape == ShimmerShape::circle) != bar.circle) {
            ShimmerLoaderParams params;
            params.radius = OrloRadius::kXs;
            params.shape = bar.circle ? ShimmerShape::circle : ShimmerShape::rectangle;
            auto* loader = new ShimmerLoader(params, owner);
            if (i < loaders.size()) {
                delete loaders[i];
                loaders[i] = loader;
            } else {
                loaders.append(loader);
            }
            if (owner->isVisible())
                loader->show();
        }
        loaders[i]->setGeometry(bar.rect.translated(content.topLeft()).toAlignedRect());
    }
}

void skeletonPaintCard(QWidget* owner, const QRectF& card)
{
    QPainter painter(owner);
    BoxDecoration decoration = AppTheme::cleanCardDecorationThemed(owner);
    BoxPainter::paint(painter, card, decoration);
}

qreal skeletonWindowWidth(const QWidget* w)
{
    const QWidget* top = w->window();
    return top ? top->width() : w->width();
}

} // namespace

ShimmerListItem::ShimmerListItem(int lines, QWidget* parent, int height, int spacing, bool avatar)
    : QWidget(parent)
    , lines_(std::max(0, lines))
{
    Q_UNUSED(height);
    Q_UNUSED(spacing);
    Q_UNUSED(avatar);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<ShimmerBar> ShimmerListItem::bars(int lines, qreal windowWidth, qreal contentWidth)
{
    QList<ShimmerBar> out;
    out.append({ QRectF(0, 0, 48, 48), true });
    const qreal columnX = 48 + 12;
    const qreal room = std::max<qreal>(0, contentWidth - columnX);
    const auto fit = [room](qreal w) { return std::min(w, room); };
    qreal y = 0;
    out.append({ QRectF(columnX, y, fit(0.6 * windowWidth), 20), false });
    y += 20 + 8;
    for (int i = 0; i < lines; ++i) {
        const bool last = i == lines - 1;
        out.append({ QRectF(columnX, y, fit((last ? 0.4 : 0.7) * windowWidth), 14), false });
        y += 14 + (last ? 0 : 6);
    }
    return out;
}

qreal ShimmerListItem::windowWidth() const { return skeletonWindowWidth(this); }

QRectF ShimmerListItem::contentBox() const
{
    return QRectF(rect()).adjusted(16 + kSkeletonInner, 8 + kSkeletonInner, -16 - kSkeletonInner, -8 - kSkeletonInner);
}

QList<ShimmerBar> ShimmerListItem::currentBars() const { return bars(lines_, windowWidth(), contentBox().width()); }

int ShimmerListItem::heightForWidth(int) const
{
    const qreal content = skeletonBarsBottom(bars(lines_, 0, 0));
    return qCeil(content + 2 * kSkeletonInner + 16);
}

QSize ShimmerListItem::sizeHint() const { return QSize(320, heightForWidth(320)); }

void ShimmerListItem::resizeEvent(QResizeEvent*) { skeletonPlaceLoaders(this, loaders_, currentBars(), contentBox()); }

void ShimmerListItem::paintEvent(QPaintEvent*)
{
    skeletonPaintCard(this, QRectF(rect()).adjusted(16, 8, -16, -8));
}

TrackerItemSkeleton::TrackerItemSkeleton(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<ShimmerBar> TrackerItemSkeleton::bars(qreal windowWidth, qreal contentWidth)
{
    QList<ShimmerBar> out;
    out.append({ QRectF(0, 0, 40, 40), true });
    const qreal x = 40 + 16;
    const qreal room = std::max<qreal>(0, contentWidth - x);
    out.append({ QRectF(x, 0, room, 16), false });
    out.append({ QRectF(x, 24, std::min<qreal>(120, room), 14), false });
    out.append({ QRectF(x, 46, room, 12), false });
    out.append({ QRectF(x, 64, std::min(0.6 * windowWidth, room), 12), false });
    return out;
}

qreal TrackerItemSkeleton::windowWidth() const { return skeletonWindowWidth(this); }

QRectF TrackerItemSkeleton::contentBox() const
{
    return QRectF(rect()).adjusted(16 + kSkeletonInner, 6 + kSkeletonInner, -16 - kSkeletonInner, -6 - kSkeletonInner);
}

QList<ShimmerBar> TrackerItemSkeleton::currentBars() const { return bars(windowWidth(), contentBox().width()); }

int TrackerItemSkeleton::heightForWidth(int) const
{
    return qCeil(skeletonBarsBottom(bars(0, 0)) + 2 * kSkeletonInner + 12);
}

QSize TrackerItemSkeleton::sizeHint() const { return QSize(320, heightForWidth(320)); }

void TrackerItemSkeleton::resizeEvent(QResizeEvent*) { skeletonPlaceLoaders(this, loaders_, currentBars(), contentBox()); }

void TrackerItemSkeleton::paintEvent(QPaintEvent*)
{
    skeletonPaintCard(this, QRectF(rect()).adjusted(16, 6, -16, -6));
}
