// Sorting of links found alone in assistant text: in-app entity pages, pictures, videos, documents and
// everything else, with the entity id, file name and extension pulled out. Pure string work, no I/O.
//
// `classifyLink(href)`: pure; trims, tries the twelve in-app prefixes in order ("/tasks/", "/goals/", ...
// "/broadcast/"; the id is cut at the first "/", "?" or "#"), then the path's extension (image, video, pdf, doc,
// spreadsheet tables), then a signed PDF tail; else `LinkKind::external`. `LinkClassification{kind, entityId,
// fileName, extension}`; `linkKindText` ("LinkKind.task"), `isEntityLinkKind`, `isFileLinkKind`.
// `isSignedExpiringUrl(url)` (query names "sig", or "exp" and "uid") and `isSignedPdfTail` are shared with the
// artifact side.
#pragma once

#include <QString>
#include <optional>

enum class LinkKind {
    task,
    goal,
    decision,
    note,
    subject,
    report,
    inputStream,
    playbook,
    contact,
    calendarEvent,
    teamMember,
    broadcast,
    image,
    video,
    pdf,
    doc,
    spreadsheet,
    external,
};

// "LinkKind." followed by the member's name.
QString linkKindText(LinkKind kind);
bool isEntityLinkKind(LinkKind kind);
bool isFileLinkKind(LinkKind kind);

struct LinkClassification {
    LinkKind kind = LinkKind::external;
    std::optional<QString> entityId;   // entity kinds only
    std::optional<QString> fileName;   // image, video and file kinds: the last path segment as written
    std::optional<QString> extension;  // image, video and file kinds, lower case

    bool operator==(const LinkClassification&) const = default;
};

LinkClassification classifyLink(const QString& href);

// A signed, expiring download link: its query names "sig", or both "exp" and "uid" (values not read).
bool isSignedExpiringUrl(const QString& url);
// A signed expiring link whose last non-empty path segment is "pdf" in any case.
bool isSignedPdfTail(const QString& link);
