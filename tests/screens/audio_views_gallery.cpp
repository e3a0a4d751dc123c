#include "fake_audio_clip_player.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/editable_audio_artifact.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "toolkit/change_notifier.h"
#include "widgets/audio/audio_artifact_view.h"
#include "widgets/audio/audio_editor_panels.h"
#include "widgets/audio/audio_words_paper.h"
#include "widgets/audio/audio_transport_bar.h"
#include "widgets/audio/audio_waveform_bar.h"

#include <QCoroSignal>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

class AudioViewsGalleryGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

// Loads answer on the next turn (an address with "expired" fails); the shot sets position and length.
class AudioViewsGalleryPlayer : public ArtifactAudioPlayer {
public:
    using ArtifactAudioPlayer::ArtifactAudioPlayer;
    void load(const QString& url) override
    {
        QTimer::singleShot(0, this, [this, url] {
            if (url.contains(QStringLiteral("expired")))
                emit loadFailed(QStringLiteral("403"));
            else
                emit loaded();
        });
    }
    void play() override
    {
        playing_ = true;
        emit playingChanged(true);
    }
    void pause() override
    {
        playing_ = false;
        emit playingChanged(false);
    }
    bool isPlaying() const override { return playing_; }
    void set(qint64 position, qint64 duration)
    {
        emit durationChanged(duration);
        emit positionChanged(position);
    }

private:
    bool playing_ = false;
};

QList<double> audioViewsGalleryPeaks()
{
    QList<double> peaks;
    for (int i = 0; i < 600; ++i)
        peaks.append(std::clamp(0.15 + 0.6 * std::abs(std::sin(i / 17.0)) * (0.5 + 0.5 * std::sin(i / 53.0)), 0.0, 1.0));
    return peaks;
}

} // namespace

// Shots of the audio editor's transport and waveform strip (untouched, trimmed and playing, no peaks) and of
// the panel's audio player (card, loading, error), in both themes.
class AudioTransportGallery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AudioClipPlayer::setFactory(&FakeAudioClipPlayer::make);
        ArtifactPlayers::setAudioFactory([](QObject* parent) -> ArtifactAudioPlayer* { return new AudioViewsGalleryPlayer(parent); });
    }
    void cleanupTestCase()
    {
        AudioClipPlayer::setFactory({});
        ArtifactPlayers::setAudioFactory({});
        ActiveTheme::instance().setDark(false, false);
    }
    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        struct Strip {
            QString name;
            bool peaks;
            bool trimmed;
        };
        for (const Strip& strip : { Strip { QStringLiteral("untouched"), true, false }, Strip { QStringLiteral("trimmed"), true, true },
                                    Strip { QStringLiteral("no_peaks"), false, true } }) {
            EditableAudioArtifact audio(AudioSourceInfo { 62500, 44100, 2 }, QStringLiteral("/nowhere/take.wav"),
                                        strip.peaks ? audioViewsGalleryPeaks() : QList<double> {}, QStringLiteral("https://files.example/a.m4a"));
            AudioViewsGalleryGround ground;
            auto* column = new QVBoxLayout(&ground);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->addStretch(1);
            column->addWidget(new AudioTransportBar(&audio, QStringLiteral("The original · 44.1 kHz · stereo")));
            column->addWidget(new AudioWaveformBar(&audio));
            testing_kit::showAt(&ground, QSize(820, 180));
            if (strip.trimmed) {
                audio.setTrim(9000, 48000);
                audio.setGainDb(2);
                audio.player()->play();
                qobject_cast<FakeAudioClipPlayer*>(audio.player())->setPosition(12300);
            }
            testing_kit::drainEvents();
            testing_kit::saveShot(&ground, QStringLiteral("audio_transport_") + strip.name + QLatin1Char('_') + theme);
        }
        struct Player {
            QString name;
            QString url;
            bool refreshable;
        };
        for (const Player& shot : { Player { QStringLiteral("card"), QStringLiteral("https://files.example/ok.m4a"), false },
                                    Player { QStringLiteral("loading"), QStringLiteral("https://files.example/expired.m4a"), true },
                                    Player { QStringLiteral("error"), QStringLiteral("https://files.example/expired.m4a"), false } }) {
            AudioArtifact audio(shot.url);
            std::optional<QString> refreshUrl;
            if (shot.refreshable)
                refreshUrl = QStringLiteral("https://vendor.example/refresh");
            auto never = std::make_shared<ChangeNotifier>();
            AudioArtifactView view(&audio, std::nullopt, refreshUrl,
                                   [never](std::optional<QString>, std::optional<QString>, std::function<bool()>)
                                       -> QCoro::Task<std::optional<QString>> {
                                       co_await qCoro(never.get(), &ChangeNotifier::changed);
                                       co_return std::nullopt;
                                   });
            testing_kit::showAt(&view, QSize(520, 420));
            if (shot.name == QLatin1String("card")) {
                QTRY_COMPARE(view.shown(), AudioArtifactView::Shown::player);
                static_cast<AudioViewsGalleryPlayer*>(audio.player())->set(67000, 3723000);
            } else if (shot.name == QLatin1String("loading")) {
                QTRY_VERIFY(view.isHealing());
            } else {
                QTRY_COMPARE(view.shown(), AudioArtifactView::Shown::error);
            }
            testing_kit::drainEvents();
            testing_kit::saveShot(&view, QStringLiteral("audio_player_") + shot.name + QLatin1Char('_') + theme);
        }
    }
};

QUENBY_TEST(AudioTransportGallery)

// Shots of the trim, levels and music panels side by side over an edited take, and of the read-along page
// with its second sentence lit, in both themes.
class AudioEditorPanelsGallery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AudioClipPlayer::setFactory(&FakeAudioClipPlayer::make); }
    void cleanupTestCase()
    {
        AudioClipPlayer::setFactory({});
        ActiveTheme::instance().setDark(false, false);
    }
    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        {
            EditableAudioArtifact audio(AudioSourceInfo { 62500, 44100, 2 }, QStringLiteral("/nowhere/take.wav"), {},
                                        QStringLiteral("https://files.example/a.m4a"));
            audio.setTrim(2000, 41500);
            audio.setGainDb(-3.5);
            audio.setFadeIn(1200);
            audio.toggleNormalize();
            AudioViewsGalleryGround ground;
            auto* row = new QHBoxLayout(&ground);
            row->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
            row->setSpacing(OrloSpacing::kXl);
            row->addWidget(new AudioTrimControls(&audio));
            row->addWidget(new AudioLevelsControls(&audio));
            row->addWidget(new AudioMusicControls(&audio, [] { }, false));
            testing_kit::showAt(&ground, QSize(1080, 340));
            testing_kit::drainEvents();
            testing_kit::saveShot(&ground, QStringLiteral("audio_editor_panels_") + theme);
        }
        {
            auto words = std::make_shared<ClipWords>();
            const QStringList texts = QStringLiteral("The spring menu goes live on Friday. Come early for the asparagus, it sells out by noon. "
                                                     "Weekend brunch stays as it is.").split(QLatin1Char(' '));
            qint64 at = 200;
            for (const QString& text : texts) {
                words->words.append({ text, at, at + 260 });
                at += 320;
            }
            AudioViewsGalleryGround ground;
            auto* column = new QVBoxLayout(&ground);
            column->setContentsMargins(48, 40, 48, 40);
            auto* paper = new AudioWordsPaper(words, [](const SpokenWord&) { });
            column->addWidget(paper);
            column->addStretch(1);
            testing_kit::showAt(&ground, QSize(640, 260));
            paper->setPosition(2600);
            testing_kit::drainEvents();
            testing_kit::saveShot(&ground, QStringLiteral("audio_words_paper_") + theme);
        }
    }
};

QUENBY_TEST(AudioEditorPanelsGallery)

#include "audio_views_gallery.moc"
