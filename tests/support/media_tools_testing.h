// Helpers of the media tools and audio edit tests: sounds made with the system's ffmpeg, copies of the system's
// programs, stand-in programs that fail, and the user's words of a failure.
#pragma once

#include "async_result.h"
#include "services/media_tools/ffmpeg_service.h"
#include "services/media_tools/video_tools_errors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTest>

#include <exception>

namespace media_tools_testing {

// A mono sine tone of `seconds` (44.1 kHz) at `path` (any container ffmpeg knows by the extension).
inline bool makeTone(const QString& path, double seconds, int frequency = 440)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  { QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                    QStringLiteral("-i"), QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds),
                    QStringLiteral("-ac"), QStringLiteral("1"), path });
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// A copy of /usr/bin/<name> in `dir`, runnable.
inline bool copyProgram(const QString& name, const QString& dir)
{
    const QString target = QDir(dir).filePath(name);
    QFile::remove(target);
    return QFile::copy(QStringLiteral("/usr/bin/") + name, target)
        && QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
}

// A program at `dir`/`name` that exits with `code` at once.
inline bool writeScript(const QString& dir, const QString& name, int code)
{
    QFile file(QDir(dir).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(code).toUtf8());
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The words of a failure: the message of our exceptions, else what().
inline QString failureText(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const FfmpegException& error) {
        return error.message();
    } catch (const FfmpegUnavailableException& error) {
        return error.message();
    } catch (const FfmpegCancelledException&) {
        return QStringLiteral("<cancelled>");
    } catch (const VideoToolsException& error) {
        return error.message();
    } catch (const VideoToolsCancelledException& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

// Runs `task` to its end (never hangs on a throwing task) and gives its outcome.
template <typename T>
std::shared_ptr<AsyncResult<T>> finish(QCoro::Task<T> task, int timeoutMs = 60000)
{
    auto out = startAsync(std::move(task));
    if (!QTest::qWaitFor([&] { return out->done; }, timeoutMs))
        qWarning("the task did not end in time");
    return out;
}

inline std::shared_ptr<AsyncResult<bool>> finish(QCoro::Task<> task, int timeoutMs = 60000)
{
    auto out = startAsync(std::move(task));
    if (!QTest::qWaitFor([&] { return out->done; }, timeoutMs))
        qWarning("the task did not end in time");
    return out;
}

} // namespace media_tools_testing
