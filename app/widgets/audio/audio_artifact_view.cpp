#include "widgets/audio/audio_artifact_view.h"

#include "services/artifact_panel/artifact_model.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "widgets/artifact_panel/artifact_panel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kPlayerPauseGlyph = 0xE12E;
constexpr char16_t kPlayerPlayGlyph = 0xE13C;
constexpr char16_t kPlayerMusicGlyph = 0xE122; // music
constexpr int kPlayerCardMaxWidth = 480;
constexpr qreal kPlayerCardRadius = 6;
constexpr qreal kScrubTrack = 3;
constexpr qreal kScrubThumb = 6;
constexpr qreal kScrubHalo = 14;

ThemedLabel* playerLabel(const QString& text, qreal size, int weight, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, [size, weight](const QWidget*) { return AppTheme::plainText(size, weight); }, std::move(color));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString playerTwo(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

class PlayerMusicIcon : public QWidget {
public:
    explicit PlayerMusicIcon(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(kPlayerMusicGlyph), 40, AppTheme::txtTertiary(this));
    }
};

} // namespace

namespace AudioPlayerText {

QString formatPlayerTime(qint64 ms)
{
    const qint64 total = std::max<qint64>(0, ms) / 1000;
    const qint64 hours = total / 3600;
    const qint64 minutes = (total / 60) % 60;
    const qint64 seconds = total % 60;
    if (hours > 0)
        return QString::number(hours) + QLatin1Char(':') + playerTwo(minutes) + QLatin1Char(':') + playerTwo(seconds);
    return playerTwo(minutes) + QLatin1Char(':') + playerTwo(seconds);
}

} // namespace AudioPlayerText

// ---- play/pause circle

AudioPlayPauseCircle::AudioPlayPauseCircle(ArtifactAudioPlayer* player, QWidget* parent)
    : PressableWidget(parent)
    , player_(player)
    , spinner_(new CircularLoader({ .size = 22, .strokeWidth = 2, .color = Qt::white, .trackColor = QColor(Qt::transparent) }, this))
{
    setObjectName(QStringLiteral("audioPlayPauseCircle"));
    setFixedSize(kSize, kSize);
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->setGeometry((kSize - 22) / 2, (kSize - 22) / 2, 22, 22);
    if (player) {
        connect(player, &ArtifactAudioPlayer::playingChanged, this, &AudioPlayPauseCircle::refresh);
        connect(player, &ArtifactAudioPlayer::busyChanged, this, &AudioPlayPauseCircle::refresh);
        connect(player, &ArtifactAudioPlayer::loaded, this, &AudioPlayPauseCircle::refresh);
        connect(player, &ArtifactAudioPlayer::loadFailed, this, &AudioPlayPauseCircle::refresh);
    }
    refresh();
}

bool AudioPlayPauseCircle::isSpinnerShown() const
{
    return player_ && player_->isBusy();
}

bool AudioPlayPauseCircle::showsPause() const
{
    return player_ && player_->isPlaying();
}

void AudioPlayPauseCircle::refresh()
{
    spinner_->setVisible(isSpinnerShown());
    const QString name = showsPause() ? QStringLiteral("Pause") : QStringLiteral("Play");
    setAccessibleName(name);
    setToolTip(name);
    update();
}

void AudioPlayPauseCircle::trigger()
{
    if (!player_)
        return;
    if (player_->isPlaying())
        player_->pause();
    else
        player_->play();
    refresh();
}

void AudioPlayPauseCircle::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = AppTheme::accent();
        if (isPressed())
            fill = fill.darker(112);
        else if (isHovered())
            fill = fill.lighter(106);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        if (!isSpinnerShown())
            AppIcons::paintGlyph(p, QRectF(rect()), QChar(showsPause() ? kPlayerPauseGlyph : kPlayerPlayGlyph), 28, Qt::white);
    }
    PressableWidget::paintEvent(event);
}

// ---- scrubber

AudioScrubber::AudioScrubber(ArtifactAudioPlayer* player, QWidget* parent)
    : QWidget(parent)
    , player_(player)
{
    setObjectName(QStringLiteral("audioScrubber"));
    setAccessibleName(QStringLiteral("Seek"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    if (player) {
        durationMs_ = player->durationMs();
        positionMs_ = player->positionMs();
        connect(player, &ArtifactAudioPlayer::durationChanged, this, [this](qint64 ms) {
            durationMs_ = ms;
            sync();
        });
        connect(player, &ArtifactAudioPlayer::positionChanged, this, [this](qint64 ms) {
            positionMs_ = ms;
            sync();
        });
    }
    sync();
}

void AudioScrubber::sync()
{
    const qint64 duration = std::max<qint64>(0, durationMs_);
    maximum_ = std::max<qint64>(1, duration);
    if (!dragging_)
        value_ = std::clamp<qint64>(std::clamp<qint64>(positionMs_, 0, duration > 0 ? duration : 1), 0, maximum_);
    setEnabled(duration > 0);
    update();
}

QString AudioScrubber::positionText() const
{
    return AudioPlayerText::formatPlayerTime(dragging_ ? value_ : std::clamp<qint64>(positionMs_, 0, std::max<qint64>(0, durationMs_)));
}

QString AudioScrubber::durationText() const
{
    return AudioPlayerText::formatPlayerTime(std::max<qint64>(0, durationMs_));
}

QRectF AudioScrubber::track() const
{
    return QRectF(kScrubHalo, kScrubHalo - kScrubTrack / 2, std::max<qreal>(0, width() - 2 * kScrubHalo), kScrubTrack);
}

qint64 AudioScrubber::valueAt(qreal x) const
{
    const QRectF t = track();
    if (t.width() <= 0)
        return 0;
    return std::llround(std::clamp((x - t.left()) / t.width(), 0.0, 1.0) * double(maximum_));
}

void AudioScrubber::moveTo(qint64 value)
{
    if (durationMs_ <= 0)
        return;
    value_ = std::clamp<qint64>(value, 0, maximum_);
    update();
    if (player_)
        player_->seek(value_);
}

void AudioScrubber::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    const qreal fraction = maximum_ > 0 ? double(value_) / double(maximum_) : 0;
    const qreal x = t.left() + t.width() * fraction;
    QColor inactive = AppTheme::txtSecondary(this);
    inactive.setAlphaF(0.15);
    QPainterPath whole;
    whole.addRoundedRect(t, kScrubTrack / 2, kScrubTrack / 2);
    p.fillPath(whole, inactive);
    if (fraction > 0) {
        QPainterPath played;
        played.addRoundedRect(QRectF(t.left(), t.top(), x - t.left(), t.height()), kScrubTrack / 2, kScrubTrack / 2);
        p.fillPath(played, AppTheme::txtPrimary(this));
    }
    const QPointF centre(x, t.center().y());
    if (isEnabled()) {
        QColor halo = AppTheme::accent();
        halo.setAlphaF(hasFocus() || dragging_ ? 0.24 : 0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(centre, kScrubHalo, kScrubHalo);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? AppTheme::accent() : AppTheme::txtTertiary(this));
    p.drawEllipse(centre, kScrubThumb, kScrubThumb);

    const QFont font = AppTheme::plainText(12, 400).font();
    p.setFont(font);
    p.setPen(AppTheme::txtSecondary(this));
    const QRectF texts(t.left(), kScrubHalo * 2, t.width(), height() - kScrubHalo * 2);
    p.drawText(texts, Qt::AlignLeft | Qt::AlignVCenter, positionText());
    p.drawText(texts, Qt::AlignRight | Qt::AlignVCenter, durationText());
}

void AudioScrubber::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    moveTo(valueAt(event->position().x()));
}

void AudioScrubber::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        moveTo(valueAt(event->position().x()));
    QWidget::mouseMoveEvent(event);
}

void AudioScrubber::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_) {
        dragging_ = false;
        sync();
    }
    QWidget::mouseReleaseEvent(event);
}

void AudioScrubber::keyPressEvent(QKeyEvent* event)
{
    if (isEnabled() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        moveTo(value_ + (event->key() == Qt::Key_Left ? -5000 : 5000));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AudioScrubber::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void AudioScrubber::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// ---- view

AudioArtifactView::AudioArtifactView(AudioArtifact* artifact, std::optional<QString> backendArtifactId,
                                     std::optional<QString> refreshUrl, Refresher refresher, QWidget* parent)
    : QWidget(parent)
    , artifact_(artifact)
    , backendArtifactId_(std::move(backendArtifactId))
    , refreshUrl_(std::move(refreshUrl))
    , refresher_(std::move(refresher))
{
    setObjectName(QStringLiteral("audioArtifactView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    column->addStretch(1);

    loading_ = new QWidget;
    {
        auto* inner = new QVBoxLayout(loading_);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(OrloSpacing::kMd);
        auto* spinner = new CircularLoader({ .size = 24, .strokeWidth = 2, .color = AppTheme::color(this, OrloColor::neutralInk) });
        inner->addWidget(spinner, 0, Qt::AlignHCenter);
        inner->addWidget(playerLabel(QStringLiteral("Loading audio…"), 14, 400, &AppTheme::txtSecondary), 0, Qt::AlignHCenter);
    }
    error_ = new QWidget;
    {
        auto* inner = new QVBoxLayout(error_);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(OrloSpacing::kMd);
        inner->addWidget(new PlayerMusicIcon, 0, Qt::AlignHCenter);
        inner->addWidget(playerLabel(QStringLiteral("Couldn't play audio"), 14, 500, &AppTheme::txtSecondary), 0, Qt::AlignHCenter);
    }
    ArtifactAudioPlayer* player = artifact ? artifact->player() : nullptr;
    auto* card = new ElegantCard({ .elevation = ElegantElevation::standard, .radius = kPlayerCardRadius });
    card->setMaximumWidth(kPlayerCardMaxWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* body = new QWidget;
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    circle_ = new AudioPlayPauseCircle(player);
    scrubber_ = new AudioScrubber(player);
    inner->addWidget(circle_, 0, Qt::AlignHCenter);
    inner->addSpacing(20);
    inner->addWidget(scrubber_);
    card->setChild(body);
    card_ = card;

    column->addWidget(loading_, 0, Qt::AlignHCenter);
    column->addWidget(error_, 0, Qt::AlignHCenter);
    column->addWidget(card_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    if (artifact)
        connect(artifact, &ChangeNotifier::changed, this, &AudioArtifactView::rebuild);
    rebuild();
}

AudioArtifactView::~AudioArtifactView() = default;

void AudioArtifactView::rebuild()
{
    const bool failed = artifact_ && artifact_->hasError();
    if (failed) {
        if (!healAttempted_ && (refreshUrl_ || backendArtifactId_)) {
            healAttempted_ = true;
            healing_ = true;
            const int generation = ++generation_;
            QTimer::singleShot(0, this, [this, generation] { handleError(QPointer<AudioArtifactView>(this), generation); });
        }
        shown_ = (healing_ || artifact_->isReloading()) ? Shown::loading : Shown::error;
    } else if (!artifact_) {
        shown_ = Shown::error;
    } else {
        healAttempted_ = false;
        healing_ = false;
        shown_ = Shown::player;
    }
    loading_->setVisible(shown_ == Shown::loading);
    error_->setVisible(shown_ == Shown::error);
    card_->setVisible(shown_ == Shown::player);
}

QCoro::Task<> AudioArtifactView::handleError(QPointer<AudioArtifactView> self, int generation)
{
    if (!self || self->generation_ != generation)
        co_return;
    Refresher refresher = self->refresher_;
    const std::optional<QString> backendId = self->backendArtifactId_;
    const std::optional<QString> refreshUrl = self->refreshUrl_;
    std::optional<QString> fresh;
    if (refresher) {
        try {
            std::function<bool()> stillShown = [self] { return !self.isNull(); };
            fresh = co_await refresher(backendId, refreshUrl, std::move(stillShown));
        } catch (const std::exception& error) {
            qCWarning(lcArtifacts).noquote() << QStringLiteral("[AudioArtifactView] link refresh failed: ") + QString::fromUtf8(error.what());
        } catch (...) {
            qCWarning(lcArtifacts).noquote() << QStringLiteral("[AudioArtifactView] link refresh failed");
        }
    }
    if (!self || self->generation_ != generation)
        co_return;
    if (fresh && self->artifact_)
        self->artifact_->reloadFrom(*fresh);
    self->healing_ = false;
    self->rebuild();
}

void AudioArtifactView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::documentCanvas(this));
}

QWidget* AudioArtifactView::panelBody(const OpenArtifact& open, ArtifactViewModeController*, QWidget* parent)
{
    auto* audio = dynamic_cast<AudioArtifact*>(open.artifact.get());
    if (!audio)
        return nullptr;
    Refresher refresher = [](std::optional<QString> backendId, std::optional<QString> refreshUrl,
                             std::function<bool()> stillShown) -> QCoro::Task<std::optional<QString>> {
        QPointer<ArtifactPanelController> controller = ArtifactPanelController::live();
        if (!controller)
            co_return std::nullopt;
        std::optional<QString> fresh = co_await controller->refreshArtifactUrl(backendId, refreshUrl, stillShown);
        co_return fresh;
    };
    return new AudioArtifactView(audio, open.backendArtifactId, open.refreshUrl, std::move(refresher), parent);
}

void registerAudioArtifactView()
{
    ArtifactPanelBodyRegistry::add(&AudioArtifactView::panelBody);
}
