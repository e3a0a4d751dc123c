// The media tool runner: finds the ffmpeg and ffprobe programs and runs them as child processes (never
// through a shell). It reads a video's displayed size and length (`probe`), an audio file's length, sample
// rate and channels (`probeAudio`), reduces a file to 600 waveform peaks (`decodePcmPeaks`) and runs a
// render whose arguments the caller builds, with progress and cancellation (`render`).
//
//     auto handle = std::make_shared<FfmpegRenderHandle>();
//     co_await FfmpegService::instance().render(args, expectedMs, handle, [](double f) { ... });
//     // elsewhere: handle->cancel();   -> FfmpegCancelledException (when ffmpeg exits non-zero)
//
// Where the programs are looked for, in order (the first folder holding both that answer "-version" with
// exit code 0 wins): the newest installed tools build (`VideoToolsManager::installedToolsDir`), the running
// program's folder, the search path (bare names), on Windows "ffmpeg\bin" under %ProgramFiles%, and the folder in
// the preference "ffmpeg_custom_dir". A fixed folder at the root of a drive is never searched: any user of
// the machine can create one. A path with a folder must be readable before it is started. The answer is
// kept until `resetCache` (the tools manager resets it after every install); concurrent `locate` calls
// share one search. Program names are "ffmpeg"/"ffprobe" ("ffmpeg.exe"/"ffprobe.exe" on Windows).
//
// Failures carry the user's words (`FfmpegException::message`); diagnostics go to the console log with the
// "[ffmpeg]" / "[FfmpegService]" tags. The runner never deletes the caller's files.
//
// Measured (`bench/audio_peaks_bench`, Debian ffmpeg, loaded 2-core-class machine): peaks of a 1-minute AAC tone
// 202 ms (3.4 ms per second of audio), of a 10-minute one 691 ms (1.15 ms per second: 0.34x the short file's cost,
// the fixed start of ffmpeg dominating short files); the reduction of 10 minutes of samples alone takes about 7 ms.
//
// Tests: tests/media_tools/ (real Debian ffmpeg; probe parsing and peak reduction as tables).
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QProcess;

struct FfmpegBinaries {
    // Full paths, or the bare program names when the pair was found on the search path.
    QString ffmpegPath;
    QString ffprobePath;
    friend bool operator==(const FfmpegBinaries&, const FfmpegBinaries&) = default;
};

// A video as it is displayed (after its rotation). All three at least 1.
struct VideoSourceInfo {
    int width = 0;
    int height = 0;
    qint64 durationMs = 0;
    friend bool operator==(const VideoSourceInfo&, const VideoSourceInfo&) = default;
};

// `durationMs` at least 1; `sampleRate` (Hz) and `channels` 0 when the file does not say.
struct AudioSourceInfo {
    qint64 durationMs = 0;
    int sampleRate = 0;
    int channels = 0;
    friend bool operator==(const AudioSourceInfo&, const AudioSourceInfo&) = default;
};
Q_DECLARE_METATYPE(AudioSourceInfo)

// No usable pair of programs on this machine.
class FfmpegUnavailableException : public std::runtime_error {
public:
    FfmpegUnavailableException()
        : std::runtime_error("ffmpeg is not available on this machine.")
    {
    }
    QString message() const { return QStringLiteral("ffmpeg is not available on this machine."); }
};

// A probe or render failed; `message` is meant for the user.
class FfmpegException : public std::runtime_error {
public:
    explicit FfmpegException(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A render ended (non-zero) after its handle was cancelled.
class FfmpegCancelledException : public std::runtime_error {
public:
    FfmpegCancelledException()
        : std::runtime_error("ffmpeg render cancelled")
    {
    }
};

// Made by the caller before a render and kept to cancel it. `cancel` may come at any time: before the process
// starts (it is killed as soon as it starts), while it runs, or after it ended (no effect). Once cancelled,
// always cancelled.
class FfmpegRenderHandle {
public:
    void cancel();
    bool isCancelled() const { return cancelled_; }
    // A process is attached (started and not yet ended).
    bool isRunning() const { return !process_.isNull(); }

private:
    friend class FfmpegService;
    void attach(QProcess* process);
    void detach();

    QPointer<QProcess> process_;
    bool cancelled_ = false;
};

class FfmpegService : public QObject {
    Q_OBJECT
public:
    static FfmpegService& instance();
    ~FfmpegService() override;

    // The located pair, or none. Never throws.
    QCoro::Task<std::optional<FfmpegBinaries>> locate();
    // Forgets the located pair and the search in flight; the next `locate` searches again.
    void resetCache();
    // The pair found by the last finished search (none before one, or when it found nothing).
    std::optional<FfmpegBinaries> cachedBinaries() const { return binaries_; }

    // Throw FfmpegUnavailableException or FfmpegException.
    QCoro::Task<VideoSourceInfo> probe(QString path);
    QCoro::Task<AudioSourceInfo> probeAudio(QString path);
    // Exactly 600 values in 0..1, or an empty list when anything fails. Never throws.
    QCoro::Task<QList<double>> decodePcmPeaks(QString path);
    // Runs ffmpeg with exactly `arguments`. `totalMs` > 0: progress from "out_time_us=" lines on standard
    // output. `onProgress` gets 1.0 at a successful end. Throws FfmpegUnavailableException,
    // FfmpegCancelledException or FfmpegException ("Couldn't finish building the video. Please try again.").
    QCoro::Task<> render(QStringList arguments, qint64 totalMs, std::shared_ptr<FfmpegRenderHandle> handle,
                         std::function<void(double)> onProgress = {});

    // The folders searched, in order (an empty text stands for the search path).
    QStringList candidateDirs() const;
    // Replaces the running program's folder (tests); an empty text restores the real one.
    void setProgramDirForTests(const QString& directory) { programDirOverride_ = directory; }

    // The program file names of this platform ("ffmpeg", or "ffmpeg.exe" on Windows).
    static QString ffmpegName();
    static QString ffprobeName();
    // `folder` joined with `name` (one trailing separator of the folder dropped); `name` alone for an empty folder.
    static QString joinPath(const QString& folder, const QString& name);

    // The pure steps, for tests: reading ffprobe's JSON (throw FfmpegException) and reducing mono s16le
    // samples to 600 peaks (empty for fewer than one sample).
    static VideoSourceInfo videoInfoFromProbe(const QJsonObject& probe);
    static AudioSourceInfo audioInfoFromProbe(const QJsonObject& probe);
    static QList<double> peaksFromPcm(const QByteArray& samples);
    static constexpr int kPeakCount = 600;

private:
    FfmpegService();
    QCoro::Task<std::optional<FfmpegBinaries>> search();
    QCoro::Task<bool> isRunnable(QString path);
    QCoro::Task<FfmpegBinaries> requireBinaries();
    QCoro::Task<QJsonObject> runProbe(QString path, QString failureText);

    std::optional<FfmpegBinaries> binaries_;
    bool resolved_ = false;
    // Bumped by resetCache: a search started before a reset does not store its answer.
    int generation_ = 0;
    struct Search;
    std::shared_ptr<Search> inFlight_;
    QString programDirOverride_;
};
