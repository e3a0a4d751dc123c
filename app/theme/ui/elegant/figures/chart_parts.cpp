#include "theme/ui/elegant/figures/chart_parts.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/elegant_tone.h"

namespace ChartParts {

QColor seriesToneColor(const QWidget* context, ElegantTone tone)
{
    switch (tone) {
    case ElegantTone::neutral:
        return AppTheme::txtTertiary(context);
    case ElegantTone::warning:
        return AppTheme::warningClr(context);
    case ElegantTone::critical:
        return AppTheme::danger();
    case ElegantTone::success:
    case ElegantTone::info:
    case ElegantTone::action:
        break;
    }
    return AppTheme::txtSecondary(context);
}

QList<LegendPlace> flowLegend(const QList<qreal>& entries, qreal width, qreal spacing)
{
    QList<LegendPlace> places;
    places.reserve(entries.size());
    qreal x = 0;
    int line = 0;
    for (qreal entry : entries) {
        if (x > 0 && x + entry > width) {
            ++line;
            x = 0;
        }
        places.append({ line, x });
        x += entry + spacing;
    }
    return places;
}

int legendLineCount(const QList<LegendPlace>& places)
{
    return places.isEmpty() ? 1 : places.last().line + 1;
}

} // namespace ChartParts
