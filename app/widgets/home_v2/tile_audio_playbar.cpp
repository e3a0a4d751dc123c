#include "widgets/home_v2/tile_audio_playbar.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/home_v2/widget_tile_audio_state.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kTileAudioCtaArrow = 0xE06F;
constexpr char16_t kTileAudioPauseGlyph = 0xE12E;
constexpr char16_t kTileAudioPlayGlyph = 0xE13C;
constexpr qreal kTileAudioSliderTrack = 2.5;
constexpr qreal kTileAudioSliderThumb = 5;

ThemedLabel* tileAudioLabel(const QString& text, qreal size, int weight, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, [size, weight](const QWidget*) { return AppTheme::plainText(size, weight); }, std::move(color));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

namespace TileAudio {

QString fmtDuration(std::chrono::milliseconds duration)
{
    const qint64 seconds = duration.count() / 1000;
    const qint64 minutes = (seconds / 60) % 60;
    const qint64 rest = seconds % 60;
    return QString::number(minutes) + QLatin1Char(':') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

Bounded bounded(std::chrono::milliseconds position, std::chrono::milliseconds duration)
{
    Bounded out;
    out.duration = std::max<qint64>(0, duration.count());
    out.position = std::clamp<qint64>(position.count(), 0, out.duration);
    return out;
}

QString readCtaText(const QString& title, bool audioReady)
{
    QString text = QStringLiteral("Play or Read the ") + title + QStringLiteral(" Digest");
    if (!audioReady)
        text += QStringLiteral("  (audio generating)");
    return text;
}

HomeWidgetPreviewItem digestItem(const HomeWidgetPlaybar& playbar)
{
    HomeWidgetPreviewItem item;
    item.id = playbar.digestId;
    item.title = playbar.title;
    item.meta = QJsonObject { { QStringLiteral("audioPlayable"), true } };
    item.similarCount = 1;
    item.decisionCount = 0;
    return item;
}

QString digestRoute(const QString& digestId)
{
    return QStringLiteral("/digest/") + digestId;
}

} // namespace TileAudio

// ---- round button

TileAudioButton::TileAudioButton(Look look, QColor accent, QWidget* parent)
    : PressableWidget(parent)
    , look_(look)
    , accent_(accent)
{
    setObjectName(QStringLiteral("tileAudioButton"));
    const QSize size = sizeHint();
    setFixedSize(size);
    setAccessibleName(QStringLiteral("Play"));
}

void TileAudioButton::setMode(bool loading, bool playing)
{
    loading_ = loading;
    playing_ = playing;
    setAccessibleName(loading_ ? QStringLiteral("Loading audio") : playing_ ? QStringLiteral("Pause") : QStringLiteral("Play"));
    auto* spinner = findChild<CircularLoader*>(QString(), Qt::FindDirectChildrenOnly);
    if (loading_ && !spinner) {
        const int size = look_ == Look::digest ? width() - 18 : 14;
        spinner = new CircularLoader({ .size = size, .strokeWidth = 2, .color = Qt::white, .trackColor = QColor(Qt::transparent) }, this);
        spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        spinner->setGeometry((width() - size) / 2, (height() - size) / 2, size, size);
        spinner->show();
    } else if (!loading_ && spinner) {
        delete spinner;
    }
    if (!acceptsPress())
        clearPointerState();
    update();
}

void TileAudioButton::setPressWhileLoading(bool on)
{
    pressWhileLoading_ = on;
    if (!acceptsPress())
        clearPointerState();
}

QSize TileAudioButton::sizeHint() const
{
    return look_ == Look::digest ? QSize(36, 36) : QSize(32, 32);
}

bool TileAudioButton::acceptsPress() const
{
    return bool(action_) && (pressWhileLoading_ || !loading_);
}

void TileAudioButton::trigger()
{
    if (action_ && acceptsPress())
        action_();
}

QRectF TileAudioButton::focusRingRect() const
{
    return QRectF(rect());
}

qreal TileAudioButton::focusRingRadius() const
{
    return width() / 2.0;
}

void TileAudioButton::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = accent_;
        if (isPressed())
            fill = fill.darker(112);
        else if (isHovered())
            fill = fill.lighter(108);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        if (!loading_) {
            if (look_ == Look::digest) {
                const QRectF inner = QRectF(rect()).adjusted(9, 9, -9, -9);
                paintTintedAsset(p, inner, playing_ ? QStringLiteral("assets/icons/pause.svg") : QStringLiteral("assets/icons/play.svg"), Qt::white);
            } else {
                AppIcons::paintGlyph(p, QRectF(rect()), QChar(playing_ ? kTileAudioPauseGlyph : kTileAudioPlayGlyph), 18, Qt::white);
            }
        }
    }
    PressableWidget::paintEvent(event);
}

// ---- read call to action

TilePlaybarReadCta::TilePlaybarReadCta(QString title, bool audioReady, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , text_(TileAudio::readCtaText(title, audioReady))
    , onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("tilePlaybarReadCta"));
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize TilePlaybarReadCta::sizeHint() const
{
    const QFontMetricsF metrics(AppTheme::plainText(14, 500, 1.4).font());
    return { int(std::ceil(metrics.horizontalAdvance(text_) + 6 + 14 + 8)), int(std::ceil(14 * 1.4 + 8)) };
}

QSize TilePlaybarReadCta::minimumSizeHint() const
{
    return { 0, sizeHint().height() };
}

bool TilePlaybarReadCta::acceptsPress() const
{
    return bool(onTap_);
}

void TilePlaybarReadCta::trigger()
{
    if (onTap_)
        onTap_();
}

void TilePlaybarReadCta::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (acceptsPress())
            paintPressWash(p, 8);
        const QRectF inner = QRectF(rect()).adjusted(4, 4, -4, -4);
        const QFont font = AppTheme::plainText(14, 500, 1.4).font();
        const QFontMetricsF metrics(font);
        const qreal room = std::max<qreal>(0, inner.width() - 6 - 14);
        const QString shown = metrics.elidedText(text_, Qt::ElideRight, room);
        p.setFont(font);
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(QRectF(inner.left(), inner.top(), room, inner.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        const qreal arrowLeft = inner.left() + std::min(room, metrics.horizontalAdvance(shown)) + 6;
        AppIcons::paintGlyph(p, QRectF(arrowLeft, inner.top() + (inner.height() - 14) / 2, 14, 14), QChar(kTileAudioCtaArrow), 14,
            AppTheme::txtTertiary(this));
    }
    PressableWidget::paintEvent(event);
}

// ---- progress bar

TilePlaybarProgress::TilePlaybarProgress(QColor accent, std::chrono::milliseconds position, std::chrono::milliseconds duration,
    qint64 boundedPosition, qint64 boundedDuration, QWidget* parent)
    : QWidget(parent)
    , accent_(accent)
    , positionText_(TileAudio::fmtDuration(position))
    , durationText_(TileAudio::fmtDuration(duration))
    , fraction_(boundedDuration > 0 ? std::clamp(double(boundedPosition) / double(boundedDuration), 0.0, 1.0) : 0.0)
{
    setObjectName(QStringLiteral("tilePlaybarProgress"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    setAccessibleName(positionText_ + QStringLiteral(" of ") + durationText_);
}

QString TilePlaybarProgress::positionText() const { return positionText_; }
QString TilePlaybarProgress::durationText() const { return durationText_; }
double TilePlaybarProgress::fraction() const { return fraction_; }

QSize TilePlaybarProgress::sizeHint() const
{
    const QFontMetricsF metrics(AppTheme::plainText(12, 400).font());
    return { 200, int(std::ceil(metrics.height())) };
}

void TilePlaybarProgress::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = AppTheme::plainText(12, 400).font();
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(AppTheme::txtTertiary(this));
    const qreal positionWidth = metrics.horizontalAdvance(positionText_);
    const qreal durationWidth = metrics.horizontalAdvance(durationText_);
    p.drawText(QRectF(0, 0, positionWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, positionText_);
    p.drawText(QRectF(width() - durationWidth - 1, 0, durationWidth + 1, height()), Qt::AlignRight | Qt::AlignVCenter, durationText_);
    const qreal left = positionWidth + 8;
    const qreal right = width() - durationWidth - 8;
    if (right <= left)
        return;
    const QRectF track(left, (height() - 3) / 2.0, right - left, 3);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, 2, 2);
    p.fillPath(trackPath, ColorMath::withAlpha(accent_, 0.15));
    if (fraction_ > 0) {
        QPainterPath filled;
        filled.addRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction_, track.height()), 2, 2);
        p.fillPath(filled, accent_);
    }
}

// ---- playbar strip

TilePlaybarStrip::TilePlaybarStrip(HomeWidgetPlaybar playbar, QColor accent, const WidgetTileAudioState& audio,
    std::function<void(const QString&)> onOpenRoute, QWidget* parent)
    : QWidget(parent)
    , accent_(accent)
{
    setObjectName(QStringLiteral("tilePlaybarStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const bool active = audio.playingItemId && *audio.playingItemId == playbar.digestId;
    const bool loading = active && audio.loading;
    const bool playing = active && audio.playing;
    const TileAudio::Bounded bounds = TileAudio::bounded(audio.position, audio.duration);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    button_ = new TileAudioButton(TileAudioButton::Look::digest, accent_);
    button_->setMode(loading, playing);
    // The digest's button acts while loading too: a second tap cancels or restarts, as the host decides.
    button_->setPressWhileLoading(true);
    if (audio.onToggle) {
        button_->setAction([toggle = audio.onToggle, item = TileAudio::digestItem(playbar)] { toggle(item); });
    }
    row->addWidget(button_, 0, Qt::AlignVCenter);
    if (active && bounds.duration > 0) {
        progress_ = new TilePlaybarProgress(accent_, audio.position, audio.duration, bounds.position, bounds.duration);
        row->addWidget(progress_, 1, Qt::AlignVCenter);
    } else {
        std::function<void()> open;
        if (onOpenRoute)
            open = [onOpenRoute, route = TileAudio::digestRoute(playbar.digestId)] { onOpenRoute(route); };
        cta_ = new TilePlaybarReadCta(playbar.title, playbar.audioReady, std::move(open));
        row->addWidget(cta_, 1, Qt::AlignVCenter);
    }
}

void TilePlaybarStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ColorMath::withAlpha(accent_, 0.05));
    p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), AppTheme::subtleOverlay(this, 0.06));
}

// ---- row mark

TileAudioLeading::TileAudioLeading(const HomeWidgetPreviewItem& item, QColor accent, const WidgetTileAudioState& audio, QWidget* parent)
    : TileAudioButton(Look::row, accent, parent)
{
    setObjectName(QStringLiteral("tileAudioLeading"));
    const bool active = audio.isActive(item);
    setMode(active && audio.loading, active && audio.playing);
    // A tap on a row that is still loading would start the same fetch again: it is ignored.
    setPressWhileLoading(false);
    if (audio.onToggle)
        setAction([toggle = audio.onToggle, item] { toggle(item); });
    setAccessibleDescription(item.title);
}

// ---- seek slider

TileAudioSlider::TileAudioSlider(QColor accent, QWidget* parent)
    : QWidget(parent)
    , accent_(accent)
{
    setObjectName(QStringLiteral("tileAudioSlider"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(20);
    setAccessibleName(QStringLiteral("Seek"));
    setEnabled(false);
}

void TileAudioSlider::setRange(qint64 maximum, qint64 value)
{
    maximum_ = std::max<qint64>(1, maximum);
    value_ = std::clamp<qint64>(value, 0, maximum_);
    update();
}

QRectF TileAudioSlider::track() const
{
    return QRectF(kTileAudioSliderThumb, (height() - kTileAudioSliderTrack) / 2.0, std::max<qreal>(0, width() - 2 * kTileAudioSliderThumb),
        kTileAudioSliderTrack);
}

qint64 TileAudioSlider::valueAt(qreal x) const
{
    const QRectF t = track();
    if (t.width() <= 0)
        return 0;
    const double fraction = std::clamp((x - t.left()) / t.width(), 0.0, 1.0);
    return qint64(std::llround(fraction * double(maximum_)));
}

QSize TileAudioSlider::sizeHint() const
{
    return { 200, 20 };
}

void TileAudioSlider::seekTo(qint64 value)
{
    value = std::clamp<qint64>(value, 0, maximum_);
    if (value == value_ && !dragging_)
        return;
    value_ = value;
    update();
    if (onSeek_)
        onSeek_(value_);
}

void TileAudioSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    seekTo(valueAt(event->position().x()));
    update();
}

void TileAudioSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        seekTo(valueAt(event->position().x()));
    QWidget::mouseMoveEvent(event);
}

void TileAudioSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_) {
        dragging_ = false;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void TileAudioSlider::keyPressEvent(QKeyEvent* event)
{
    const qint64 step = std::max<qint64>(1, std::min<qint64>(5000, maximum_ / 20));
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        seekTo(value_ - step);
        return;
    case Qt::Key_Right:
    case Qt::Key_Up:
        seekTo(value_ + step);
        return;
    case Qt::Key_Home:
        seekTo(0);
        return;
    case Qt::Key_End:
        seekTo(maximum_);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TileAudioSlider::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TileAudioSlider::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TileAudioSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    const double fraction = maximum_ > 0 ? double(value_) / double(maximum_) : 0.0;
    QPainterPath inactive;
    inactive.addRoundedRect(t, kTileAudioSliderTrack / 2, kTileAudioSliderTrack / 2);
    p.fillPath(inactive, AppTheme::subtleOverlay(this, 0.1));
    const QColor accent = isEnabled() ? accent_ : ColorMath::withAlpha(accent_, 0.4);
    QPainterPath played;
    played.addRoundedRect(QRectF(t.left(), t.top(), t.width() * fraction, t.height()), kTileAudioSliderTrack / 2, kTileAudioSliderTrack / 2);
    p.fillPath(played, accent);
    const QPointF thumb(t.left() + t.width() * fraction, height() / 2.0);
    if (dragging_ || hasFocus()) {
        // The pressed overlay (and the keyboard focus) as a soft halo round the thumb.
        p.setPen(Qt::NoPen);
        p.setBrush(ColorMath::withAlpha(accent_, 0.12));
        p.drawEllipse(thumb, 10, 10);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(thumb, kTileAudioSliderThumb, kTileAudioSliderThumb);
}

// ---- progress strip

TileAudioProgressStrip::TileAudioProgressStrip(const HomeWidgetPreviewItem& item, const WidgetTileAudioState& audio, QColor accent, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tileAudioProgressStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const TileAudio::Bounded bounds = TileAudio::bounded(audio.position, audio.duration);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    title_ = tileAudioLabel(item.title, 12, 500, AppTheme::txtSecondary);
    title_->setObjectName(QStringLiteral("tileAudioProgressTitle"));
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title_->setAccessibleName(item.title);
    times_ = tileAudioLabel(TileAudio::fmtDuration(audio.position) + QStringLiteral(" / ") + TileAudio::fmtDuration(audio.duration), 12, 400,
        AppTheme::txtTertiary);
    times_->setObjectName(QStringLiteral("tileAudioProgressTimes"));
    header->addWidget(title_, 1);
    header->addWidget(times_, 0);
    column->addLayout(header);
    slider_ = new TileAudioSlider(accent);
    const bool known = bounds.duration > 0;
    slider_->setRange(known ? bounds.duration : 1, known ? bounds.position : 0);
    slider_->setEnabled(known);
    if (audio.onSeek)
        slider_->setOnSeek([seek = audio.onSeek](qint64 ms) { seek(std::chrono::milliseconds(ms)); });
    column->addWidget(slider_);
    fullTitle_ = item.title;
}

QString TileAudioProgressStrip::titleText() const
{
    return fullTitle_;
}

QString TileAudioProgressStrip::timesText() const
{
    return times_->text();
}

void TileAudioProgressStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    title_->setText(title_->fontMetrics().elidedText(fullTitle_, Qt::ElideRight, std::max(0, title_->width())));
}

void TileAudioProgressStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::subtleOverlay(this, 0.04));
}
