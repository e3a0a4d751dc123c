// Puts the desktop's save-file dialog behind ArtifactIO's save seam.
#pragma once

void installArtifactIoDialogs();
