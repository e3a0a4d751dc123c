// Start-up wiring of the media tools: the clip player factory (over the media library), the video tools
// set-up dialog's hooks (over `VideoToolsManager` and `FfmpegService`), and the panel controller's audio edit
// tools (`FfmpegAudioEditTools`, through `mediaToolsWiringConnect` when a controller is made).
#pragma once

class ArtifactPanelController;

void installMediaToolsWiring();
void mediaToolsWiringConnect(ArtifactPanelController* controller);
// The start-up update check of the installed tools: after the first frame, never waited for.
void mediaToolsCheckForUpdate();
