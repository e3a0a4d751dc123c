#include "startup/media_tools_wiring.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/media_tools/ffmpeg_audio_edit_tools.h"
#include "services/media_tools/ffmpeg_service.h"
#include "services/media_tools/video_tools_manager.h"
#include "startup/first_frame.h"
#include "toolkit/audio_clip_player.h"
#include "toolkit/widgets/embedded_audio_clip_player.h"
#include "widgets/artifact_panel/video_tools_setup.h"

void installMediaToolsWiring()
{
    AudioClipPlayer::setFactory([](QObject* parent) -> AudioClipPlayer* { return new EmbeddedAudioClipPlayer(parent); });

    VideoToolsHooks& hooks = VideoToolsHooks::instance();
    hooks.downloadSizeBytes = [] { return VideoToolsManager::instance().downloadSizeBytes(); };
    hooks.ensureTools = [](std::shared_ptr<VideoToolsCancelToken> token, std::function<void(double)> onProgress,
                           std::function<void(qint64)> onTotal) {
        return VideoToolsManager::instance().ensureTools(std::move(token), std::move(onProgress), std::move(onTotal));
    };
    hooks.locate = []() -> QCoro::Task<bool> {
        const std::optional<FfmpegBinaries> found = co_await FfmpegService::instance().locate();
        co_return found.has_value();
    };
    hooks.resetCache = [] { FfmpegService::instance().resetCache(); };

    if (ArtifactPanelController* existing = ArtifactPanelController::live())
        mediaToolsWiringConnect(existing);
}

void mediaToolsWiringConnect(ArtifactPanelController* controller)
{
    controller->setAudioEditTools(std::make_shared<FfmpegAudioEditTools>());
}

void mediaToolsCheckForUpdate()
{
    FirstFrame::then([] { VideoToolsManager::instance().checkForUpdateInBackground(); });
}
