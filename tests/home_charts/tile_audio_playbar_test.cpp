#include "test_registry.h"
#include "widget_helpers.h"

#include "widgets/home_v2/tile_audio_playbar.h"
#include "widgets/home_v2/widget_tile_audio_state.h"

#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// An audio state that records what the views ask for.
struct AudioRecorder {
    QStringList toggled;
    QList<qint64> seeks;

    WidgetTileAudioState state(std::optional<QString> playing, std::chrono::milliseconds position, std::chrono::milliseconds duration,
        bool loading = false, bool isPlaying = false)
    {
        WidgetTileAudioState audio;
        audio.playingItemId = std::move(playing);
        audio.position = position;
        audio.duration = duration;
        audio.loading = loading;
        audio.playing = isPlaying;
        audio.onToggle = [this](const HomeWidgetPreviewItem& item) {
            toggled.append(item.id + QLatin1Char('|') + item.title + QLatin1Char('|')
                + (item.meta && item.meta->value(QStringLiteral("audioPlayable")).toBool() ? QStringLiteral("playable") : QString()));
        };
        audio.onSeek = [this](std::chrono::milliseconds at) { seeks.append(at.count()); };
        return audio;
    }
};

HomeWidgetPlaybar weeklyPlaybar(bool ready)
{
    HomeWidgetPlaybar playbar;
    playbar.digestId = QStringLiteral("dg 1");
    playbar.title = QStringLiteral("Weekly");
    playbar.audioReady = ready;
    return playbar;
}

HomeWidgetPreviewItem playableRow(const QString& id)
{
    HomeWidgetPreviewItem item;
    item.id = id;
    item.title = QStringLiteral("Row ") + id;
    item.meta = QJsonObject { { QStringLiteral("audioPlayable"), true } };
    return item;
}

} // namespace

class TileAudioPlaybarTest : public QObject {
    Q_OBJECT
private slots:
    void durations_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("75 s") << qint64(75'000) << "1:15";
        QTest::newRow("hours are dropped") << qint64((3600 + 125) * 1000) << "2:05";
        QTest::newRow("fractions drop") << qint64(61'500) << "1:01";
    }

    void durations()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(TileAudio::fmtDuration(std::chrono::milliseconds(ms)), text);
    }

    void bounds()
    {
        QCOMPARE(TileAudio::bounded(90s, 60s).position, 60'000);
        QCOMPARE(TileAudio::bounded(-5s, 60s).position, 0);
        QCOMPARE(TileAudio::bounded(5s, 0s).position, 0);
        QCOMPARE(TileAudio::readCtaText("Weekly", true), QStringLiteral("Play or Read the Weekly Digest"));
        QCOMPARE(TileAudio::readCtaText("Weekly", false), QStringLiteral("Play or Read the Weekly Digest  (audio generating)"));
    }

    // Not loaded (or loaded without a length): the call to action; its button still toggles the digest.
    void stripCallToAction()
    {
        AudioRecorder recorder;
        QStringList opened;
        for (const WidgetTileAudioState& audio : { recorder.state(std::nullopt, 0s, 0s), recorder.state(QStringLiteral("dg 1"), 3s, 0s, false, true) }) {
            TilePlaybarStrip strip(weeklyPlaybar(false), QColor(0xE2670F), audio, [&](const QString& route) { opened.append(route); });
            QVERIFY(testing_kit::showAt(&strip, QSize(420, 60)));
            QVERIFY(!strip.progress());
            QVERIFY(strip.readCta());
            QCOMPARE(strip.readCta()->text(), QStringLiteral("Play or Read the Weekly Digest  (audio generating)"));
            testing_kit::click(strip.readCta());
            testing_kit::click(strip.button());
        }
        QCOMPARE(opened, (QStringList { "/digest/dg 1", "/digest/dg 1" }));
        QCOMPARE(recorder.toggled, (QStringList { "dg 1|Weekly|playable", "dg 1|Weekly|playable" }));

        // Without a route opener the call to action does not take presses.
        TilePlaybarStrip bare(weeklyPlaybar(true), QColor(0xE2670F), recorder.state(std::nullopt, 0s, 0s));
        QVERIFY(!bare.readCta()->canPress());
    }

    // Loaded with a length: the progress; a position past the end fills the bar but reads as reported.
    void stripProgress()
    {
        AudioRecorder recorder;
        TilePlaybarStrip strip(weeklyPlaybar(true), QColor(0xE2670F), recorder.state(QStringLiteral("dg 1"), 70s, 60s, false, true));
        QVERIFY(testing_kit::showAt(&strip, QSize(420, 60)));
        QVERIFY(strip.progress());
        QVERIFY(!strip.readCta());
        QCOMPARE(strip.progress()->fraction(), 1.0);
        QCOMPARE(strip.progress()->positionText(), QStringLiteral("1:10"));
        QCOMPARE(strip.progress()->durationText(), QStringLiteral("1:00"));
        QVERIFY(strip.button()->isPlaying());

        // Loading: the spinner, and the digest button still toggles.
        TilePlaybarStrip loading(weeklyPlaybar(true), QColor(0xE2670F), recorder.state(QStringLiteral("dg 1"), 0s, 0s, true));
        QVERIFY(testing_kit::showAt(&loading, QSize(420, 60)));
        QVERIFY(loading.button()->isLoading());
        testing_kit::click(loading.button());
        QCOMPARE(recorder.toggled.size(), 1);
    }

    // The row mark: pause only for the active playing row; a loading row ignores taps.
    void rowMarks()
    {
        AudioRecorder recorder;
        const WidgetTileAudioState playingA = recorder.state(QStringLiteral("a"), 1s, 10s, false, true);
        TileAudioLeading a(playableRow("a"), QColor(0xE2670F), playingA);
        TileAudioLeading b(playableRow("b"), QColor(0xE2670F), playingA);
        QVERIFY(a.isPlaying());
        QVERIFY(!b.isPlaying());
        QCOMPARE(a.accessibleName(), QStringLiteral("Pause"));
        QCOMPARE(b.accessibleName(), QStringLiteral("Play"));
        QVERIFY(testing_kit::showAt(&b, QSize(32, 32)));
        testing_kit::click(&b);
        testing_kit::pressKey(&b, Qt::Key_Space);
        QCOMPARE(recorder.toggled, (QStringList { "b|Row b|playable", "b|Row b|playable" }));

        const WidgetTileAudioState loadingB = recorder.state(QStringLiteral("b"), 0s, 0s, true);
        TileAudioLeading stillLoading(playableRow("b"), QColor(0xE2670F), loadingB);
        QVERIFY(stillLoading.isLoading());
        QVERIFY(testing_kit::showAt(&stillLoading, QSize(32, 32)));
        testing_kit::click(&stillLoading);
        QCOMPARE(recorder.toggled.size(), 2);
        // Another row while B loads takes taps as usual.
        TileAudioLeading c(playableRow("c"), QColor(0xE2670F), loadingB);
        QVERIFY(!c.isLoading());
        QVERIFY(c.canPress());
    }

    // The progress strip: dragging seeks in whole milliseconds; without a length the slider is off.
    void progressStrip()
    {
        AudioRecorder recorder;
        TileAudioProgressStrip strip(playableRow("a"), recorder.state(QStringLiteral("a"), 61'500ms, 120s, false, true), QColor(0xE2670F));
        QVERIFY(testing_kit::showAt(&strip, QSize(420, 80)));
        QCOMPARE(strip.timesText(), QStringLiteral("1:01 / 2:00"));
        QCOMPARE(strip.titleText(), QStringLiteral("Row a"));
        TileAudioSlider* slider = strip.slider();
        QVERIFY(slider->isEnabled());
        QCOMPARE(slider->maximum(), 120'000);
        QCOMPARE(slider->value(), 61'500);
        const QPointF middle(slider->width() / 2.0, slider->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, middle, slider->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &press);
        const QPointF end(slider->width() + 40.0, slider->height() / 2.0);
        QMouseEvent drag(QEvent::MouseMove, end, slider->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &drag);
        QMouseEvent release(QEvent::MouseButtonRelease, end, slider->mapToGlobal(end), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &release);
        QCOMPARE(recorder.seeks, (QList<qint64> { 60'000, 120'000 }));
        testing_kit::pressKey(slider, Qt::Key_Home);
        QCOMPARE(recorder.seeks.last(), 0);

        TileAudioProgressStrip unknown(playableRow("a"), recorder.state(QStringLiteral("a"), 5s, 0s), QColor(0xE2670F));
        QVERIFY(!unknown.slider()->isEnabled());
        QCOMPARE(unknown.slider()->value(), 0);
        QCOMPARE(unknown.slider()->maximum(), 1);

        // Past the end: the slider sits at its end, the text reads what was reported.
        TileAudioProgressStrip past(playableRow("a"), recorder.state(QStringLiteral("a"), 130s, 120s), QColor(0xE2670F));
        QCOMPARE(past.slider()->value(), 120'000);
        QCOMPARE(past.timesText(), QStringLiteral("2:10 / 2:00"));
    }
};

QUENBY_TEST(TileAudioPlaybarTest)
#include "tile_audio_playbar_test.moc"
