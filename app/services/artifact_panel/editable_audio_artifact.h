// `EditableAudioArtifact`: the editable buffer of the audio edit mode and the studio audio editor. It holds
// the clip as a local temporary file, a stack of earlier takes, the current `AudioEditParams`, an optional
// music bed and two preview players (the voice and the bed). The cut, the voice volume, the bed and its
// level are heard live; fades, evening out, reversal, the bed's fades and the mix only in the render, which
// `flush` builds with the media tool runner and `serialize` hands over as the bytes of an ".m4a" file.
//
// Edits are synchronous (`update` ignores a value with the same canonical text, otherwise it drops the
// rendered result, marks dirty and notifies). A running render is not cancelled by an edit: its result is
// rejected as stale ("The audio changed while it was being built. Please build it again."). Take and bed
// changes and `dispose` cancel it. One export at a time: concurrent callers share it.
//
// Temporary files (the system's temporary folder): "quenby_audio_take_<uuid>" for later takes and beds,
// "quenby_audio_<uuid>.m4a" for renders; the first source ("quenby_audio_src_...") belongs to the panel
// controller, which deletes whatever take is current after leaving edit mode. `dispose` deletes the rest.
//
// Fingerprint: "audio:" + 16 hex of SHA-256(take identity: the current take's path once there are earlier
// takes, else `sourceUrl`) [+ ":bed=" + 12 hex of SHA-256(bed path)] + ":" + SHA-256 hex of the canonical edit.
//
// Players come from `AudioClipPlayer::create` (tests: FakeAudioClipPlayer); player failures are only logged.
//
// Tests: tests/audio_edit/editable_audio_artifact_test.cpp (real ffmpeg, fake players).
#pragma once

#include "services/artifact_panel/audio_edit_params.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/media_tools/ffmpeg_service.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class AudioClipPlayer;

// One take: its local file, probe, peaks (may be empty) and label ("The original" for the first).
struct AudioTake {
    QString path;
    AudioSourceInfo info;
    QList<double> peaks;
    QString fileName;
};

// The music bed under the voice.
struct AudioBed {
    QString path;
    QString fileName;
    qint64 durationMs = 0;
};

enum class AudioRenderPhase { idle, rendering, done, error };

class EditableAudioArtifact : public EditableAudio {
    Q_OBJECT
public:
    static constexpr const char* kOriginalLabel = "The original";
    static constexpr const char* kStaleText = "The audio changed while it was being built. Please build it again.";
    static constexpr const char* kRenderFailedText = "The audio couldn't be built. Please try again.";
    static constexpr const char* kNothingToSaveText = "The audio couldn't be built, so there's nothing to save yet.";

    EditableAudioArtifact(AudioSourceInfo info, QString path, QList<double> peaks, QString sourceUrl,
                          QObject* parent = nullptr);
    ~EditableAudioArtifact() override;

    // --- state
    QString kind() const override { return QStringLiteral("audio"); }
    qint64 durationMs() const { return source_.info.durationMs; }
    const AudioTake& source() const { return source_; }
    const QList<AudioTake>& takes() const { return takes_; }
    bool hasPreviousTake() const { return !takes_.isEmpty(); }
    std::optional<QString> previousTakeLabel() const;
    const QString& sourceUrl() const { return sourceUrl_; }
    const AudioEditParams& params() const { return params_; }
    const std::optional<AudioBed>& bed() const { return bed_; }
    AudioClipPlayer* player() const { return player_; }
    AudioClipPlayer* bedPlayer() const { return bedPlayer_; }
    bool playerReady() const { return playerReady_; }
    bool bedReady() const { return bedReady_; }
    AudioRenderPhase renderPhase() const { return renderPhase_; }
    double renderProgress() const { return renderProgress_; }
    const std::optional<QString>& renderError() const { return renderError_; }
    // The rendered file while a result is kept.
    const std::optional<QString>& bakedPath() const { return bakedPath_; }
    bool hasRenderResult() const { return bakedBytes_.has_value(); }
    // Completes when the current take's first load into `player` has ended (loaded or failed).
    QCoro::Task<> ready();

    // --- edits
    void setTrim(std::optional<qint64> startMs, std::optional<qint64> endMs);
    void setGainDb(double gainDb);
    void setFadeIn(qint64 ms);
    void setFadeOut(qint64 ms);
    void toggleNormalize();
    // Turning reversal on is ignored for cuts longer than 10 minutes.
    void toggleReverse();
    void setMusicGainDb(double gainDb);
    void setMusicFade(qint64 ms);
    void resetAll();
    void update(const AudioEditParams& next);

    // --- takes and bed (throw FfmpegException / FfmpegUnavailableException / a write failure when staging fails)
    QCoro::Task<> replaceSource(QByteArray bytes, QString label);
    QCoro::Task<> previousTake();
    QCoro::Task<> setMusicBedFromBytes(QByteArray bytes, QString fileName);
    QCoro::Task<> clearMusicBed();

    // --- render and the buffer contract
    // Renders unless a result is kept (concurrent callers share one run). A cancelled render completes
    // normally; other failures throw (FfmpegException with the message kept in `renderError`).
    QCoro::Task<> exportAudio();
    QCoro::Task<> flush() override;
    QByteArray serialize() const override;
    QString fingerprint() const override;
    void dispose() override;

    // EditableAudio
    QString sourceFilePath() const override { return source_.path; }
    QString originalUrl() const override { return sourceUrl_; }
    // Edits back to the default, the result dropped, render idle (before markClean with the saved bytes).
    void resetAfterSave() override;

    // 1.0 below 0.001 dB, else 10^(dB/20).
    static double dbToLinear(double db);

private:
    struct Export;
    QCoro::Task<> runExport(std::shared_ptr<Export> run);
    QCoro::Task<AudioTake> stageBytes(QByteArray bytes, QString label, bool withPeaks);
    QCoro::Task<> loadSource();
    void applyPreviewClip();
    void applyBedLevel();
    void parkAtEnd();
    void syncBedPlaying(bool playing);
    void clearBaked();
    void resetRender();
    void cancelRender();
    void notifyNow();
    static void deleteQuietly(const QString& path);
    static QString tempFile(const QString& name);

    AudioTake source_;
    QList<AudioTake> takes_;
    QString sourceUrl_;
    AudioEditParams params_;
    std::optional<AudioBed> bed_;
    AudioClipPlayer* player_ = nullptr;
    AudioClipPlayer* bedPlayer_ = nullptr;
    bool playerReady_ = false;
    bool bedReady_ = false;
    AudioRenderPhase renderPhase_ = AudioRenderPhase::idle;
    double renderProgress_ = 0.0;
    std::optional<QString> renderError_;
    std::optional<QByteArray> bakedBytes_;
    std::optional<QString> bakedPath_;
    std::shared_ptr<FfmpegRenderHandle> renderHandle_;
    std::shared_ptr<Export> exportInFlight_;
    struct ReadyState;
    std::shared_ptr<ReadyState> ready_;
    QStringList pendingDeletions_;
    bool disposed_ = false;
    // Outlives the object for coroutines that resume after it is gone.
    std::shared_ptr<bool> alive_;
};
