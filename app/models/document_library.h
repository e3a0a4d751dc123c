// Records of the document library's lists besides Document itself: the folder list and one page of a file
// search. Read from JSON only; a JSON null counts as missing.
//
// - `DocumentFolders`: "folders" (object items only; folders with an empty path are dropped) and
//   "unfiled" (any number, truncated; 0 when missing): the number of files in no folder.
// - `FoundFiles`: one page of POST "/documents/find"; an item without a non-empty id is skipped; `linked`
//   is true when the item carries any non-null "linked" value.
//
// Tests: tests/documents_client/.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct DocumentFolder {
    QString path; // "/"-separated
    int count = 0;

    static std::optional<DocumentFolder> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct DocumentFolders {
    QList<DocumentFolder> folders;
    int unfiled = 0;

    static std::optional<DocumentFolders> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct FoundFile {
    QString id;
    QString fileName;
    std::optional<QString> line; // a one-line description
    std::optional<QString> thumbnailUrl;
    std::optional<QString> url;
    bool linked = false;

    // None for an item without a non-empty id (it is skipped), or with a mistyped field.
    static std::optional<FoundFile> fromJson(const QJsonObject& json, QString* error = nullptr);
};

// One page of found files. The empty value has no items, total 0 and no cursor.
struct FoundFiles {
    QList<FoundFile> items;
    int total = 0;
    std::optional<QString> nextCursor;
};
