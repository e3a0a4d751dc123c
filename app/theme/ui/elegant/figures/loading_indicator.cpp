#include "theme/ui/elegant/figures/loading_indicator.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QVBoxLayout>

CircularLoaderParams LoadingIndicator::paramsFor(int size, qreal strokeWidth)
{
    CircularLoaderParams params;
    params.size = size;
    params.strokeWidth = strokeWidth;
    params.color = AppTheme::color(nullptr, OrloColor::neutralInk);
    params.trackColor = ColorMath::withAlpha(AppTheme::color(nullptr, OrloColor::loaderTrack), 0.1);
    return params;
}

LoadingIndicator::LoadingIndicator(int size, qreal strokeWidth, QWidget* parent)
    : CircularLoader(paramsFor(size, strokeWidth), parent)
{
    setFixedSize(size, size);
}

PaginationLoadingIndicator::PaginationLoadingIndicator(QMargins padding, QWidget* parent)
    : QWidget(parent)
    , indicator_(new LoadingIndicator(32, 3, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->addWidget(indicator_, 0, Qt::AlignCenter);
}
