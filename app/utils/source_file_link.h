// Links to a file of one of the user's connected drives: "/documents" with the query keys "source" (the
// drive connection's id), "open" (the item's id) and, optionally, "name" (the file's name, shown while it
// loads). Other query keys are ignored here ("filter" is the router's).
//
// `parseSourceFileLink(text)` reads the link from a relative reference (no scheme, no authority; a text
// starting with "//" is refused) or from an http or https address on one of the application's own hosts:
// the product web site's host, the same with "www.", "localhost" and "127.0.0.1" (any letter case). The
// path must be exactly "/documents", and "source" and "open" must both be present and not empty; anything
// else is not a drive-file link (none), and callers treat it as an ordinary link.
//
// Tests: tests/source_browser/source_file_link_test.cpp.
#pragma once

#include <QString>

#include <optional>

struct SourceFileLink {
    QString itemId;
    QString name;
    QString sourceId;
    bool operator==(const SourceFileLink&) const = default;
};

std::optional<SourceFileLink> parseSourceFileLink(const QString& text);
