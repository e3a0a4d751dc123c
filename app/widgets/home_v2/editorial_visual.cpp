#include "widgets/home_v2/editorial_visual.h"

EditorialVisual::EditorialVisual(HomeWidgetPreviewVisual visual, QWidget* parent) : QWidget(parent), visual_(std::move(visual)) {}
bool EditorialVisual::handles(const HomeWidgetPreviewVisual&, bool) { return false; }
void EditorialVisual::buildBars() {}
void EditorialVisual::buildStats() {}
EditorialStageBar::EditorialStageBar(QList<double> points, double largest, QList<QColor> fills, QWidget* parent)
    : QWidget(parent), points_(std::move(points)), largest_(largest), fills_(std::move(fills)) {}
void EditorialStageBar::paintEvent(QPaintEvent*) {}
