#include "widgets/home_v2/home_chart_series.h"

ElegantTone elegantToneOf(PreviewTone tone)
{
    switch (tone) {
    case PreviewTone::neutral:
        return ElegantTone::neutral;
    case PreviewTone::warning:
        return ElegantTone::warning;
    case PreviewTone::critical:
        return ElegantTone::critical;
    case PreviewTone::success:
        return ElegantTone::success;
    case PreviewTone::info:
        return ElegantTone::info;
    }
    return ElegantTone::neutral;
}

QList<BarChartSeries> barChartSeriesOf(const QList<HomeWidgetMultiSeries>& series)
{
    QList<BarChartSeries> out;
    out.reserve(series.size());
    for (const HomeWidgetMultiSeries& one : series) {
        std::optional<ElegantTone> tone;
        if (one.tone)
            tone = elegantToneOf(*one.tone);
        out.append({ one.label, one.points, tone });
    }
    return out;
}
