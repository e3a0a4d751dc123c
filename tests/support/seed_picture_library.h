// The picture library on the stand-in general host (seed_picture_library.cpp):
// - POST /documents/find: the ten demo pictures of origin "UPLOAD" ("pic-1" to "pic-10", each with a
//   line and a thumbnail), filtered by "query" (a word of the line, any case), paged by "limit" with the
//   position of the next page as "nextCursor"; "total" counts every match. Another origin finds nothing.
// - GET /demo-pictures/:name and GET /documents/:id/content: a small PNG whose colour follows the name.
#pragma once

#include <QString>

inline constexpr int kPictureLibrarySeedCount = 10;

// The demo picture's line ("A shop front at dusk", ...), by its position from 1.
QString pictureLibrarySeedLine(int number);
