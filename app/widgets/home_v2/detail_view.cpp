#include "widgets/home_v2/detail_view.h"

QWidget* detailBlockView(const WidgetDetailBlock&, const QColor&, QWidget* parent) { return new QWidget(parent); }
DetailText::DetailText(std::optional<QString>, QString, QWidget* parent) : QWidget(parent) {}
DetailMeter::DetailMeter(QString, double value, PreviewTone tone, QWidget* parent) : QWidget(parent), fraction_(value), tone_(tone) {}
QString DetailMeter::percentText() const { return {}; }
DetailRowView::DetailRowView(WidgetDetailRow row, QColor, QWidget* parent) : QWidget(parent), row_(std::move(row)) {}
DetailRows::DetailRows(QList<WidgetDetailRow>, QColor, QWidget* parent) : QWidget(parent) {}
QWidget* detailRowLeading(const WidgetDetailRow&, const QColor&, QWidget* parent) { return new QWidget(parent); }
