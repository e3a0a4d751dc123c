#include "services/media_tools/ffmpeg_audio_edit_tools.h"

#include "services/artifact_panel/editable_audio_artifact.h"
#include "services/media_tools/ffmpeg_service.h"
#include "services/media_tools/video_tools_manager.h"

QCoro::Task<bool> FfmpegAudioEditTools::locate()
{
    const std::optional<FfmpegBinaries> found = co_await FfmpegService::instance().locate();
    co_return found.has_value();
}

QCoro::Task<QVariant> FfmpegAudioEditTools::probeAudio(QString path)
{
    std::optional<QString> failure;
    AudioSourceInfo info;
    try {
        info = co_await FfmpegService::instance().probeAudio(path);
    } catch (const FfmpegException& error) {
        failure = error.message();
    } catch (const FfmpegUnavailableException& error) {
        failure = error.message();
    }
    if (failure)
        throw AudioToolsError(*failure);
    co_return QVariant::fromValue(info);
}

QCoro::Task<QList<double>> FfmpegAudioEditTools::decodePeaks(QString path)
{
    const QList<double> peaks = co_await FfmpegService::instance().decodePcmPeaks(path);
    co_return peaks;
}

std::shared_ptr<EditableAudio> FfmpegAudioEditTools::makeEditable(const QVariant& probe, const QString& path,
                                                                  const QList<double>& peaks, const QString& originalUrl)
{
    return std::make_shared<EditableAudioArtifact>(probe.value<AudioSourceInfo>(), path, peaks, originalUrl);
}

void FfmpegAudioEditTools::checkForUpdate()
{
    VideoToolsManager::instance().checkForUpdateInBackground();
}
