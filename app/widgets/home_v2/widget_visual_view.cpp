#include "widgets/home_v2/widget_visual_view.h"

#include "models/home/widget_visual.h"
#include "widgets/home_v2/editorial_visual.h"
#include "widgets/home_v2/rich_visual.h"

#include <QColor>
#include <QWidget>

QWidget* buildWidgetVisual(const HomeWidgetPreviewVisual& visual, bool editorial, const QColor& accent, QWidget* parent)
{
    if (EditorialVisual::handles(visual, editorial))
        return new EditorialVisual(visual, parent);
    auto* rich = new RichVisual(visual, accent, parent);
    if (rich->drawsAnything())
        return rich;
    delete rich;
    return nullptr;
}
