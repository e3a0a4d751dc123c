// The document library and connected drives on the stand-in service (seed_documents_library.cpp), on the
// general API host. State lives per service, so a test can change it through the routes.
//
// Library:
// - GET /documents/available: kDocumentsSeedCount documents in folders ("Marketing", "Marketing/Posters",
//   "Finance", "Contracts" and none), both origins, every status, with "counts" and, asked with "groupBy"
//   ("folder", "type", "origin"), "groups"; filters "status", "search", "formats", "origin", "folder",
//   "subtree"; "sort" ("newest", "oldest", "name"); "page" and "limit". The document picker's own request
//   (page 1, limit 100, formats, nothing else) keeps the strategy seed's answer.
// - GET, PATCH (fileName, folderPath; a folder named kDocumentsSeedRefusedFolder answers 500) and DELETE
//   /documents/:id for the library's ids ("lib-01" ...); PATCH and DELETE also take any other id (an
//   uploaded file "file-N" is filed with a bare record).
// - GET /documents/folders, GET /documents/sources (the library, kDocumentsSeedDrive and the unusable
//   kDocumentsSeedLockedDrive).
// - GET /teams/members (three members) and POST /teams/members/batch (their access, "files_view" for two).
// Drives:
// - GET /sources/templates (two built-in, one of the operator's own), POST /sources/templates/mine.
// - GET /sources/:src/children: the drive's top ("root") in two pages (cursor "2"), folders "Invoices" and
//   "Photos"; the locked drive answers 403 code "files_scope_missing".
// - GET /sources/:src/items/:item/open, POST /sources/:src/files.
// - POST /sources/:src/uploads {parentId, name, size, mimeType}: "uploadId", "chunkSize" (5 MiB; a name
//   holding "small-chunks" gets 4 bytes), "maxBytes" 100 MiB; the locked drive answers 403 code
//   "files_write_scope_missing". PUT /sources/:src/uploads/:id takes "Content-Range" chunks in order and
//   answers "received" (a chunk that does not start where the server stands is refused with the received
//   count); a name starting "rewind" gets one "received" rewind to 0 after its second chunk; "busy" gets one
//   503 {"code": "busy"} on its first chunk, "busy-forever" on every chunk. The last chunk answers "done" with
//   the new entry under "item". DELETE clears the upload.
#pragma once

inline constexpr int kDocumentsSeedCount = 30;
inline constexpr const char* kDocumentsSeedDrive = "drive-g1";
inline constexpr const char* kDocumentsSeedLockedDrive = "drive-o1";
inline constexpr const char* kDocumentsSeedRefusedFolder = "Locked";
