#include "state/floating_composer_metrics.h"

#include <cmath>

FloatingComposerMetrics& FloatingComposerMetrics::instance()
{
    static auto* metrics = new FloatingComposerMetrics();
    return *metrics;
}

void FloatingComposerMetrics::setHeight(double height)
{
    const double difference = std::abs(height - height_);
    if (!std::isnan(difference) && difference < kMinChange)
        return;
    height_ = height;
    notifyListeners();
}
