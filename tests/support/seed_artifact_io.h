// The artifact seed's fixed data (seed_artifact_io.cpp).
//
// General API host:
// - GET /artifact-files/:name: demo files notes.md, sales.csv, brief.pdf, photo.png, clip.mp3, clip.mp4 and
//   magazine-layout.json (the editable layout of the demo magazine).
// - GET /artifact-files/signed/report.csv?sig=...: a signed link that answers 403 until it is renewed; GET
//   /artifact-links/refresh/report gives a fresh one in `data.url` (and makes the old one stale).
// - GET /documents/:id and /documents/:id/versions for the demo documents below; POST/DELETE
//   /documents/:id/write-lease (kArtifactSeedLockedDocument answers 409); PUT /documents/:id/content checks
//   X-Lease-Token (the last granted one) and X-Expected-Hash (the current hash): 409 when stale, else the new
//   `data.contentHash`.
// - POST /conversations/:cid/artifacts (binds), DELETE /conversations/:cid/artifacts/:aid for
//   kArtifactSeedConversation, POST /documents/convert, deck save, revert, versions and export, magazine edit,
//   re-theme and export, POST /media/modify-route, /media/extend, /media/repair, /media/remove-background-bytes,
//   PUT /documents/:id/image, POST /documents/:id/versions/restore, POST /documents/:id/derived-video-version,
//   GET /media/speech/voices, PUT /media/speech/pinned-voice, POST /media/speech/speak.
// Social media host: GET /shared/social-file.csv, a file served by a host that must never see the session's
// credentials.
#pragma once

inline constexpr const char kArtifactSeedNotesDocument[] = "art-notes";
inline constexpr const char kArtifactSeedSheetDocument[] = "art-sheet";
inline constexpr const char kArtifactSeedLockedDocument[] = "art-locked";
inline constexpr const char kArtifactSeedMagazine[] = "art-magazine";
inline constexpr const char kArtifactSeedDeck[] = "art-deck";
inline constexpr const char kArtifactSeedConversation[] = "conv-artifacts";
// The content hash every demo document starts with.
inline constexpr const char kArtifactSeedFirstHash[] = "hash-1";
inline constexpr const char kArtifactSeedCsv[] = "region,q1,q2\nnorth,10,12\nsouth,7,9\n";
inline constexpr const char kArtifactSeedSocialFile[] = "/shared/social-file.csv";
