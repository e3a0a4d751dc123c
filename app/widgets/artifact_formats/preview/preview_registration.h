// Puts the read-only previews into the artifact panel at start-up (`installArtifactPreviews`, after the header
// actions are registered): the body views of pictures, videos, PDF, Word and PowerPoint files, decks and
// magazines (`ArtifactPanelBodyRegistry`), the deck's version history (`ArtifactPanelHeader::deckHistoryOpener`),
// the open-editor action of pictures, decks and magazines, and the deck and magazine exports of the download
// control (`fillPreviewDownloadOps`, called where the download control's operations are made).
#pragma once

class ArtifactPanelController;
struct DownloadOps;

void installArtifactPreviews();
void fillPreviewDownloadOps(DownloadOps& ops, ArtifactPanelController* controller);
