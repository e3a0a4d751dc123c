#include "test_registry.h"

#include "log_capture.h"
#include "media_tools_testing.h"
#include "services/media_tools/ffmpeg_service.h"
#include "services/media_tools/video_tools_manager.h"
#include "toolkit/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace media_tools_testing;

namespace {

QByteArray ffmpegTestSamples(const QList<qint16>& values)
{
    QByteArray bytes;
    for (const qint16 value : values) {
        bytes.append(char(quint16(value) & 0xff));
        bytes.append(char((quint16(value) >> 8) & 0xff));
    }
    return bytes;
}

QJsonObject ffmpegTestProbe(const QJsonObject& stream, const QJsonObject& format = {})
{
    QJsonObject probe { { "streams", QJsonArray { stream } } };
    if (!format.isEmpty())
        probe.insert("format", format);
    return probe;
}

} // namespace

class FfmpegServiceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        tone_ = folder_.filePath("tone.wav");
        QVERIFY(makeTone(tone_, 3.0));
        Preferences::instance().useFile(folder_.filePath("preferences.ini"));
    }

    void init()
    {
        scratch_ = std::make_unique<QTemporaryDir>();
        QDir(scratch_->path()).mkpath("program");
        QDir(scratch_->path()).mkpath("empty");
        VideoToolsManager::instance().setToolsRoot(scratch_->filePath("video-tools"));
        FfmpegService::instance().setProgramDirForTests(scratch_->filePath("program"));
        FfmpegService::instance().resetCache();
        Preferences::instance().remove("ffmpeg_custom_dir");
        path_ = qgetenv("PATH");
    }

    void cleanup()
    {
        qputenv("PATH", path_);
        FfmpegService::instance().setProgramDirForTests({});
        FfmpegService::instance().resetCache();
        VideoToolsManager::instance().setToolsRoot({});
    }

    // The installed build comes first, then the program's folder, the search path and the configured folder; a
    // folder at a drive's root is never a candidate.
    void searchesInOrder()
    {
        const QString build = scratch_->filePath("video-tools/b1");
        QVERIFY(QDir().mkpath(build));
        QVERIFY(copyProgram("ffmpeg", build));
        QVERIFY(copyProgram("ffprobe", build));
        Preferences::instance().setString("ffmpeg_custom_dir", "  /opt/tools  ");
        const QStringList dirs = FfmpegService::instance().candidateDirs();
        QCOMPARE(dirs, (QStringList { build, scratch_->filePath("program"), QString(), "/opt/tools" }));
        for (const QString& dir : dirs)
            QVERIFY(!dir.startsWith("C:"));

        const auto found = finish(FfmpegService::instance().locate());
        QVERIFY(found->value && *found->value);
        QCOMPARE(found->value->value().ffmpegPath, build + "/ffmpeg");
        QCOMPARE(found->value->value().ffprobePath, build + "/ffprobe");
    }

    // A folder whose ffprobe fails is passed over for the next candidate (here the search path).
    void skipsAFolderWithABrokenProbe()
    {
        const QString program = scratch_->filePath("program");
        QVERIFY(copyProgram("ffmpeg", program));
        QVERIFY(writeScript(program, "ffprobe", 3));
        const auto found = finish(FfmpegService::instance().locate());
        QVERIFY(found->value && *found->value);
        QCOMPARE(found->value->value(), (FfmpegBinaries { "ffmpeg", "ffprobe" }));
    }

    // Nothing anywhere: none, logged once; the answer is kept until a reset.
    void keepsANotFoundAnswerUntilReset()
    {
        qputenv("PATH", scratch_->filePath("empty").toUtf8());
        LogCapture log("quenby.media");
        const auto first = finish(FfmpegService::instance().locate());
        QVERIFY(first->value && !*first->value);
        const auto second = finish(FfmpegService::instance().locate());
        QVERIFY(second->value && !*second->value);
        QCOMPARE(log.texts().filter("[ffmpeg] not found").size(), 1);

        qputenv("PATH", path_);
        const auto stillCached = finish(FfmpegService::instance().locate());
        QVERIFY(!*stillCached->value);
        FfmpegService::instance().resetCache();
        const auto again = finish(FfmpegService::instance().locate());
        QVERIFY(*again->value);

        // Probes and renders without tools say so.
        qputenv("PATH", scratch_->filePath("empty").toUtf8());
        FfmpegService::instance().resetCache();
        const auto probe = finish(FfmpegService::instance().probeAudio(tone_));
        QCOMPARE(failureText(probe->failure), QString("ffmpeg is not available on this machine."));
        const auto peaks = finish(FfmpegService::instance().decodePcmPeaks(tone_));
        QVERIFY(peaks->value && peaks->value->isEmpty());
    }

    // Concurrent searches share one run.
    void sharesOneSearch()
    {
        LogCapture log("quenby.media");
        auto a = startAsync(FfmpegService::instance().locate());
        auto b = startAsync(FfmpegService::instance().locate());
        QTRY_VERIFY_WITH_TIMEOUT(a->done && b->done, 30000);
        QCOMPARE(*a->value, *b->value);
        QCOMPARE(log.texts().filter("[ffmpeg] using").size(), 1);
    }

    void probesAToneAndItsPeaks()
    {
        const auto info = finish(FfmpegService::instance().probeAudio(tone_));
        QVERIFY2(info->value, qPrintable(failureText(info->failure)));
        QVERIFY(qAbs(info->value->durationMs - 3000) <= 30);
        QCOMPARE(info->value->sampleRate, 44100);
        QCOMPARE(info->value->channels, 1);

        const auto video = finish(FfmpegService::instance().probe(tone_));
        QCOMPARE(failureText(video->failure), QString("That file doesn't contain any video."));

        const auto peaks = finish(FfmpegService::instance().decodePcmPeaks(tone_));
        QCOMPARE(peaks->value->size(), 600);
        // lavfi's sine has an amplitude of 1/8.
        for (const double peak : *peaks->value)
            QVERIFY(peak > 0.1 && peak < 0.15);

        QFile junk(scratch_->filePath("junk.bin"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a sound at all");
        junk.close();
        const auto unreadable = finish(FfmpegService::instance().probeAudio(junk.fileName()));
        QCOMPARE(failureText(unreadable->failure), QString("Couldn't read that audio file."));
        QVERIFY(finish(FfmpegService::instance().decodePcmPeaks(junk.fileName()))->value->isEmpty());
    }

    void readsVideoProbes_data()
    {
        QTest::addColumn<QJsonObject>("probe");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<QString>("error");
        const QJsonObject plain { { "codec_type", "video" }, { "width", 1920 }, { "height", 1080 } };
        const QJsonObject format { { "duration", "2.5005" } };
        auto with = [&](const char* key, const QJsonValue& value) {
            QJsonObject stream = plain;
            stream.insert(key, value);
            return stream;
        };
        QTest::newRow("plain") << ffmpegTestProbe(plain, format) << 1920 << 1080 << qint64(2501) << "";
        QTest::newRow("rotate tag as text") << ffmpegTestProbe(with("tags", QJsonObject { { "rotate", "90" } }), format)
                                            << 1080 << 1920 << qint64(2501) << "";
        QTest::newRow("side data -90") << ffmpegTestProbe(with("side_data_list", QJsonArray { QJsonObject { { "x", 1 } },
                                                                                             QJsonObject { { "rotation", -90 } } }),
                                                          format)
                                       << 1080 << 1920 << qint64(2501) << "";
        QTest::newRow("rotation 180 keeps the size") << ffmpegTestProbe(with("tags", QJsonObject { { "rotate", 180 } }), format)
                                                     << 1920 << 1080 << qint64(2501) << "";
        QTest::newRow("stream duration as number") << ffmpegTestProbe(with("duration", 1.2)) << 1920 << 1080 << qint64(1200) << "";
        QTest::newRow("no duration") << ffmpegTestProbe(plain) << 0 << 0 << qint64(0)
                                     << "Couldn't read how long that video is, so it can't be edited.";
        QTest::newRow("audio only") << ffmpegTestProbe(QJsonObject { { "codec_type", "audio" } }, format) << 0 << 0 << qint64(0)
                                    << "That file doesn't contain any video.";
        QTest::newRow("no streams") << QJsonObject {} << 0 << 0 << qint64(0) << "That file doesn't contain any video.";
    }
    void readsVideoProbes()
    {
        QFETCH(QJsonObject, probe);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(qint64, durationMs);
        QFETCH(QString, error);
        try {
            const VideoSourceInfo info = FfmpegService::videoInfoFromProbe(probe);
            QVERIFY(error.isEmpty());
            QCOMPARE(info, (VideoSourceInfo { width, height, durationMs }));
        } catch (const FfmpegException& failure) {
            QCOMPARE(failure.message(), error);
        }
    }

    void readsAudioProbes_data()
    {
        QTest::addColumn<QJsonObject>("stream");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::newRow("rate as text") << QJsonObject { { "codec_type", "audio" }, { "sample_rate", "44100" }, { "channels", 2 }, { "duration", "1.0" } }
                                      << 44100 << 2;
        QTest::newRow("rate as number") << QJsonObject { { "codec_type", "audio" }, { "sample_rate", 8000.0 }, { "duration", 1 } } << 8000 << 0;
        QTest::newRow("nothing said") << QJsonObject { { "codec_type", "audio" }, { "duration", 1 } } << 0 << 0;
        QTest::newRow("unparsable rate") << QJsonObject { { "codec_type", "audio" }, { "sample_rate", "fast" }, { "duration", 1 } } << 0 << 0;
    }
    void readsAudioProbes()
    {
        QFETCH(QJsonObject, stream);
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        const AudioSourceInfo info = FfmpegService::audioInfoFromProbe(ffmpegTestProbe(stream));
        QCOMPARE(info.sampleRate, sampleRate);
        QCOMPARE(info.channels, channels);
        QCOMPARE(info.durationMs, qint64(1000));
    }

    void reducesSamplesToPeaks()
    {
        QList<qint16> thousand;
        for (int i = 0; i < 1000; ++i)
            thousand << qint16(i % 2 ? -16384 : 100);
        const QList<double> fromThousand = FfmpegService::peaksFromPcm(ffmpegTestSamples(thousand));
        QCOMPARE(fromThousand.size(), 600);
        QCOMPARE(fromThousand.at(0), 0.5);
        QCOMPARE(fromThousand.at(499), 0.5);
        QCOMPARE(fromThousand.at(500), 0.0);
        QCOMPARE(fromThousand.at(599), 0.0);

        const QList<double> loudest = FfmpegService::peaksFromPcm(ffmpegTestSamples({ -32768, 32767 }));
        QCOMPARE(loudest.at(0), 1.0);
        QCOMPARE(loudest.at(1), 32767.0 / 32768.0);

        QList<qint16> few(599, qint16(8192));
        const QList<double> fromFew = FfmpegService::peaksFromPcm(ffmpegTestSamples(few));
        QCOMPARE(fromFew.at(598), 0.25);
        QCOMPARE(fromFew.at(599), 0.0);

        QVERIFY(FfmpegService::peaksFromPcm(QByteArray(1, 'x')).isEmpty());
        QVERIFY(FfmpegService::peaksFromPcm({}).isEmpty());
    }

    // Progress comes from "out_time_us=" lines and ends at 1; a failed render keeps its words.
    void rendersWithProgress()
    {
        const QString output = scratch_->filePath("out.m4a");
        QList<double> progress;
        auto handle = std::make_shared<FfmpegRenderHandle>();
        const auto done = finish(FfmpegService::instance().render(
            { "-y", "-hide_banner", "-i", tone_, "-progress", "pipe:1", "-nostats", "-c:a", "aac", output }, 3000, handle,
            [&](double fraction) { progress << fraction; }));
        QVERIFY2(done->value, qPrintable(failureText(done->failure)));
        QVERIFY(progress.size() >= 2);
        QCOMPARE(progress.last(), 1.0);
        for (const double fraction : progress)
            QVERIFY(fraction >= 0.0 && fraction <= 1.0);
        QVERIFY(!handle->isRunning());

        QList<double> quiet;
        const auto plain = finish(FfmpegService::instance().render({ "-y", "-v", "quiet", "-i", tone_, output }, 3000,
                                                                   std::make_shared<FfmpegRenderHandle>(),
                                                                   [&](double fraction) { quiet << fraction; }));
        QVERIFY(plain->value);
        QCOMPARE(quiet, (QList<double> { 1.0 }));

        const auto failed = finish(FfmpegService::instance().render({ "-i", scratch_->filePath("missing.wav"), output }, 0,
                                                                    std::make_shared<FfmpegRenderHandle>()));
        QCOMPARE(failureText(failed->failure), QString("Couldn't finish building the video. Please try again."));
    }

    // A handle cancelled before the start kills the process as soon as it starts.
    void cancelsBeforeAndDuringARender()
    {
        auto early = std::make_shared<FfmpegRenderHandle>();
        early->cancel();
        const QString output = scratch_->filePath("never.m4a");
        const QStringList endless { "-y", "-v", "quiet", "-re", "-f", "lavfi", "-i", "sine=duration=60", output };
        const auto before = finish(FfmpegService::instance().render(endless, 0, early));
        QCOMPARE(failureText(before->failure), QString("<cancelled>"));

        auto during = std::make_shared<FfmpegRenderHandle>();
        auto running = startAsync(FfmpegService::instance().render(endless, 0, during));
        QTRY_VERIFY_WITH_TIMEOUT(during->isRunning(), 20000);
        during->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(running->done, 20000);
        QCOMPARE(failureText(running->failure), QString("<cancelled>"));
        QVERIFY(during->isCancelled());
        during->cancel(); // after the end: nothing happens
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<QTemporaryDir> scratch_;
    QString tone_;
    QByteArray path_;
};

QUENBY_TEST(FfmpegServiceTest)

#include "ffmpeg_service_test.moc"
