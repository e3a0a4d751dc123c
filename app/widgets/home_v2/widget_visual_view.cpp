#include "widgets/home_v2/widget_visual_view.h"

#include "models/home/widget_visual.h"

#include <QColor>
#include <QWidget>

QWidget* buildWidgetVisual(const HomeWidgetPreviewVisual&, bool, const QColor&, QWidget*) { return nullptr; }
