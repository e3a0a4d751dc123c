// The panel previews' demo files on the general API host, linked from the conversation "conv-previews" ("Files
// from the assistant") so that the running program opens each format in the side panel:
// - GET /preview-files/:name: photo.png, logo.svg, clip.mp4 (made with ffmpeg on first use; 404 without it),
//   brief.pdf, spring.magazine.html, pitch.vuvoz.html (a deck of five slides with a slide counter, a splash and
//   editor chrome that the preview hides), terms.docx, and the exports pitch.zip, pitch.pdf and pitch.pptx.
// - GET /preview-files/signed/photo.png?sig=N: a signed link that answers 403 unless N is the current signature;
//   GET /conversations/conv-previews/artifacts renews it (every call hands out a new signature).
// - GET /documents/prev-pitch/versions (three versions, the last current), POST /documents/deck/prev-pitch/export
//   (no file name, so the client names it), POST /documents/deck/prev-pitch/revert/:versionId,
//   POST /documents/magazine/prev-magazine/export (a PDF).
#pragma once

#include <QByteArray>

inline constexpr const char kPreviewSeedConversation[] = "conv-previews";
inline constexpr const char kPreviewSeedDeck[] = "prev-pitch";
inline constexpr const char kPreviewSeedMagazine[] = "prev-magazine";
inline constexpr const char kPreviewSeedSignedPhoto[] = "prev-signed-photo";

// The demo deck page and a small PDF, for tests that need the same bytes.
QByteArray previewSeedDeckPage();
QByteArray previewSeedPdf();
