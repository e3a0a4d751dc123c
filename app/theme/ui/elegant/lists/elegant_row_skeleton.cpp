#include "theme/ui/elegant/lists/elegant_row_skeleton.h"

#include "theme/shimmer_loader.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/orlo_tokens.h"

#include <QVBoxLayout>

#include <cmath>

namespace {

// Places the bars by their fractions of whatever width it gets.
class RowSkeletonBars : public QWidget {
public:
    RowSkeletonBars(int lines, QList<qreal> widths, QWidget* parent)
        : QWidget(parent)
        , lines_(std::max(0, lines))
        , widths_(std::move(widths))
    {
        if (widths_.isEmpty())
            widths_ = { 1.0 };
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        for (int i = 0; i < lines_; ++i) {
            ShimmerLoaderParams params;
            params.height = i == 0 ? 14 : 12;
            params.radius = OrloRadius::kXs;
            params.shape = ShimmerShape::rectangle;
            bars_.append(new ShimmerLoader(params, this));
        }
        setFixedHeight(sizeHint().height());
    }

    QList<ShimmerLoader*> bars() const { return bars_; }

    QSize sizeHint() const override
    {
        const QList<QRect> rects = ElegantRowSkeleton::barRects(lines_, widths_, 0);
        return { 0, rects.isEmpty() ? 0 : rects.last().bottom() + 1 };
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QList<QRect> rects = ElegantRowSkeleton::barRects(lines_, widths_, width());
        for (int i = 0; i < bars_.size(); ++i)
            bars_[i]->setGeometry(rects[i]);
    }

private:
    int lines_;
    QList<qreal> widths_;
    QList<ShimmerLoader*> bars_;
};

} // namespace

QList<QRect> ElegantRowSkeleton::barRects(int lines, const QList<qreal>& widths, int width)
{
    QList<QRect> rects;
    int y = 0;
    for (int i = 0; i < lines; ++i) {
        const qreal fraction = widths.isEmpty() ? 1.0 : widths[std::min<qsizetype>(i, widths.size() - 1)];
        if (i == 1)
            y += 8;
        else if (i > 1)
            y += 6;
        const int h = i == 0 ? 14 : 12;
        rects.append(QRect(0, y, int(std::lround(fraction * width)), h));
        y += h;
    }
    return rects;
}

ElegantRowSkeleton::ElegantRowSkeleton(int lines, QList<qreal> widths, std::optional<QMargins> margin, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin.value_or(QMargins()));
    layout->setSpacing(0);
    ElegantCardParams params;
    params.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    params.elevation = ElegantElevation::standard;
    card_ = new ElegantCard(params, this);
    auto* bars = new RowSkeletonBars(lines, std::move(widths), nullptr);
    bars_ = bars->bars();
    card_->setChild(bars);
    layout->addWidget(card_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}
