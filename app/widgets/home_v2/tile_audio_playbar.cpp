#include "widgets/home_v2/tile_audio_playbar.h"

#include <QLabel>

namespace TileAudio {

QString fmtDuration(std::chrono::milliseconds) { return {}; }
Bounded bounded(std::chrono::milliseconds, std::chrono::milliseconds) { return {}; }
QString readCtaText(const QString&, bool) { return {}; }
HomeWidgetPreviewItem digestItem(const HomeWidgetPlaybar&) { return {}; }
QString digestRoute(const QString& digestId) { return QStringLiteral("/digest/") + digestId; }

} // namespace TileAudio

TileAudioButton::TileAudioButton(Look look, QColor accent, QWidget* parent)
    : PressableWidget(parent)
    , look_(look)
    , accent_(accent)
{
}

void TileAudioButton::setMode(bool loading, bool playing)
{
    loading_ = loading;
    playing_ = playing;
    update();
}

void TileAudioButton::setPressWhileLoading(bool on) { pressWhileLoading_ = on; }
QSize TileAudioButton::sizeHint() const { return look_ == Look::digest ? QSize(36, 36) : QSize(32, 32); }
bool TileAudioButton::acceptsPress() const { return pressWhileLoading_ || !loading_; }
void TileAudioButton::trigger()
{
    if (action_)
        action_();
}
void TileAudioButton::paintEvent(QPaintEvent* event) { PressableWidget::paintEvent(event); }
QRectF TileAudioButton::focusRingRect() const { return QRectF(rect()); }
qreal TileAudioButton::focusRingRadius() const { return width() / 2.0; }

TilePlaybarReadCta::TilePlaybarReadCta(QString title, bool audioReady, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , text_(TileAudio::readCtaText(title, audioReady))
    , onTap_(std::move(onTap))
{
}
QSize TilePlaybarReadCta::sizeHint() const { return { 200, 28 }; }
QSize TilePlaybarReadCta::minimumSizeHint() const { return { 0, 28 }; }
bool TilePlaybarReadCta::acceptsPress() const { return bool(onTap_); }
void TilePlaybarReadCta::trigger()
{
    if (onTap_)
        onTap_();
}
void TilePlaybarReadCta::paintEvent(QPaintEvent* event) { PressableWidget::paintEvent(event); }

TilePlaybarProgress::TilePlaybarProgress(QColor accent, std::chrono::milliseconds, std::chrono::milliseconds, qint64, qint64, QWidget* parent)
    : QWidget(parent)
    , accent_(accent)
    , fraction_(0)
{
}
QString TilePlaybarProgress::positionText() const { return positionText_; }
QString TilePlaybarProgress::durationText() const { return durationText_; }
double TilePlaybarProgress::fraction() const { return fraction_; }
QSize TilePlaybarProgress::sizeHint() const { return { 200, 16 }; }
void TilePlaybarProgress::paintEvent(QPaintEvent*) { }

TilePlaybarStrip::TilePlaybarStrip(HomeWidgetPlaybar, QColor accent, const WidgetTileAudioState&,
    std::function<void(const QString&)>, QWidget* parent)
    : QWidget(parent)
    , accent_(accent)
{
}
void TilePlaybarStrip::paintEvent(QPaintEvent*) { }

TileAudioLeading::TileAudioLeading(const HomeWidgetPreviewItem&, QColor accent, const WidgetTileAudioState&, QWidget* parent)
    : TileAudioButton(Look::row, accent, parent)
{
}

TileAudioSlider::TileAudioSlider(QColor accent, QWidget* parent)
    : QWidget(parent)
    , accent_(accent)
{
}
void TileAudioSlider::setRange(qint64 maximum, qint64 value)
{
    maximum_ = maximum;
    value_ = value;
    update();
}
qint64 TileAudioSlider::valueAt(qreal) const { return 0; }
QSize TileAudioSlider::sizeHint() const { return { 200, 20 }; }
void TileAudioSlider::paintEvent(QPaintEvent*) { }
void TileAudioSlider::mousePressEvent(QMouseEvent*) { }
void TileAudioSlider::mouseMoveEvent(QMouseEvent*) { }
void TileAudioSlider::mouseReleaseEvent(QMouseEvent*) { }
void TileAudioSlider::keyPressEvent(QKeyEvent*) { }
void TileAudioSlider::focusInEvent(QFocusEvent*) { }
void TileAudioSlider::focusOutEvent(QFocusEvent*) { }
void TileAudioSlider::seekTo(qint64) { }
QRectF TileAudioSlider::track() const { return {}; }

TileAudioProgressStrip::TileAudioProgressStrip(const HomeWidgetPreviewItem&, const WidgetTileAudioState&, QColor accent, QWidget* parent)
    : QWidget(parent)
    , title_(new QLabel(this))
    , times_(new QLabel(this))
    , slider_(new TileAudioSlider(accent, this))
{
}
QString TileAudioProgressStrip::titleText() const { return title_->text(); }
QString TileAudioProgressStrip::timesText() const { return times_->text(); }
void TileAudioProgressStrip::paintEvent(QPaintEvent*) { }
