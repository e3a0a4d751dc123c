// Prints what decoding the waveform peaks of an audio file costs per second of audio, for a 1-minute and a
// 10-minute tone (the runner decodes at 4000 Hz mono and reduces the whole output in one pass): the long file
// should cost no more per second than about 1.2 times the short one. The reduction alone is timed too.
#include "services/media_tools/ffmpeg_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

bool audioPeaksBenchTone(const QString& path, int seconds)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), { QStringLiteral("-v"), QStringLiteral("quiet"), QStringLiteral("-y"), QStringLiteral("-f"),
                                              QStringLiteral("lavfi"), QStringLiteral("-i"),
                                              QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), QStringLiteral("-ac"),
                                              QStringLiteral("1"), QStringLiteral("-c:a"), QStringLiteral("aac"), path });
    return process.waitForFinished(600000) && process.exitCode() == 0;
}

// The best of `runs` decodes, in ms.
double audioPeaksBenchDecode(const QString& path, int runs)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QList<double> peaks = QCoro::waitFor(FfmpegService::instance().decodePcmPeaks(path));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (peaks.size() != FfmpegService::kPeakCount)
            return -1;
        best = std::min(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString shortFile = folder.filePath(QStringLiteral("one-minute.m4a"));
    const QString longFile = folder.filePath(QStringLiteral("ten-minutes.m4a"));
    if (!audioPeaksBenchTone(shortFile, 60) || !audioPeaksBenchTone(longFile, 600)) {
        std::printf("could not make the tones (is ffmpeg installed?)\n");
        return 1;
    }
    if (!QCoro::waitFor(FfmpegService::instance().locate())) {
        std::printf("ffmpeg not found\n");
        return 1;
    }
    const double shortMs = audioPeaksBenchDecode(shortFile, 5);
    const double longMs = audioPeaksBenchDecode(longFile, 3);
    if (shortMs < 0 || longMs < 0) {
        std::printf("peak decode failed\n");
        return 1;
    }
    const double shortPerSecond = shortMs / 60.0;
    const double longPerSecond = longMs / 600.0;
    const double ratio = longPerSecond / shortPerSecond;
    std::printf("peaks of a 1-minute file: %.1f ms (%.3f ms per second of audio)\n", shortMs, shortPerSecond);
    std::printf("peaks of a 10-minute file: %.1f ms (%.3f ms per second of audio)\n", longMs, longPerSecond);
    std::printf("cost per second, 10 minutes / 1 minute: %.2fx (goal: at most 1.2x) %s\n", ratio, ratio <= 1.2 ? "ok" : "OVER");

    // The reduction alone: 10 minutes at 4000 Hz is 2.4 million samples.
    QByteArray samples(600 * 4000 * 2, '\0');
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = char(i * 37 + 11);
    QElapsedTimer timer;
    timer.start();
    const QList<double> peaks = FfmpegService::peaksFromPcm(samples);
    std::printf("reducing 10 minutes of samples to %lld peaks: %.2f ms\n", static_cast<long long>(peaks.size()),
                double(timer.nsecsElapsed()) / 1e6);
    return ratio <= 1.2 ? 0 : 2;
}
