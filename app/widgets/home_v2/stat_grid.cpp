#include "widgets/home_v2/stat_grid.h"

StatCard::StatCard(HomeWidgetStat stat, QWidget* parent) : QWidget(parent), stat_(std::move(stat)) {}
QColor StatCard::valueColor() const { return {}; }
qreal StatCard::fittedValueSize() const { return 25; }
int StatCard::heightForWidth(int) const { return 0; }
QSize StatCard::sizeHint() const { return {}; }
void StatCard::paintEvent(QPaintEvent*) {}
StatGrid::StatGrid(QList<HomeWidgetStat> stats, QWidget* parent) : QWidget(parent), stats_(std::move(stats)) {}
int StatGrid::rows() const { return 0; }
int StatGrid::heightForWidth(int) const { return 0; }
QSize StatGrid::sizeHint() const { return {}; }
void StatGrid::resizeEvent(QResizeEvent*) {}
void StatGrid::relayout(int) {}
