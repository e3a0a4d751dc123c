#include "test_registry.h"

#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "widgets/audio/audio_artifact_view.h"

#include "toolkit/change_notifier.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Answers each load on the next turn: fails while the address contains "expired".
class FakeArtifactAudio : public ArtifactAudioPlayer {
public:
    using ArtifactAudioPlayer::ArtifactAudioPlayer;
    void load(const QString& url) override
    {
        loads.append(url);
        busy_ = true;
        emit busyChanged(true);
        QTimer::singleShot(0, this, [this, url] {
            busy_ = false;
            emit busyChanged(false);
            if (url.contains("expired"))
                emit loadFailed("403");
            else
                emit loaded();
        });
    }
    void play() override { setPlaying(true); }
    void pause() override { setPlaying(false); }
    bool isPlaying() const override { return playing_; }
    bool isBusy() const override { return busy_; }
    qint64 positionMs() const override { return position_; }
    qint64 durationMs() const override { return duration_; }
    void seek(qint64 ms) override { seeks.append(ms); }
    void setDuration(qint64 ms)
    {
        duration_ = ms;
        emit durationChanged(ms);
    }
    void setPosition(qint64 ms)
    {
        position_ = ms;
        emit positionChanged(ms);
    }
    QStringList loads;
    QList<qint64> seeks;

private:
    void setPlaying(bool playing)
    {
        playing_ = playing;
        emit playingChanged(playing);
    }
    bool playing_ = false;
    bool busy_ = false;
    qint64 position_ = 0;
    qint64 duration_ = 0;
};

} // namespace

class AudioArtifactViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ArtifactPlayers::setAudioFactory([](QObject* parent) -> ArtifactAudioPlayer* { return new FakeArtifactAudio(parent); });
    }
    void cleanupTestCase() { ArtifactPlayers::setAudioFactory({}); }

    void timeTexts()
    {
        QCOMPARE(AudioPlayerText::formatPlayerTime(0), QString("00:00"));
        QCOMPARE(AudioPlayerText::formatPlayerTime(187000), QString("03:07"));
        QCOMPARE(AudioPlayerText::formatPlayerTime(3599999), QString("59:59"));
        QCOMPARE(AudioPlayerText::formatPlayerTime(3723000), QString("1:02:03"));
    }

    // An expired link with a refresh URL: "Loading audio…", one refresh, a reload, then the player card.
    void healsAnExpiredLinkOnce()
    {
        AudioArtifact audio("https://files.example/expired.mp3");
        QList<std::optional<QString>> asked;
        AudioArtifactView view(&audio, std::nullopt, QString("https://vendor.example/refresh"), refresherGiving("https://files.example/fresh.mp3", &asked));
        QCOMPARE(view.shown(), AudioArtifactView::Shown::player); // the first load is not answered yet: the card with its spinner
        QTRY_COMPARE(player(audio)->loads.size(), 2);
        QCOMPARE(asked, (QList<std::optional<QString>> { QString("https://vendor.example/refresh") }));
        QCOMPARE(player(audio)->loads.last(), QString("https://files.example/fresh.mp3"));
        QTRY_COMPARE(view.shown(), AudioArtifactView::Shown::player);
        QVERIFY(!view.healAttempted());
    }

    // The fresh address fails too: no second refresh, "Couldn't play audio".
    void secondFailureShowsTheError()
    {
        AudioArtifact audio("https://files.example/expired.mp3");
        QList<std::optional<QString>> asked;
        AudioArtifactView view(&audio, QString("doc-1"), std::nullopt, refresherGiving("https://files.example/expired-again.mp3", &asked));
        QTRY_COMPARE(view.shown(), AudioArtifactView::Shown::error);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(player(audio)->loads.size(), 2);
        QVERIFY(view.healAttempted());
    }

    void nothingToRefreshWithFailsAtOnce()
    {
        AudioArtifact audio("https://files.example/expired.mp3");
        QList<std::optional<QString>> asked;
        AudioArtifactView view(&audio, std::nullopt, std::nullopt, refresherGiving("https://files.example/fresh.mp3", &asked));
        QTRY_COMPARE(view.shown(), AudioArtifactView::Shown::error);
        QVERIFY(asked.isEmpty());
    }

    void refreshWithoutAnAddressFails()
    {
        AudioArtifact audio("https://files.example/expired.mp3");
        QList<std::optional<QString>> asked;
        AudioArtifactView view(&audio, QString("doc-1"), std::nullopt, refresherGiving(std::nullopt, &asked));
        QTRY_COMPARE(view.shown(), AudioArtifactView::Shown::error);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(player(audio)->loads.size(), 1);
    }

    void refreshThatThrowsFails()
    {
        AudioArtifact audio("https://files.example/expired.mp3");
        AudioArtifactView view(&audio, QString("doc-1"), std::nullopt,
                               [](std::optional<QString>, std::optional<QString>, std::function<bool()>) -> QCoro::Task<std::optional<QString>> {
                                   throw std::runtime_error("offline");
                                   co_return std::nullopt;
                               });
        QTRY_COMPARE(view.shown(), AudioArtifactView::Shown::error);
        QVERIFY(!view.isHealing());
    }

    // A heal that ends after the view is gone reloads nothing.
    void lateHealAfterTheViewIsGone()
    {
        AudioArtifact audio("https://files.example/expired.mp3");
        auto gate = std::make_shared<ChangeNotifier>();
        bool answeredShown = true;
        auto view = std::make_unique<AudioArtifactView>(&audio, QString("doc-1"), std::nullopt,
            [gate, &answeredShown](std::optional<QString>, std::optional<QString>, std::function<bool()> stillShown)
                -> QCoro::Task<std::optional<QString>> {
                co_await qCoro(gate.get(), &ChangeNotifier::changed);
                answeredShown = stillShown();
                co_return QString("https://files.example/fresh.mp3");
            });
        QTRY_VERIFY(view->isHealing());
        view.reset();
        gate->notifyListeners();
        QCoreApplication::processEvents();
        QVERIFY(!answeredShown);
        QCOMPARE(player(audio)->loads.size(), 1);
    }

    // Before the duration is known the scrubber is disabled at 00:00; then it seeks in whole ms.
    void scrubberFollowsThePlayer()
    {
        AudioArtifact audio("https://files.example/ok.mp3");
        AudioArtifactView view(&audio, std::nullopt, std::nullopt, {});
        QTRY_COMPARE(view.shown(), AudioArtifactView::Shown::player);
        AudioScrubber* scrubber = view.scrubber();
        QVERIFY(!scrubber->isEnabled());
        QCOMPARE(scrubber->positionText(), QString("00:00"));
        QCOMPARE(scrubber->durationText(), QString("00:00"));
        QCOMPARE(scrubber->maximum(), qint64(1));
        player(audio)->setDuration(3723000);
        player(audio)->setPosition(5000000); // past the end: clamped
        QVERIFY(scrubber->isEnabled());
        QCOMPARE(scrubber->value(), qint64(3723000));
        QCOMPARE(scrubber->durationText(), QString("1:02:03"));
        scrubber->resize(328, scrubber->height());
        QTest::mouseClick(scrubber, Qt::LeftButton, {}, QPoint(164, 14));
        QCOMPARE(player(audio)->seeks, (QList<qint64> { 1861500 }));
    }

    void circleFollowsThePlayer()
    {
        AudioArtifact audio("https://files.example/ok.mp3");
        AudioArtifactView view(&audio, std::nullopt, std::nullopt, {});
        QVERIFY(view.circle()->isSpinnerShown());
        QTRY_VERIFY(!view.circle()->isSpinnerShown());
        QVERIFY(view.circle()->showsPause()); // the artifact starts playing once loaded
        QTest::keyClick(view.circle(), Qt::Key_Space);
        QVERIFY(!player(audio)->isPlaying());
        QCOMPARE(view.circle()->accessibleName(), QString("Play"));
    }

private:
    static FakeArtifactAudio* player(AudioArtifact& audio) { return static_cast<FakeArtifactAudio*>(audio.player()); }
    static AudioArtifactView::Refresher refresherGiving(std::optional<QString> answer, QList<std::optional<QString>>* asked)
    {
        return [answer, asked](std::optional<QString> backendId, std::optional<QString> refreshUrl,
                               std::function<bool()>) -> QCoro::Task<std::optional<QString>> {
            asked->append(refreshUrl ? refreshUrl : backendId);
            co_return answer;
        };
    }
};

QUENBY_TEST(AudioArtifactViewTest)

#include "audio_artifact_view_test.moc"
