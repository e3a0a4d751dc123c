#include "widgets/proposals/voice_sample_button.h"

#include "theme/app_icons.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "utils/friendly_error.h"

#include <QHBoxLayout>
#include <QUrl>

#include <stdexcept>

namespace {

QPointer<VoiceSampleButton>& voiceSampleSlot()
{
    static QPointer<VoiceSampleButton> slot;
    return slot;
}

} // namespace

VoiceSampleButton::VoiceSampleButton(std::optional<QString> sampleUrl, QString voiceLabel, QWidget* parent)
    : QWidget(parent)
    , sampleUrl_(std::move(sampleUrl))
    , voiceLabel_(std::move(voiceLabel))
    , button_(new ElegantIconButton({}, this))
{
    setObjectName(QStringLiteral("voiceSampleButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    refresh();
}

VoiceSampleButton::~VoiceSampleButton()
{
    ++generation_;
    freeSlot();
    if (player_) {
        player_->disconnect(this);
        delete player_.data();
    }
}

QString VoiceSampleButton::voiceName(const QString& voiceLabel)
{
    const qsizetype cut = voiceLabel.indexOf(QStringLiteral(" \u2014 "));
    return (cut < 0 ? voiceLabel : voiceLabel.left(cut)).trimmed();
}

VoiceSampleButton* VoiceSampleButton::playingNow()
{
    return voiceSampleSlot().data();
}

VoiceSampleButton::PlayerFactory& VoiceSampleButton::playerFactory()
{
    static PlayerFactory factory;
    return factory;
}

void VoiceSampleButton::setSample(std::optional<QString> sampleUrl, QString voiceLabel)
{
    const bool moved = sampleUrl != sampleUrl_;
    sampleUrl_ = std::move(sampleUrl);
    voiceLabel_ = std::move(voiceLabel);
    if (moved && playing_)
        stop();
    refresh();
}

void VoiceSampleButton::press()
{
    if (playing_)
        stop();
    else
        start();
}

void VoiceSampleButton::start()
{
    if (!sampleUrl_)
        return;
    if (VoiceSampleButton* other = voiceSampleSlot().data(); other && other != this)
        other->stop();
    voiceSampleSlot() = this;
    const int generation = ++generation_;
    setPlaying(true);
    EmbeddedAudioPlayer* sound = player();
    if (!sound) {
        qCWarning(lcHitl).noquote() << QStringLiteral("[VoiceSampleButton] no audio player: ") + EmbeddedWebMedia::errorString();
        QMetaObject::invokeMethod(this, [this, generation] {
            if (generation != generation_)
                return;
            setPlaying(false);
            freeSlot();
            showError(this, QStringLiteral("Couldn't play the sample"),
                      friendlyErrorMessage(std::runtime_error("no audio player")));
        }, Qt::QueuedConnection);
        return;
    }
    loadGeneration_ = generation;
    sound->load(QUrl(*sampleUrl_));
}

void VoiceSampleButton::stop()
{
    stopGeneration_ = ++generation_;
    freeSlot();
    if (player_)
        player_->stop();
    else
        setPlaying(false);
}

EmbeddedAudioPlayer* VoiceSampleButton::player()
{
    if (player_)
        return player_;
    const PlayerFactory& factory = playerFactory();
    if (factory) {
        player_ = factory(this);
    } else if (EmbeddedWebMediaFactory* media = EmbeddedWebMedia::factory()) {
        player_ = media->createAudioPlayer(this);
    }
    if (!player_)
        return nullptr;
    // Each report names the generation it belongs to by the time it arrives: a stale one does nothing.
    connect(player_, &EmbeddedAudioPlayer::loaded, this, [this] {
        if (playing_ && loadGeneration_ == generation_)
            player_->play();
    });
    connect(player_, &EmbeddedAudioPlayer::loadFailed, this, [this](const QString& description) {
        if (!playing_ || loadGeneration_ != generation_)
            return;
        qCInfo(lcHitl).noquote() << QStringLiteral("[VoiceSampleButton] the sample could not be loaded: ") + description;
        setPlaying(false);
        freeSlot();
        showError(this, QStringLiteral("Couldn't play the sample"), friendlyErrorMessage(std::runtime_error(description.toStdString())));
    });
    connect(player_, &EmbeddedAudioPlayer::finished, this, [this] {
        if (!playing_)
            return;
        setPlaying(false);
        freeSlot();
    });
    connect(player_, &EmbeddedAudioPlayer::stopped, this, [this] {
        if (stopGeneration_ == generation_)
            setPlaying(false);
    });
    return player_;
}

void VoiceSampleButton::freeSlot()
{
    if (voiceSampleSlot() == this)
        voiceSampleSlot() = nullptr;
}

void VoiceSampleButton::setPlaying(bool playing)
{
    if (playing_ == playing)
        return;
    playing_ = playing;
    refresh();
}

void VoiceSampleButton::refresh()
{
    // A button without a parent is never shown on its own (it would become a window).
    if (!sampleUrl_)
        hide();
    else if (parentWidget() && isHidden())
        show();
    const QString name = voiceName(voiceLabel_);
    ElegantIconButtonParams params;
    params.icon = AppIcons::forActionIconKey(playing_ ? QStringLiteral("stop") : QStringLiteral("play")).unicode();
    params.tooltip = playing_ ? QStringLiteral("Stop")
                              : (name.isEmpty() ? QStringLiteral("Hear this voice") : QStringLiteral("Hear ") + name);
    params.onPressed = [this] { press(); };
    params.active = playing_;
    params.size = 18;
    button_->setParams(params);
}
