#include "test_registry.h"

#include "services/artifact_panel/audio_edit_params.h"

#include <QTest>

Q_DECLARE_METATYPE(AudioEditParams)

namespace {

const QStringList kAudioParamsTail { "-vn", "-map_metadata", "-1", "-c:a", "aac", "-b:a", "192k", "out.m4a" };

QStringList audioParamsArgs(QStringList middle)
{
    return QStringList { "-y", "-hide_banner", "-i", "in.wav" } + middle + kAudioParamsTail;
}

QStringList audioParamsBedArgs(const QString& graph)
{
    return QStringList { "-y", "-hide_banner", "-i", "in.wav", "-i", "bed.mp3", "-filter_complex", graph, "-map", "[out]" }
    + kAudioParamsTail;
}

} // namespace

class AudioEditParamsTest : public QObject {
    Q_OBJECT
private slots:
    void buildsArguments_data()
    {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<AudioEditParams>("params");
        QTest::addColumn<bool>("bed");
        QTest::addColumn<QStringList>("expected");
        const AudioEditParams none;
        QTest::newRow("default: a plain re-encode") << qint64(90000) << none << false << audioParamsArgs({});
        QTest::newRow("cut, gain and fade-out")
            << qint64(90000) << none.copyWith({ .trimStartMs = 1000, .trimEndMs = 61000, .gainDb = 3.0, .fadeOutMs = 2000 }) << false
            << audioParamsArgs({ "-af", "atrim=start=1.000:end=61.000,asetpts=PTS-STARTPTS,volume=3dB,afade=t=out:st=58.000:d=2.000" });
        QTest::newRow("end past the source is the end") << qint64(5000) << none.copyWith({ .trimEndMs = 9000 }) << false << audioParamsArgs({});
        QTest::newRow("negative end is the end") << qint64(5000) << none.copyWith({ .trimEndMs = -1 }) << false << audioParamsArgs({});
        QTest::newRow("start past the end: empty cut, no fade-out")
            << qint64(5000) << none.copyWith({ .trimStartMs = 6000, .fadeOutMs = 500 }) << false
            << audioParamsArgs({ "-af", "atrim=start=6.000:end=5.000,asetpts=PTS-STARTPTS" });
        QTest::newRow("tiny gain ignored") << qint64(5000) << none.copyWith({ .gainDb = 0.0009 }) << false << audioParamsArgs({});
        QTest::newRow("gain of 0.001 kept") << qint64(5000) << none.copyWith({ .gainDb = 0.001 }) << false
                                           << audioParamsArgs({ "-af", "volume=0.001dB" });
        QTest::newRow("negative gain") << qint64(5000) << none.copyWith({ .gainDb = -2.5 }) << false << audioParamsArgs({ "-af", "volume=-2.5dB" });
        QTest::newRow("reverse before gain, fades, loudness last")
            << qint64(4000) << none.copyWith({ .gainDb = 1.25, .fadeInMs = 1500, .fadeOutMs = 300, .normalize = true, .reverse = true }) << false
            << audioParamsArgs({ "-af", "areverse,volume=1.25dB,afade=t=in:st=0:d=1.500,afade=t=out:st=3.700:d=0.300,loudnorm=I=-16:TP=-1.5:LRA=11" });
        QTest::newRow("fade-out longer than the cut")
            << qint64(10000) << none.copyWith({ .trimStartMs = 8000, .fadeOutMs = 5000 }) << false
            << audioParamsArgs({ "-af", "atrim=start=8.000:end=10.000,asetpts=PTS-STARTPTS,afade=t=out:st=0.000:d=2.000" });
        QTest::newRow("bed under an untouched voice")
            << qint64(10000) << none << true
            << audioParamsBedArgs("[0:a]anull[v];[1:a]aloop=loop=-1:size=2000000000,atrim=start=0:end=10.000,asetpts=PTS-STARTPTS,"
                                  "volume=-14dB,afade=t=in:st=0:d=1.500,afade=t=out:st=8.500:d=1.500"
                                  "[m];[v][m]amix=inputs=2:duration=first:dropout_transition=0:normalize=0[out]");
        QTest::newRow("bed fade shortened to half the cut, level 0")
            << qint64(10000) << none.copyWith({ .trimEndMs = 2000, .musicGainDb = 0.0, .musicFadeMs = 3000 }) << true
            << audioParamsBedArgs("[0:a]atrim=start=0.000:end=2.000,asetpts=PTS-STARTPTS[v];[1:a]aloop=loop=-1:size=2000000000,"
                                  "atrim=start=0:end=2.000,asetpts=PTS-STARTPTS,afade=t=in:st=0:d=1.000,afade=t=out:st=1.000:d=1.000"
                                  "[m];[v][m]amix=inputs=2:duration=first:dropout_transition=0:normalize=0[out]");
        QTest::newRow("bed under an empty cut: no bed fades")
            << qint64(10000) << none.copyWith({ .trimStartMs = 10000 }) << true
            << audioParamsBedArgs("[0:a]atrim=start=10.000:end=10.000,asetpts=PTS-STARTPTS[v];[1:a]aloop=loop=-1:size=2000000000,"
                                  "atrim=start=0:end=0.000,asetpts=PTS-STARTPTS,volume=-14dB"
                                  "[m];[v][m]amix=inputs=2:duration=first:dropout_transition=0:normalize=0[out]");
    }
    void buildsArguments()
    {
        QFETCH(qint64, durationMs);
        QFETCH(AudioEditParams, params);
        QFETCH(bool, bed);
        QFETCH(QStringList, expected);
        const QStringList args = buildAudioFfmpegArgs(AudioSourceInfo { durationMs, 44100, 1 }, "in.wav",
                                                      bed ? std::optional<QString>("bed.mp3") : std::nullopt, "out.m4a", params);
        QCOMPARE(args, expected);
    }

    void derivesTheCut()
    {
        const AudioEditParams cut = AudioEditParams().copyWith({ .trimStartMs = 1000, .trimEndMs = 4000, .fadeOutMs = 500 });
        QCOMPARE(cut.effectiveEndMs(5000), qint64(4000));
        QCOMPARE(cut.effectiveEndMs(3000), qint64(3000));
        QCOMPARE(cut.trimmedDurationMs(5000), qint64(3000));
        QCOMPARE(cut.fadeOutStartMs(5000), qint64(2500));
        QCOMPARE(cut.withoutTrim().trimmedDurationMs(5000), qint64(5000));
        QCOMPARE(cut.withoutTrim().fadeOutMs(), qint64(500));
        QCOMPARE(AudioEditParams().copyWith({ .trimStartMs = 9000 }).trimmedDurationMs(5000), qint64(0));

        QVERIFY(!AudioEditParams().reverseTooLongFor(600000));
        QVERIFY(AudioEditParams().reverseTooLongFor(600001));
        QVERIFY(!AudioEditParams().copyWith({ .trimStartMs = 1 }).reverseTooLongFor(600001));
    }

    void knowsAnIdentity()
    {
        QVERIFY(AudioEditParams().isIdentity(5000));
        QVERIFY(AudioEditParams().copyWith({ .trimEndMs = 5000 }).isIdentity(5000));
        QVERIFY(AudioEditParams().copyWith({ .trimEndMs = 7000 }).isIdentity(5000));
        QVERIFY(AudioEditParams().copyWith({ .gainDb = -0.0009, .musicGainDb = -3, .musicFadeMs = 0 }).isIdentity(5000));
        QVERIFY(!AudioEditParams().copyWith({ .trimEndMs = 4999 }).isIdentity(5000));
        QVERIFY(!AudioEditParams().copyWith({ .gainDb = 0.001 }).isIdentity(5000));
        QVERIFY(!AudioEditParams().copyWith({ .fadeInMs = 1 }).isIdentity(5000));
        QVERIFY(!AudioEditParams().copyWith({ .normalize = true }).isIdentity(5000));
        QVERIFY(!AudioEditParams().copyWith({ .reverse = true }).isIdentity(5000));
    }

    void writesTheCanonicalText()
    {
        QCOMPARE(AudioEditParams::defaults().canonical(),
                 QString("{\"fadeInMs\":0,\"fadeOutMs\":0,\"gainDb\":0.0,\"musicFadeMs\":1500,\"musicGainDb\":-14.0,"
                         "\"normalize\":false,\"reverse\":false,\"trimEndMs\":0,\"trimStartMs\":0}"));
        const AudioEditParams edit = AudioEditParams().copyWith(
            { .trimStartMs = 5, .trimEndMs = 900, .gainDb = 2.5, .fadeInMs = 1, .fadeOutMs = 2, .normalize = true, .reverse = true,
              .musicGainDb = -3.25, .musicFadeMs = 0 });
        QCOMPARE(edit.canonical(), QString("{\"fadeInMs\":1,\"fadeOutMs\":2,\"gainDb\":2.5,\"musicFadeMs\":0,\"musicGainDb\":-3.25,"
                                           "\"normalize\":true,\"reverse\":true,\"trimEndMs\":900,\"trimStartMs\":5}"));
        // Gains that agree at four decimals are the same edit.
        QVERIFY(AudioEditParams().copyWith({ .gainDb = 1.00001 }).sameEditAs(AudioEditParams().copyWith({ .gainDb = 1.0 })));
        QVERIFY(!AudioEditParams().copyWith({ .gainDb = 1.0001 }).sameEditAs(AudioEditParams().copyWith({ .gainDb = 1.0 })));
        QVERIFY(AudioEditParams().copyWith({ .gainDb = 1.23456 }).canonical().contains("\"gainDb\":1.2346,"));
    }
};

QUENBY_TEST(AudioEditParamsTest)

#include "audio_edit_params_test.moc"
