#include "widgets/audio/audio_transport_bar.h"

#include "services/artifact_panel/editable_audio_artifact.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/audio_clip_player.h"
#include "widgets/audio/audio_clock.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr char16_t kTransportPauseGlyph = 0xE12E;
constexpr char16_t kTransportPlayGlyph = 0xE13C;
constexpr char16_t kTransportErrorGlyph = 0xE077; // circle-alert

ThemedLabel* transportLabel(const QString& text, qreal size, int weight, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, [size, weight](const QWidget*) { return AppTheme::plainText(size, weight); }, std::move(color));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The error icon in red.
class TransportErrorIcon : public QWidget {
public:
    explicit TransportErrorIcon(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(kTransportErrorGlyph), 14, AppTheme::danger());
    }
};

// One line of error text, cut with an ellipsis.
class TransportErrorLine : public QWidget {
public:
    explicit TransportErrorLine(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(18);
    }
    void setText(const QString& text)
    {
        text_ = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        return { int(std::ceil(QFontMetricsF(AppTheme::plainText(12, 400).font()).horizontalAdvance(text_))) + 1, 18 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFont font = AppTheme::plainText(12, 400).font();
        p.setFont(font);
        p.setPen(AppTheme::errorTextClr(this));
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(font).elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
};

} // namespace

// ---- play button

AudioTransportPlayButton::AudioTransportPlayButton(AudioClipPlayer* player, QWidget* parent)
    : PressableWidget(parent)
    , player_(player)
{
    setObjectName(QStringLiteral("audioTransportPlayButton"));
    setFixedSize(kSize, kSize);
    if (player)
        connect(player, &AudioClipPlayer::playingChanged, this, &AudioTransportPlayButton::refresh);
    refresh();
}

bool AudioTransportPlayButton::showsPause() const
{
    return player_ && player_->isPlaying();
}

void AudioTransportPlayButton::refresh()
{
    const QString text = showsPause() ? QStringLiteral("Pause") : QStringLiteral("Play");
    setToolTip(text);
    setAccessibleName(text);
    update();
}

void AudioTransportPlayButton::trigger()
{
    if (!player_)
        return;
    if (player_->isPlaying())
        player_->pause();
    else
        player_->play();
    refresh();
}

void AudioTransportPlayButton::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::subtleOverlay(this, isPressed() ? 0.14 : isHovered() ? 0.10 : 0.06));
        p.drawEllipse(QRectF(rect()));
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(showsPause() ? kTransportPauseGlyph : kTransportPlayGlyph), 16,
                             AppTheme::txtPrimary(this));
    }
    PressableWidget::paintEvent(event);
}

// ---- render spinner

AudioRenderSpinner::AudioRenderSpinner(int size, QWidget* parent)
    : QWidget(parent)
    , loader_(new CircularLoader({ .size = size, .strokeWidth = 1.5, .color = AppTheme::accent() }, this))
{
    setFixedSize(size, size);
    loader_->setGeometry(0, 0, size, size);
}

void AudioRenderSpinner::setProgress(double progress)
{
    progress_ = progress;
    loader_->setVisible(progress_ <= 0);
    update();
}

bool AudioRenderSpinner::isSpinning() const
{
    return progress_ <= 0;
}

void AudioRenderSpinner::paintEvent(QPaintEvent*)
{
    if (progress_ <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QColor track = AppTheme::accent();
    track.setAlpha(0x4D);
    p.setPen(QPen(track, 1.5));
    p.drawEllipse(ring);
    p.setPen(QPen(AppTheme::accent(), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, 90 * 16, -int(std::lround(std::clamp(progress_, 0.0, 1.0) * 360 * 16)));
}

// ---- bar

AudioTransportBar::AudioTransportBar(EditableAudioArtifact* artifact, QString label, QWidget* parent)
    : QWidget(parent)
    , artifact_(artifact)
{
    setObjectName(QStringLiteral("audioTransportBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(OrloSpacing::kMd, 4, OrloSpacing::kMd, 4);
    row->setSpacing(OrloSpacing::kSm);

    play_ = new AudioTransportPlayButton(artifact ? artifact->player() : nullptr);
    row->addWidget(play_, 0, Qt::AlignVCenter);
    position_ = transportLabel(QString(), 13, 500, &AppTheme::txtPrimary);
    duration_ = transportLabel(QString(), 13, 400, &AppTheme::txtTertiary);
    row->addWidget(position_, 0, Qt::AlignVCenter);
    row->addWidget(duration_, 0, Qt::AlignVCenter);
    row->addStretch(1);

    errorIcon_ = new TransportErrorIcon;
    errorText_ = new TransportErrorLine;
    spinner_ = new AudioRenderSpinner(12);
    building_ = transportLabel(QStringLiteral("Building…"), 12, 400, &AppTheme::txtSecondary);
    row->addWidget(errorIcon_, 0, Qt::AlignVCenter);
    row->addWidget(errorText_, 1, Qt::AlignVCenter);
    row->addWidget(spinner_, 0, Qt::AlignVCenter);
    row->addWidget(building_, 0, Qt::AlignVCenter);

    label_ = transportLabel(std::move(label), 12, 400, &AppTheme::txtTertiary);
    row->addWidget(label_, 0, Qt::AlignVCenter);

    reset_ = new TextActionButton({ .onPressed = [this] {
        if (artifact_)
            artifact_->resetAll();
    } });
    reset_->setChild(transportLabel(QStringLiteral("Reset"), 13, 500, &AppTheme::actionTextClr));
    reset_->setAccessibleName(QStringLiteral("Reset"));
    row->addWidget(reset_, 0, Qt::AlignVCenter);

    if (artifact) {
        connect(artifact, &ChangeNotifier::changed, this, &AudioTransportBar::rebuild);
        if (AudioClipPlayer* player = artifact->player()) {
            connect(player, &AudioClipPlayer::positionChanged, this, &AudioTransportBar::setPosition);
            connect(player, &AudioClipPlayer::positionJumped, this, &AudioTransportBar::setPosition);
        }
    }
    rebuild();
}

void AudioTransportBar::setLabel(const QString& label)
{
    label_->setText(label);
}

QString AudioTransportBar::positionText() const
{
    return position_->text();
}

QString AudioTransportBar::durationText() const
{
    return duration_->text();
}

QString AudioTransportBar::statusText() const
{
    if (errorText_->isVisibleTo(this))
        return errorMessage_;
    if (building_->isVisibleTo(this))
        return building_->text();
    return {};
}

bool AudioTransportBar::isResetShown() const
{
    return reset_->isVisibleTo(this);
}

void AudioTransportBar::setPosition(qint64 positionMs)
{
    positionMs_ = positionMs;
    position_->setText(AudioClock::formatClock(positionMs_, true));
}

void AudioTransportBar::rebuild()
{
    position_->setText(AudioClock::formatClock(positionMs_, true));
    const qint64 d = artifact_ ? artifact_->durationMs() : 0;
    const AudioEditParams params = artifact_ ? artifact_->params() : AudioEditParams();
    duration_->setText(QStringLiteral("  /  ") + AudioClock::formatClock(params.trimmedDurationMs(d), true));

    const std::optional<QString> error = artifact_ ? artifact_->renderError() : std::nullopt;
    const bool rendering = artifact_ && !error && artifact_->renderPhase() == AudioRenderPhase::rendering;
    errorMessage_ = error.value_or(QString());
    static_cast<TransportErrorLine*>(errorText_)->setText(errorMessage_);
    errorIcon_->setVisible(error.has_value());
    errorText_->setVisible(error.has_value());
    spinner_->setVisible(rendering);
    building_->setVisible(rendering);
    if (rendering)
        spinner_->setProgress(artifact_->renderProgress());
    reset_->setVisible(artifact_ && !params.isIdentity(d));
}

void AudioTransportBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRectF(0, 0, width(), 0.5), AppTheme::inkHairline(this));
}
