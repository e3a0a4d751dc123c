// Reads the thumbnails of a proposed deck's looks again: GET /brand-kits/<kitId>/deck-looks with the
// refresh handle's `looks` text and, when not empty, its `words` (both passed back as they came).
//
// The answer's data holds a `looks` list; each item with a string `id` maps that id to its
// `thumbnailUrl` when that is a non-empty string, else to nothing (a later item with the same id wins).
// The call never fails: a kit id that is not a plain id (no request is sent), a failed request or an
// answer of another shape write one debug line "[DeckLooksService] refresh failed: <error>" and give an
// empty map, which callers read as "nothing to change". The kit id goes into the path as one encoded
// segment.
//
// Tests: tests/deck_proposals/deck_looks_service_test.cpp.
#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <optional>

struct DeckLooksRefresh;

class DeckLooksService {
public:
    using Thumbnails = QMap<QString, std::optional<QString>>;
    static QCoro::Task<Thumbnails> refreshTiles(DeckLooksRefresh refresh);
};
