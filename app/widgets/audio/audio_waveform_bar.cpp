#include "widgets/audio/audio_waveform_bar.h"

#include "services/artifact_panel/editable_audio_artifact.h"
#include "theme/app_theme.h"
#include "toolkit/audio_clip_player.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// ---- painter

QRectF AudioWaveformPainter::barRect(int index, int count, double peak, const QSizeF& size)
{
    const qreal step = size.width() / qreal(count);
    const qreal maxHalf = std::max<qreal>(1, size.height() / 2 - kEdge);
    const qreal half = std::clamp<qreal>(peak * (size.height() / 2 - kEdge), 1, maxHalf);
    return QRectF(step * index, size.height() / 2 - half, step * 0.6, half * 2);
}

bool AudioWaveformPainter::needsRepaint(const AudioWaveformPainter& old) const
{
    return startFraction != old.startFraction || endFraction != old.endFraction || playFraction != old.playFraction
        || !peaks.isSharedWith(old.peaks) || idle != old.idle || shade != old.shade || playHead != old.playHead;
}

void AudioWaveformPainter::paint(QPainter& p, const QSizeF& size) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(startFraction * w, 0, (endFraction - startFraction) * w, h), accentTint);
    if (peaks.isEmpty()) {
        p.fillRect(QRectF(0, std::floor(h / 2), w, 1), idle);
    } else {
        const int n = int(peaks.size());
        for (int i = 0; i < n; ++i) {
            const double at = double(i) / double(n);
            const bool inside = at >= startFraction && at <= endFraction;
            QPainterPath bar;
            bar.addRoundedRect(barRect(i, n, peaks.at(i), size), 1, 1);
            p.fillPath(bar, inside ? accent : idle);
        }
    }
    if (startFraction > 0)
        p.fillRect(QRectF(0, 0, startFraction * w, h), shade);
    if (endFraction < 1)
        p.fillRect(QRectF(endFraction * w, 0, w - endFraction * w, h), shade);
    p.fillRect(QRectF(playFraction * w - 0.75, 0, 1.5, h), playHead);
    p.restore();
}

// ---- handle

AudioWaveformHandle::AudioWaveformHandle(QString accessibleName, std::function<void(qreal dx)> onDrag, QWidget* parent)
    : QWidget(parent)
    , onDrag_(std::move(onDrag))
{
    setObjectName(QStringLiteral("audioWaveformHandle"));
    setAccessibleName(accessibleName);
    setCursor(Qt::SizeHorCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void AudioWaveformHandle::setLeftEdge(qreal left)
{
    left_ = left;
    if (parentWidget())
        setGeometry(int(std::lround(left)), 0, kWidth, parentWidget()->height());
}

void AudioWaveformHandle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    bar.addRoundedRect(QRectF((width() - 4) / 2.0, 0, 4, height()), 2, 2);
    p.fillPath(bar, AppTheme::accent());
    if (hasFocus()) {
        p.setPen(QPen(AppTheme::focusBorder(this), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
    }
}

void AudioWaveformHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    lastX_ = event->globalPosition().x();
    event->accept();
}

void AudioWaveformHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const qreal x = event->globalPosition().x();
    const qreal dx = x - lastX_;
    lastX_ = x;
    if (dx != 0 && onDrag_)
        onDrag_(dx);
}

void AudioWaveformHandle::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

void AudioWaveformHandle::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && onDrag_) {
        onDrag_(event->key() == Qt::Key_Left ? -kKeyStep : kKeyStep);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- bar

AudioWaveformBar::AudioWaveformBar(EditableAudioArtifact* artifact, QWidget* parent)
    : QWidget(parent)
    , artifact_(artifact)
{
    setObjectName(QStringLiteral("audioWaveformBar"));
    setAccessibleName(QStringLiteral("Waveform"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    start_ = new AudioWaveformHandle(QStringLiteral("Start of the cut"), [this](qreal dx) { dragStart(dx); }, this);
    end_ = new AudioWaveformHandle(QStringLiteral("End of the cut"), [this](qreal dx) { dragEnd(dx); }, this);
    if (artifact) {
        connect(artifact, &ChangeNotifier::changed, this, &AudioWaveformBar::rebuild);
        if (AudioClipPlayer* player = artifact->player()) {
            connect(player, &AudioClipPlayer::positionChanged, this, &AudioWaveformBar::setPosition);
            connect(player, &AudioClipPlayer::positionJumped, this, &AudioWaveformBar::setPosition);
        }
    }
    rebuild();
}

qint64 AudioWaveformBar::msAt(qreal x) const
{
    const qint64 d = artifact_ ? artifact_->durationMs() : 0;
    const qreal w = std::max(1, width());
    return std::llround(std::clamp<qreal>(x / w, 0, 1) * double(d));
}

void AudioWaveformBar::seekTo(qint64 ms)
{
    if (!artifact_ || !artifact_->player())
        return;
    const qint64 d = artifact_->durationMs();
    const qint64 start = artifact_->params().trimStartMs();
    const qint64 end = artifact_->params().effectiveEndMs(d);
    const qint64 value = std::clamp(ms, start, std::max(start, end));
    artifact_->player()->seek(value - start);
}

void AudioWaveformBar::dragStart(qreal dx)
{
    if (!artifact_ || artifact_->durationMs() <= 0)
        return;
    const qint64 d = artifact_->durationMs();
    const qreal w = std::max(1, width());
    const double fraction = std::clamp((painter_.startFraction * w + dx) / w, 0.0, 1.0);
    const qint64 ms = std::llround(fraction * double(d));
    const qint64 upper = std::max<qint64>(0, artifact_->params().effectiveEndMs(d) - kMinCutMs);
    artifact_->setTrim(std::clamp<qint64>(ms, 0, upper), std::nullopt);
}

void AudioWaveformBar::dragEnd(qreal dx)
{
    if (!artifact_ || artifact_->durationMs() <= 0)
        return;
    const qint64 d = artifact_->durationMs();
    const qreal w = std::max(1, width());
    const double fraction = std::clamp((painter_.endFraction * w + dx) / w, 0.0, 1.0);
    const qint64 ms = std::llround(fraction * double(d));
    const qint64 lower = std::min(d, artifact_->params().trimStartMs() + kMinCutMs);
    artifact_->setTrim(std::nullopt, std::clamp<qint64>(ms, lower, d));
}

void AudioWaveformBar::rebuild()
{
    AudioWaveformPainter next;
    next.idle = AppTheme::txtTertiary(this);
    next.accent = AppTheme::accent();
    next.accentTint = AppTheme::accentTint();
    next.shade = AppTheme::subtleOverlay(this, 0.06);
    next.playHead = AppTheme::txtPrimary(this);
    const qint64 d = artifact_ ? artifact_->durationMs() : 0;
    if (d > 0) {
        next.peaks = artifact_->source().peaks;
        const AudioEditParams& params = artifact_->params();
        next.startFraction = std::clamp(double(params.trimStartMs()) / double(d), 0.0, 1.0);
        next.endFraction = std::clamp(double(params.effectiveEndMs(d)) / double(d), 0.0, 1.0);
        next.playFraction = std::clamp(double(positionMs_ + params.trimStartMs()) / double(d), 0.0, 1.0);
    }
    start_->setVisible(d > 0);
    end_->setVisible(d > 0);
    apply(std::move(next));
}

void AudioWaveformBar::setPosition(qint64 positionMs)
{
    positionMs_ = positionMs;
    rebuild();
}

void AudioWaveformBar::apply(AudioWaveformPainter next)
{
    const bool repaint = next.needsRepaint(painter_);
    painter_ = std::move(next);
    const qreal w = width();
    start_->setLeftEdge(painter_.startFraction * w - AudioWaveformHandle::kWidth / 2.0);
    end_->setLeftEdge(painter_.endFraction * w - AudioWaveformHandle::kWidth / 2.0);
    if (repaint)
        update();
}

void AudioWaveformBar::paintEvent(QPaintEvent*)
{
    ++paints_;
    if (!artifact_ || artifact_->durationMs() <= 0)
        return;
    QPainter p(this);
    painter_.paint(p, QSizeF(size()));
}

void AudioWaveformBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !artifact_ || artifact_->durationMs() <= 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    seekTo(msAt(event->position().x()));
    event->accept();
}

void AudioWaveformBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const qreal w = width();
    start_->setLeftEdge(painter_.startFraction * w - AudioWaveformHandle::kWidth / 2.0);
    end_->setLeftEdge(painter_.endFraction * w - AudioWaveformHandle::kWidth / 2.0);
}

void AudioWaveformBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        rebuild();
}
