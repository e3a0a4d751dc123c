#include "services/media_tools/ffmpeg_service.h"

#include "services/media_tools/video_tools_manager.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"

#include <QCoreApplication>
#include <QCoroProcess>
#include <QCoroSignal>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr int kFfmpegErrorLinesKept = 20;
// A program that does not answer "-version" in this time does not count as usable.
constexpr int kFfmpegVersionWaitMs = 15000;
// Probes and peak decodes of a local file; a hung tool is killed.
constexpr int kFfmpegProbeWaitMs = 120000;

struct FfmpegRunResult {
    bool started = false;
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString error;
};

// Runs `program` to its end with both outputs captured (no shell).
QCoro::Task<FfmpegRunResult> ffmpegServiceRun(QString program, QStringList arguments, int waitMs)
{
    FfmpegRunResult result;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    const bool started = co_await qCoro(*process).start();
    if (!started) {
        result.error = process->errorString();
        co_return result;
    }
    result.started = true;
    const bool finished = co_await qCoro(*process).waitForFinished(waitMs);
    if (!finished) {
        result.error = QStringLiteral("%1 did not end within %2 s").arg(program).arg(waitMs / 1000);
        process->kill();
        process->waitForFinished(1000);
        co_return result;
    }
    result.finished = true;
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    result.out = process->readAllStandardOutput();
    result.err = process->readAllStandardError();
    co_return result;
}

// A number, or a text holding one; none when absent. Throws FfmpegException for a text that is no number.
std::optional<double> ffmpegServiceToDouble(const QJsonValue& value, const QString& failureText)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        if (!ok) {
            qCDebug(lcMedia).noquote() << QStringLiteral("[ffmpeg] not a number in the probe: ") + value.toString();
            throw FfmpegException(failureText);
        }
        return parsed;
    }
    return std::nullopt;
}

int ffmpegServiceWrapDegrees(double degrees)
{
    const int whole = int(std::lround(degrees));
    return ((whole % 360) + 360) % 360;
}

int ffmpegServiceRotation(const QJsonObject& stream, const QString& failureText)
{
    const QJsonValue tags = stream.value(QStringLiteral("tags"));
    if (tags.isObject() && tags.toObject().contains(QStringLiteral("rotate"))) {
        const std::optional<double> rotate = ffmpegServiceToDouble(tags.toObject().value(QStringLiteral("rotate")), failureText);
        return rotate ? ffmpegServiceWrapDegrees(*rotate) : 0;
    }
    const QJsonValue sideData = stream.value(QStringLiteral("side_data_list"));
    if (sideData.isArray()) {
        for (const QJsonValue& entry : sideData.toArray()) {
            if (!entry.isObject())
                continue;
            const QJsonValue rotation = entry.toObject().value(QStringLiteral("rotation"));
            if (rotation.isNull() || rotation.isUndefined())
                continue;
            const std::optional<double> degrees = ffmpegServiceToDouble(rotation, failureText);
            return degrees ? ffmpegServiceWrapDegrees(-double(std::lround(*degrees))) : 0;
        }
    }
    return 0;
}

QJsonObject ffmpegServiceFirstStream(const QJsonObject& probe, const QString& codecType)
{
    for (const QJsonValue& stream : probe.value(QStringLiteral("streams")).toArray()) {
        if (stream.isObject() && stream.toObject().value(QStringLiteral("codec_type")).toString() == codecType)
            return stream.toObject();
    }
    return {};
}

qint64 ffmpegServiceDurationMs(const QJsonObject& probe, const QJsonObject& stream, const QString& failureText)
{
    const QJsonObject format = probe.value(QStringLiteral("format")).toObject();
    std::optional<double> seconds = ffmpegServiceToDouble(format.value(QStringLiteral("duration")), failureText);
    if (!seconds)
        seconds = ffmpegServiceToDouble(stream.value(QStringLiteral("duration")), failureText);
    return qint64(std::llround(seconds.value_or(0.0) * 1000.0));
}

} // namespace

// ---- the render handle

void FfmpegRenderHandle::cancel()
{
    cancelled_ = true;
    if (process_)
        process_->kill();
}

void FfmpegRenderHandle::attach(QProcess* process)
{
    process_ = process;
    if (cancelled_ && process_)
        process_->kill();
}

void FfmpegRenderHandle::detach()
{
    process_.clear();
}

// ---- the service

struct FfmpegService::Search {
    Completer<std::optional<FfmpegBinaries>> done;
};

FfmpegService& FfmpegService::instance()
{
    static FfmpegService* service = new FfmpegService;
    return *service;
}

FfmpegService::FfmpegService() = default;
FfmpegService::~FfmpegService() = default;

QString FfmpegService::ffmpegName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("ffmpeg.exe");
#else
    return QStringLiteral("ffmpeg");
#endif
}

QString FfmpegService::ffprobeName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("ffprobe.exe");
#else
    return QStringLiteral("ffprobe");
#endif
}

QString FfmpegService::joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    QString base = folder;
    if (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        base.chop(1);
#ifdef Q_OS_WIN
    return base + QLatin1Char('\\') + name;
#else
    return base + QLatin1Char('/') + name;
#endif
}

QStringList FfmpegService::candidateDirs() const
{
    QStringList dirs;
    if (const std::optional<QString> installed = VideoToolsManager::instance().installedToolsDir())
        dirs << *installed;

    QString programDir = programDirOverride_;
    if (programDir.isEmpty()) {
        const QString program = QCoreApplication::applicationFilePath();
        const int cut = std::max(program.lastIndexOf(QLatin1Char('/')), program.lastIndexOf(QLatin1Char('\\')));
        programDir = cut > 0 ? program.left(cut) : program;
    }
    if (!programDir.isEmpty())
        dirs << programDir;

    dirs << QString(); // the search path

#ifdef Q_OS_WIN
    const QString programFiles = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ProgramFiles"));
    if (!programFiles.isEmpty())
        dirs << joinPath(programFiles, QStringLiteral("ffmpeg\\bin"));
#endif
    // No fixed folder at a drive's root: any user of the machine can create one and put programs there.

    try {
        const QString custom = Preferences::instance().string(QStringLiteral("ffmpeg_custom_dir")).value_or(QString()).trimmed();
        if (!custom.isEmpty())
            dirs << custom;
    } catch (const std::exception& error) {
        qCDebug(lcMedia).noquote() << QStringLiteral("[ffmpeg] could not read custom dir preference: ") + QString::fromUtf8(error.what());
    }
    return dirs;
}

QCoro::Task<std::optional<FfmpegBinaries>> FfmpegService::locate()
{
    if (resolved_) {
        // A copy: g++ 12 moves from a member named in co_return.
        const std::optional<FfmpegBinaries> cached = binaries_;
        co_return cached;
    }
    std::shared_ptr<Search> search = inFlight_;
    if (!search) {
        search = std::make_shared<Search>();
        inFlight_ = search;
        const int generation = generation_;
        std::optional<FfmpegBinaries> found;
        try {
            found = co_await this->search();
        } catch (const std::exception& error) {
            qCDebug(lcMedia).noquote() << QStringLiteral("[ffmpeg] search failed: ") + QString::fromUtf8(error.what());
        }
        if (generation == generation_) {
            binaries_ = found;
            resolved_ = true;
        }
        if (inFlight_ == search)
            inFlight_.reset();
        search->done.complete(found);
        co_return found;
    }
    const std::optional<FfmpegBinaries> shared = co_await search->done.wait();
    co_return shared;
}

void FfmpegService::resetCache()
{
    ++generation_;
    binaries_.reset();
    resolved_ = false;
    inFlight_.reset();
}

QCoro::Task<bool> FfmpegService::isRunnable(QString path)
{
    if (path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))) {
        QFile file(path);
        QString failure;
        const bool readable = file.open(QIODevice::ReadOnly) && file.read(1).size() == 1;
        if (!readable) {
            failure = file.errorString();
            if (failure.isEmpty())
                failure = QStringLiteral("empty file");
        }
        file.close();
        if (!failure.isEmpty()) {
            qCDebug(lcMedia).noquote() << QStringLiteral("[ffmpeg] unreadable, not probing: ") + path + QStringLiteral(" (")
                    + failure + QStringLiteral(")");
            co_return false;
        }
    }
    const QStringList arguments { QStringLiteral("-version") };
    const FfmpegRunResult run = co_await ffmpegServiceRun(path, arguments, kFfmpegVersionWaitMs);
    co_return run.finished && run.exitCode == 0;
}

QCoro::Task<std::optional<FfmpegBinaries>> FfmpegService::search()
{
    const QStringList dirs = candidateDirs();
    for (const QString& dir : dirs) {
        const QString ffmpeg = joinPath(dir, ffmpegName());
        const QString ffprobe = joinPath(dir, ffprobeName());
        if (!co_await isRunnable(ffmpeg))
            continue;
        if (!co_await isRunnable(ffprobe))
            continue;
        QString where = dir;
        if (where.isEmpty())
            where = QStringLiteral("PATH");
        qCDebug(lcMedia).noquote() << QStringLiteral("[ffmpeg] using ") + where;
        co_return FfmpegBinaries { ffmpeg, ffprobe };
    }
    qCDebug(lcMedia).noquote() << QStringLiteral(
        "[ffmpeg] not found (searched the installed tools and the program's own folder, the search path, and the configured folder)");
    co_return std::nullopt;
}

QCoro::Task<FfmpegBinaries> FfmpegService::requireBinaries()
{
    const std::optional<FfmpegBinaries> found = co_await locate();
    if (!found)
        throw FfmpegUnavailableException();
    co_return *found;
}

QCoro::Task<QJsonObject> FfmpegService::runProbe(QString path, QString failureText)
{
    const FfmpegBinaries tools = co_await requireBinaries();
    const QStringList arguments { QStringLiteral("-v"),           QStringLiteral("quiet"),       QStringLiteral("-print_format"),
                                  QStringLiteral("json"),         QStringLiteral("-show_streams"), QStringLiteral("-show_format"),
                                  path };
    const FfmpegRunResult run = co_await ffmpegServiceRun(tools.ffprobePath, arguments, kFfmpegProbeWaitMs);
    if (!run.finished || run.exitCode != 0)
        throw FfmpegException(failureText);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw FfmpegException(failureText);
    co_return document.object();
}

VideoSourceInfo FfmpegService::videoInfoFromProbe(const QJsonObject& probe)
{
    const QString unreadable = QStringLiteral("Couldn't read that video file.");
    const QJsonObject stream = ffmpegServiceFirstStream(probe, QStringLiteral("video"));
    if (stream.isEmpty())
        throw FfmpegException(QStringLiteral("That file doesn't contain any video."));
    VideoSourceInfo info;
    info.durationMs = ffmpegServiceDurationMs(probe, stream, unreadable);
    info.width = int(stream.value(QStringLiteral("width")).toDouble(0));
    info.height = int(stream.value(QStringLiteral("height")).toDouble(0));
    const int rotation = ffmpegServiceRotation(stream, unreadable);
    if (rotation == 90 || rotation == 270)
        std::swap(info.width, info.height);
    if (info.durationMs < 1 || info.width < 1 || info.height < 1)
        throw FfmpegException(QStringLiteral("Couldn't read how long that video is, so it can't be edited."));
    return info;
}

AudioSourceInfo FfmpegService::audioInfoFromProbe(const QJsonObject& probe)
{
    const QString unreadable = QStringLiteral("Couldn't read that audio file.");
    const QJsonObject stream = ffmpegServiceFirstStream(probe, QStringLiteral("audio"));
    if (stream.isEmpty())
        throw FfmpegException(QStringLiteral("That file doesn't contain any audio."));
    AudioSourceInfo info;
    info.durationMs = ffmpegServiceDurationMs(probe, stream, unreadable);
    const QJsonValue rate = stream.value(QStringLiteral("sample_rate"));
    if (rate.isString()) {
        bool ok = false;
        const int parsed = rate.toString().trimmed().toInt(&ok);
        info.sampleRate = ok ? parsed : 0;
    } else if (rate.isDouble()) {
        info.sampleRate = int(rate.toDouble());
    }
    const QJsonValue channels = stream.value(QStringLiteral("channels"));
    info.channels = channels.isDouble() ? int(channels.toDouble()) : 0;
    if (info.durationMs < 1)
        throw FfmpegException(QStringLiteral("Couldn't read how long that audio is, so it can't be edited."));
    return info;
}

QCoro::Task<VideoSourceInfo> FfmpegService::probe(QString path)
{
    const QJsonObject probe = co_await runProbe(path, QStringLiteral("Couldn't read that video file."));
    co_return videoInfoFromProbe(probe);
}

QCoro::Task<AudioSourceInfo> FfmpegService::probeAudio(QString path)
{
    const QJsonObject probe = co_await runProbe(path, QStringLiteral("Couldn't read that audio file."));
    co_return audioInfoFromProbe(probe);
}

QList<double> FfmpegService::peaksFromPcm(const QByteArray& samples)
{
    const qint64 n = samples.size() / 2;
    if (n == 0)
        return {};
    const qint64 bucket = std::clamp<qint64>((n + kPeakCount - 1) / kPeakCount, 1, n);
    QList<double> peaks(kPeakCount, 0.0);
    const auto* data = reinterpret_cast<const uchar*>(samples.constData());
    for (int i = 0; i < kPeakCount; ++i) {
        const qint64 first = qint64(i) * bucket;
        if (first >= n)
            break;
        const qint64 last = std::min(first + bucket, n);
        int largest = 0;
        for (qint64 s = first; s < last; ++s) {
            const auto value = qint16(quint16(data[2 * s]) | (quint16(data[2 * s + 1]) << 8));
            largest = std::max(largest, std::abs(int(value)));
        }
        peaks[i] = double(largest) / 32768.0;
    }
    return peaks;
}

QCoro::Task<QList<double>> FfmpegService::decodePcmPeaks(QString path)
{
    try {
        const std::optional<FfmpegBinaries> tools = co_await locate();
        if (!tools)
            co_return QList<double> {};
        const QStringList arguments { QStringLiteral("-v"),  QStringLiteral("quiet"), QStringLiteral("-i"),
                                      path,                  QStringLiteral("-vn"),   QStringLiteral("-ac"),
                                      QStringLiteral("1"),   QStringLiteral("-ar"),   QStringLiteral("4000"),
                                      QStringLiteral("-f"),  QStringLiteral("s16le"), QStringLiteral("pipe:1") };
        const QString program = tools->ffmpegPath;
        const FfmpegRunResult run = co_await ffmpegServiceRun(program, arguments, kFfmpegProbeWaitMs);
        if (!run.started) {
            qCDebug(lcMedia).noquote() << QStringLiteral("[FfmpegService] peak decode failed: ") + run.error;
            co_return QList<double> {};
        }
        if (!run.finished || run.exitCode != 0) {
            QString why = run.error;
            if (run.finished)
                why = QStringLiteral("exit code ") + QString::number(run.exitCode);
            qCDebug(lcMedia).noquote() << QStringLiteral("[FfmpegService] peak decode failed: ") + why;
            co_return QList<double> {};
        }
        co_return peaksFromPcm(run.out);
    } catch (const std::exception& error) {
        qCDebug(lcMedia).noquote() << QStringLiteral("[FfmpegService] peak decode failed: ") + QString::fromUtf8(error.what());
    }
    co_return QList<double> {};
}

QCoro::Task<> FfmpegService::render(QStringList arguments, qint64 totalMs, std::shared_ptr<FfmpegRenderHandle> handle,
                                    std::function<void(double)> onProgress)
{
    const FfmpegBinaries tools = co_await requireBinaries();
    if (!handle)
        handle = std::make_shared<FfmpegRenderHandle>();

    auto process = std::make_unique<QProcess>();
    process->setProgram(tools.ffmpegPath);
    process->setArguments(arguments);

    QStringList errorLines;
    QByteArray errPending;
    QByteArray outPending;
    const auto takeLines = [](QByteArray& pending, const QByteArray& more, bool flush) {
        pending += more;
        QStringList lines;
        qsizetype at;
        while ((at = pending.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(pending.left(at)).remove(QLatin1Char('\r'));
            pending.remove(0, at + 1);
        }
        if (flush && !pending.isEmpty()) {
            lines << QString::fromUtf8(pending).remove(QLatin1Char('\r'));
            pending.clear();
        }
        return lines;
    };
    const auto onErrorLines = [&errorLines](const QStringList& lines) {
        for (const QString& line : lines) {
            errorLines << line;
            while (errorLines.size() > kFfmpegErrorLinesKept)
                errorLines.removeFirst();
        }
    };
    const auto onOutputLines = [totalMs, &onProgress](const QStringList& lines) {
        if (totalMs <= 0 || !onProgress)
            return;
        for (const QString& line : lines) {
            if (!line.startsWith(QLatin1String("out_time_us=")))
                continue;
            bool ok = false;
            const qint64 micros = line.mid(12).trimmed().toLongLong(&ok);
            if (ok && micros >= 0)
                onProgress(std::clamp(double(micros) / 1000.0 / double(totalMs), 0.0, 1.0));
        }
    };
    QProcess* raw = process.get();
    QObject::connect(raw, &QProcess::readyReadStandardError, raw, [&, raw] {
        onErrorLines(takeLines(errPending, raw->readAllStandardError(), false));
    });
    QObject::connect(raw, &QProcess::readyReadStandardOutput, raw, [&, raw] {
        onOutputLines(takeLines(outPending, raw->readAllStandardOutput(), false));
    });

    const bool started = co_await qCoro(*process).start();
    if (!started) {
        qCDebug(lcMedia).noquote() << QStringLiteral("[ffmpeg] render could not start: ") + process->errorString();
        throw FfmpegException(QStringLiteral("Couldn't finish building the video. Please try again."));
    }
    handle->attach(raw);
    if (process->state() != QProcess::NotRunning)
        co_await qCoro(raw, &QProcess::finished);
    QObject::disconnect(raw, nullptr, raw, nullptr);
    onErrorLines(takeLines(errPending, process->readAllStandardError(), true));
    onOutputLines(takeLines(outPending, process->readAllStandardOutput(), true));
    handle->detach();

    const int exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    if (exitCode != 0) {
        if (handle->isCancelled())
            throw FfmpegCancelledException();
        qCDebug(lcMedia).noquote() << QStringLiteral("[ffmpeg] render failed (") + QString::number(exitCode) + QStringLiteral("):\n")
                + errorLines.join(QLatin1Char('\n'));
        throw FfmpegException(QStringLiteral("Couldn't finish building the video. Please try again."));
    }
    if (onProgress)
        onProgress(1.0);
}
