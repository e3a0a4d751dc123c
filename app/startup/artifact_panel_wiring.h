// Puts the artifact panel controller in its places at start-up: the media players behind its video and audio
// artifacts (from the embedded web-media library), the transcript's `ArtifactPanelCalls`, the link cards'
// `LinkCardHooks::openInPanel`, the picture cache it evicts newer versions from, and the panel bodies of text
// buffers (`registerTextPanelBodies`).
#pragma once

void installArtifactPanelWiring();
