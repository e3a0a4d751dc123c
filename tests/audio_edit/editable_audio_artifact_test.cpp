#include "test_registry.h"

#include "fake_audio_clip_player.h"
#include "media_tools_testing.h"
#include "services/artifact_panel/editable_audio_artifact.h"
#include "services/media_tools/ffmpeg_audio_edit_tools.h"
#include "services/media_tools/ffmpeg_service.h"
#include "services/media_tools/video_tools_manager.h"
#include "toolkit/preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace media_tools_testing;

class EditableAudioArtifactTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        Preferences::instance().useFile(folder_.filePath("preferences.ini"));
        VideoToolsManager::instance().setToolsRoot(folder_.filePath("video-tools"));
        AudioClipPlayer::setFactory(&FakeAudioClipPlayer::make);
        QVERIFY(makeTone(folder_.filePath("tone3.wav"), 3.0));
        QVERIFY(makeTone(folder_.filePath("tone2.wav"), 2.0, 660));
        QVERIFY(makeTone(folder_.filePath("bed1.wav"), 1.0, 220));
        tmpdir_ = qgetenv("TMPDIR");
    }

    void cleanupTestCase()
    {
        AudioClipPlayer::setFactory({});
        VideoToolsManager::instance().setToolsRoot({});
    }

    // Every test gets a temporary folder of its own, so that it can tell which files were left behind.
    void init()
    {
        temp_ = std::make_unique<QTemporaryDir>();
        qputenv("TMPDIR", temp_->path().toUtf8());
        FakeAudioClipPlayer::failLoads() = false;
    }

    void cleanup()
    {
        qputenv("TMPDIR", tmpdir_);
        temp_.reset();
    }

    // The panel's path: probe ~3000 ms and 600 peaks, a 1–2 s cut at +3 dB renders an .m4a of ~1000 ms, and
    // dispose leaves only the first source (which the panel controller deletes).
    void rendersACutAndCleansUp()
    {
        FfmpegAudioEditTools tools;
        QVERIFY(*finish(tools.locate())->value);
        const QString source = firstSource();
        const auto probe = finish(tools.probeAudio(source));
        QVERIFY2(probe->value, qPrintable(failureText(probe->failure)));
        const AudioSourceInfo info = probe->value->value<AudioSourceInfo>();
        QVERIFY(qAbs(info.durationMs - 3000) <= 30);
        const QList<double> peaks = *finish(tools.decodePeaks(source))->value;
        QCOMPARE(peaks.size(), 600);

        std::shared_ptr<EditableAudio> made = tools.makeEditable(*probe->value, source, peaks, "https://files.example/a.mp3");
        auto* audio = dynamic_cast<EditableAudioArtifact*>(made.get());
        QVERIFY(audio);
        QCOMPARE(audio->kind(), QString("audio"));
        QCOMPARE(audio->source().fileName, QString("The original"));
        QVERIFY(audio->serialize().isEmpty());

        audio->setTrim(1000, 2000);
        audio->setGainDb(3.0);
        QVERIFY(audio->isDirty());
        const auto saved = finish(audio->flush());
        QVERIFY2(saved->value, qPrintable(failureText(saved->failure)));
        QCOMPARE(audio->renderPhase(), AudioRenderPhase::done);
        QCOMPARE(audio->renderProgress(), 1.0);
        QVERIFY(audio->bakedPath()->endsWith(".m4a"));
        QVERIFY(QFileInfo(*audio->bakedPath()).fileName().startsWith("quenby_audio_"));

        const QString rendered = folder_.filePath("rendered.m4a");
        QFile out(rendered);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(audio->serialize());
        out.close();
        const auto renderedInfo = finish(FfmpegService::instance().probeAudio(rendered));
        QVERIFY2(renderedInfo->value, qPrintable(failureText(renderedInfo->failure)));
        QVERIFY2(qAbs(renderedInfo->value->durationMs - 1000) <= 80, qPrintable(QString::number(renderedInfo->value->durationMs)));

        // Saving: edits back to the default and the result dropped (its file too).
        const QString baked = *audio->bakedPath();
        audio->resetAfterSave();
        audio->markClean(QByteArray("saved"));
        QVERIFY(!audio->isDirty());
        QVERIFY(!QFile::exists(baked));
        QVERIFY(audio->params().sameEditAs(AudioEditParams::defaults()));

        audio->setGainDb(-6);
        QVERIFY(finish(audio->flush())->value);
        audio->dispose();
        QCOMPARE(tempFiles(), QStringList { QFileInfo(source).fileName() });
    }

    // An edit while the render runs ends it as stale; the next flush renders the new state.
    void rejectsAStaleRender()
    {
        EditableAudioArtifact audio(toneInfo(), firstSource(), {}, "https://files.example/a.mp3");
        audio.setGainDb(2.0);
        auto running = startAsync(audio.exportAudio());
        auto sharing = startAsync(audio.exportAudio());
        QCOMPARE(audio.renderPhase(), AudioRenderPhase::rendering);
        audio.setGainDb(4.0);
        QTRY_VERIFY_WITH_TIMEOUT(running->done && sharing->done, 30000);
        const QString stale = "The audio changed while it was being built. Please build it again.";
        QCOMPARE(failureText(running->failure), stale);
        QCOMPARE(failureText(sharing->failure), stale);
        QCOMPARE(audio.renderPhase(), AudioRenderPhase::error);
        QCOMPARE(audio.renderError(), std::optional<QString>(stale));
        QVERIFY(audio.serialize().isEmpty());

        QVERIFY(finish(audio.flush())->value);
        QCOMPARE(audio.renderPhase(), AudioRenderPhase::done);
        QVERIFY(!audio.serialize().isEmpty());
        QCOMPARE(tempFiles().filter(".m4a").size(), 1);
    }

    void failsASaveWithTheRunnersWords()
    {
        QFile broken(QDir(temp_->path()).filePath("quenby_audio_src_broken"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("no sound here");
        broken.close();
        EditableAudioArtifact audio(toneInfo(), broken.fileName(), {}, "https://files.example/a.mp3");
        const auto saved = finish(audio.flush());
        QCOMPARE(failureText(saved->failure), QString("Couldn't finish building the video. Please try again."));
        QCOMPARE(audio.renderPhase(), AudioRenderPhase::error);
        QCOMPARE(audio.renderError(), std::optional<QString>("Couldn't finish building the video. Please try again."));
        QCOMPARE(tempFiles().filter(".m4a"), QStringList());
    }

    void ignoresNoOpEditsAndRefusesLongReversal()
    {
        EditableAudioArtifact audio(AudioSourceInfo { 700000, 44100, 1 }, "/nowhere/long.wav", {}, "https://files.example/long.mp3");
        QSignalSpy changed(&audio, &ChangeNotifier::changed);
        audio.setGainDb(0.00001);
        audio.update(AudioEditParams::defaults());
        audio.resetAll();
        audio.setMusicGainDb(-14.00001);
        QCOMPARE(changed.size(), 0);
        QVERIFY(!audio.isDirty());

        audio.toggleReverse();
        QVERIFY(!audio.params().reverse());
        audio.setTrim(0, 600000);
        audio.toggleReverse();
        QVERIFY(audio.params().reverse());
        audio.setTrim(0, 0);
        audio.toggleReverse(); // turning off is always allowed
        QVERIFY(!audio.params().reverse());
        QVERIFY(audio.isDirty());

        // Only the music differs from the default: nothing to reset.
        audio.update(AudioEditParams().copyWith({ .musicGainDb = -20 }));
        const int before = changed.size();
        audio.resetAll();
        QCOMPARE(changed.size(), before);
        QCOMPARE(audio.params().musicGainDb(), -20.0);
    }

    void previewsTheCutAndLevels()
    {
        EditableAudioArtifact audio(toneInfo(), firstSource(), {}, "https://files.example/a.mp3");
        auto* player = qobject_cast<FakeAudioClipPlayer*>(audio.player());
        QTRY_VERIFY(audio.playerReady());
        audio.setGainDb(20);
        QCOMPARE(player->lastVolume(), std::optional<double>(2.0));
        audio.setGainDb(-20);
        QVERIFY(qAbs(*player->lastVolume() - 0.1) < 1e-9);
        audio.setTrim(500, 9000);
        QCOMPARE(player->clips.last(), (std::pair<std::optional<qint64>, std::optional<qint64>> { 500, 3000 }));

        player->play();
        player->complete();
        QVERIFY(!player->isPlaying());
        QCOMPARE(player->seeks.last(), qint64(0));
    }

    void failedPreviewLoadChangesNoEdit()
    {
        FakeAudioClipPlayer::failLoads() = true;
        EditableAudioArtifact audio(toneInfo(), firstSource(), {}, "https://files.example/a.mp3");
        QVERIFY(finish(audio.ready())->value);
        QVERIFY(!audio.playerReady());
        audio.setGainDb(3);
        QVERIFY(audio.isDirty());
        QVERIFY(qobject_cast<FakeAudioClipPlayer*>(audio.player())->volumes.isEmpty());
    }

    // The fingerprint rests on the document's address until a new take is made.
    void fingerprintsTakeBedAndEdits()
    {
        EditableAudioArtifact one(toneInfo(), "/tmp/quenby_audio_src_a", {}, "https://files.example/a.mp3");
        EditableAudioArtifact two(toneInfo(), "/tmp/quenby_audio_src_b", {}, "https://files.example/a.mp3");
        QCOMPARE(one.fingerprint(), two.fingerprint());
        QVERIFY(one.fingerprint().startsWith("audio:"));
        QCOMPARE(one.fingerprint().size(), 6 + 16 + 1 + 64);
        two.setGainDb(1);
        QVERIFY(one.fingerprint() != two.fingerprint());
    }

    void switchesTakesAndBeds()
    {
        EditableAudioArtifact audio(toneInfo(), firstSource(), {}, "https://files.example/a.mp3");
        const QString before = audio.fingerprint();
        audio.setGainDb(5);
        QVERIFY(finish(audio.replaceSource(bytesOf("tone2.wav"), "From Orlo"))->value);
        QCOMPARE(audio.source().fileName, QString("From Orlo"));
        QVERIFY(qAbs(audio.durationMs() - 2000) <= 30);
        QCOMPARE(audio.source().peaks.size(), 600);
        QVERIFY(audio.params().sameEditAs(AudioEditParams::defaults()));
        QCOMPARE(audio.previousTakeLabel(), std::optional<QString>("The original"));
        QVERIFY(audio.fingerprint() != before);
        const QString take = audio.source().path;
        QVERIFY(QFileInfo(take).fileName().startsWith("quenby_audio_take_"));
        QVERIFY(QFile::exists(take));

        // A bed: looping, its level, and in step with the cut in preview.
        QVERIFY(finish(audio.setMusicBedFromBytes(bytesOf("bed1.wav"), "bed.wav"))->value);
        QVERIFY(audio.bed() && qAbs(audio.bed()->durationMs - 1000) <= 30);
        QVERIFY(audio.bedReady());
        QVERIFY(audio.fingerprint().contains(":bed="));
        auto* bed = qobject_cast<FakeAudioClipPlayer*>(audio.bedPlayer());
        QVERIFY(bed->looping);
        QVERIFY(qAbs(*bed->lastVolume() - EditableAudioArtifact::dbToLinear(-14)) < 1e-9);
        audio.setMusicGainDb(6);
        QCOMPARE(bed->lastVolume(), std::optional<double>(1.0));
        auto* player = qobject_cast<FakeAudioClipPlayer*>(audio.player());
        player->setPosition(2500);
        player->play();
        QCOMPARE(bed->seeks.last(), qint64(500));
        QVERIFY(bed->isPlaying());
        player->pause();
        QVERIFY(!bed->isPlaying());

        const QString firstBed = audio.bed()->path;
        QVERIFY(finish(audio.setMusicBedFromBytes(bytesOf("bed1.wav"), "again.wav"))->value);
        QVERIFY(QFile::exists(firstBed)); // queued, deleted at disposal
        QVERIFY(finish(audio.clearMusicBed())->value);
        QVERIFY(!audio.bed());

        QVERIFY(finish(audio.previousTake())->value);
        QVERIFY(!audio.hasPreviousTake());
        QVERIFY(!QFile::exists(take));
        QCOMPARE(audio.fingerprint(), before);
        QVERIFY(audio.isDirty());

        audio.dispose();
        QCOMPARE(tempFiles(), QStringList { "quenby_audio_src_1" });
    }

    void refusesATakeThatIsNoAudio()
    {
        EditableAudioArtifact audio(toneInfo(), firstSource(), {}, "https://files.example/a.mp3");
        const auto replaced = finish(audio.replaceSource("not audio", "junk"));
        QCOMPARE(failureText(replaced->failure), QString("Couldn't read that audio file."));
        QVERIFY(!audio.hasPreviousTake());
        QCOMPARE(tempFiles(), QStringList { "quenby_audio_src_1" });
    }

private:
    AudioSourceInfo toneInfo() const { return AudioSourceInfo { 3000, 44100, 1 }; }

    // A copy of the 3 s tone where the panel controller puts the first source.
    QString firstSource()
    {
        const QString path = QDir(temp_->path()).filePath("quenby_audio_src_1");
        QFile::remove(path);
        QFile::copy(folder_.filePath("tone3.wav"), path);
        return path;
    }

    QByteArray bytesOf(const QString& name) const
    {
        QFile file(folder_.filePath(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QStringList tempFiles() const { return QDir(temp_->path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir folder_;
    std::unique_ptr<QTemporaryDir> temp_;
    QByteArray tmpdir_;
};

QUENBY_TEST(EditableAudioArtifactTest)

#include "editable_audio_artifact_test.moc"
