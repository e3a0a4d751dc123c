#include "widgets/home_v2/stream_poster.h"

StreamPlaceholder::StreamPlaceholder(QColor accent, QWidget* parent) : QWidget(parent), accent_(std::move(accent)) {}
void StreamPlaceholder::paintEvent(QPaintEvent*) {}
StreamOverlayChip::StreamOverlayChip(HomeWidgetStreamOverlayMetric metric, QWidget* parent) : QWidget(parent), metric_(std::move(metric)) {}
QString StreamOverlayChip::text() const { return {}; }
QColor StreamOverlayChip::borderColor() const { return {}; }
QSize StreamOverlayChip::sizeHint() const { return {}; }
void StreamOverlayChip::paintEvent(QPaintEvent*) {}
StreamPoster::StreamPoster(HomeWidgetPreviewVisual visual, QColor accent, QWidget* parent)
    : QWidget(parent), visual_(std::move(visual)), accent_(std::move(accent)) {}
bool StreamPoster::open() { return false; }
void StreamPoster::showPicture(const QImage&) {}
