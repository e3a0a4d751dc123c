// Records of the operator's file places ("sources"): the assistant's own library and connected drives, and
// what the drive endpoints answer (templates, folder listings, opening a file, a new file). Read from JSON
// only; a JSON null counts as missing, and a value of the wrong kind under a typed key fails the read.
//
// - `DocumentSource`: `kind` "orlo" (the library, also when missing), "google-drive", or another drive;
//   `label` is a place, " · ", then an account.
// - `SourceTemplate`: built-in (`mine` false; `headers` read) or the operator's own (`connectionId` read).
// - `SourceEntry`: one file or folder; "modifiedAt" is read leniently (text that is no date gives none) and
//   converted to local time; numbers are truncated. `orlo` is "reads" (a folder the assistant reads),
//   "inside" (an item inside such a folder) or none; `reading` "pending" marks a reading still pending.
// - `SourceFolderPage`: one page of a drive folder; `nextCursor` none means the listing is complete.
// - `SourceOpen`: where the content of a drive file comes from, in which viewer format ("image", "pdf",
//   "docx", "pptx", "xlsx", "csv", "markdown", "video", "audio"), or why it cannot be shown in the app.
// - `MadeSourceFile`: the new file's entry; `moved` false means it was made outside the chosen folder.
//
// Tests: tests/documents_client/.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct DocumentSource {
    QString id;
    QString kind = QStringLiteral("orlo");
    QString label;
    bool usable = false;
    std::optional<QString> reason; // why the source is not usable

    bool isOrlo() const { return kind == QLatin1String("orlo"); }
    // The label up to the first " · " (the whole label without one).
    QString place() const;
    // The label after the first " · "; none without one.
    std::optional<QString> account() const;

    static std::optional<DocumentSource> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct SourceTemplate {
    bool mine = false;
    std::optional<QString> connectionId; // own templates only
    QString id;
    QString label;
    QString kind = QStringLiteral("sheet");
    QStringList appliesTo;
    std::optional<QStringList> headers; // built-in templates only: the columns a new file starts with

    static std::optional<SourceTemplate> fromJson(const QJsonObject& json, bool mine, QString* error = nullptr);
};

struct SourceCrumb {
    QString id;
    QString name;

    static std::optional<SourceCrumb> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct SourceEntry {
    QString id;
    QString name;
    bool isFolder = false;
    QString kind = QStringLiteral("file");
    std::optional<QString> mimeType;
    std::optional<qint64> sizeBytes;
    std::optional<QDateTime> modifiedAt; // local time
    std::optional<QString> webViewLink;  // the item in the drive's own web page
    std::optional<QString> parentId;
    std::optional<QString> orlo;         // "reads", "inside" or none
    std::optional<QString> reading;      // "pending" while the reading is pending
    std::optional<QString> readingNote;
    std::optional<QString> templateId;   // "template": the template the file follows
    std::optional<QString> thumbnailUrl;

    static std::optional<SourceEntry> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct SourceFolderPage {
    std::optional<QString> filteredBy;
    std::optional<QString> orlo; // the listed folder's assistant-reading state
    QList<SourceCrumb> breadcrumb; // root first
    QList<SourceEntry> entries;
    std::optional<QString> nextCursor;

    static std::optional<SourceFolderPage> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct SourceOpen {
    std::optional<QString> url;    // where the app fetches the content
    std::optional<QString> format; // the viewer's format name
    QString name;
    std::optional<QString> mimeType;
    std::optional<qint64> sizeBytes;
    std::optional<QString> reason;      // why the file cannot be shown inside the app
    std::optional<QString> webViewLink; // the file in the drive itself

    static std::optional<SourceOpen> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct MadeSourceFile {
    std::optional<SourceEntry> entry;
    bool moved = true;

    static std::optional<MadeSourceFile> fromJson(const QJsonObject& json, QString* error = nullptr);
};
