// Puts the artifact side panel into the desktop shell at start-up: the shell's `ArtifactPanelHooks` (shown,
// open artifact, close, toggle, clearing the active conversation, the stored width, the panel itself) and the
// top bar's `TopBarArtifactPanel` (the pane's conversation, whether an artifact is open, whether the panel is
// visible, and its visibility toggle), all read from the live `ArtifactPanelController`. On every change of the
// panel the shells lay their panel slot out again (once per frame).
#pragma once

void installArtifactPanelShellWiring();
