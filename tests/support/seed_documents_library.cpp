#include "seed_documents_library.h"

#include "local_service_seeds.h"
#include "seed_strategy.h"
#include "stand_in_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace {

struct DocumentsSeedUpload {
    QString name;
    QString parentId;
    qint64 size = 0;
    qint64 received = 0;
    int chunks = 0;
    bool rewound = false;
    bool busyAnswered = false;
};

struct DocumentsSeedState {
    QList<QJsonObject> library;
    QMap<QString, DocumentsSeedUpload> uploads;
    int nextUpload = 0;
    int nextTemplate = 0;
    int nextFile = 0;
};

QString documentsSeedTime(int hoursAgo)
{
    return QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC).addSecs(-3600LL * hoursAgo).toString(Qt::ISODate);
}

QString documentsSeedGroupOf(const QString& mime)
{
    if (mime.startsWith(QLatin1String("image/")))
        return QStringLiteral("images");
    if (mime.startsWith(QLatin1String("video/")))
        return QStringLiteral("videos");
    if (mime.startsWith(QLatin1String("audio/")))
        return QStringLiteral("audio");
    if (mime == QLatin1String("text/csv") || mime.contains(QLatin1String("spreadsheet")))
        return QStringLiteral("data");
    return QStringLiteral("documents");
}

QList<QJsonObject> documentsSeedLibrary()
{
    struct Row {
        const char* name;
        const char* mime;
        const char* folder;
    };
    static const Row rows[] = {
        {"Spring poster.png", "image/png", "Marketing/Posters"},  {"Summer poster.jpg", "image/jpeg", "Marketing/Posters"},
        {"Brand voice.md", "text/markdown", "Marketing"},          {"Launch video.mp4", "video/mp4", "Marketing"},
        {"Jingle.mp3", "audio/mpeg", "Marketing"},                 {"Budget 2026.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "Finance"},
        {"Invoices March.csv", "text/csv", "Finance"},             {"Tax letter.pdf", "application/pdf", "Finance"},
        {"Lease.pdf", "application/pdf", "Contracts"},             {"Supplier terms.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "Contracts"},
        {"Logo.webp", "image/webp", ""},                           {"Team photo.jpg", "image/jpeg", ""},
        {"Notes.txt", "text/plain", ""},                           {"Price list.pdf", "application/pdf", ""},
        {"Weekly digest.md", "text/markdown", ""},                 {"Customers.csv", "text/csv", "Finance"},
        {"Shop tour.mp4", "video/mp4", ""},                        {"Welcome message.m4a", "audio/mp4", ""},
        {"Menu.pdf", "application/pdf", "Marketing"},              {"Opening hours.png", "image/png", "Marketing/Posters"},
        {"Staff rota.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", ""},
        {"Recipe book.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", ""},
        {"Newsletter draft.md", "text/markdown", "Marketing"},     {"Storefront.jpg", "image/jpeg", ""},
        {"Insurance.pdf", "application/pdf", "Contracts"},         {"Sales by week.csv", "text/csv", "Finance"},
        {"Podcast intro.mp3", "audio/mpeg", ""},                   {"Flyer.pdf", "application/pdf", "Marketing"},
        {"Gift card.png", "image/png", ""},                        {"Annual report.pdf", "application/pdf", "Finance"},
    };
    static const char* const statuses[] = {"READY", "READY", "READY", "PROCESSING", "READY", "QUEUED", "READY", "FAILED"};
    QList<QJsonObject> library;
    int index = 0;
    for (const Row& row : rows) {
        ++index;
        const QString id = QStringLiteral("lib-%1").arg(index, 2, 10, QLatin1Char('0'));
        const QString status = QString::fromLatin1(statuses[index % 8]);
        QJsonObject document {{"id", id},
                              {"fileName", QString::fromUtf8(row.name)},
                              {"fileType", documentsSeedGroupOf(QString::fromLatin1(row.mime))},
                              {"mimeType", QString::fromLatin1(row.mime)},
                              {"size", 1024 * (index * 37 % 900 + 12)},
                              {"createdAt", documentsSeedTime(index * 7)},
                              {"updatedAt", documentsSeedTime(index * 7 - 1)},
                              {"processingStatus", status},
                              {"origin", index % 3 == 0 ? "AGENT" : "UPLOAD"},
                              {"documentUrl", QStringLiteral("https://files.example/library/") + id},
                              {"uploadedBy", QJsonObject {{"userId", "user-ana"}, {"name", "Ana Reyes"}, {"email", "ana@shop.example"}}}};
        if (status == QLatin1String("FAILED"))
            document.insert("processingError", "The file could not be read.");
        if (*row.folder)
            document.insert("folderPath", QString::fromUtf8(row.folder));
        if (index == 12)
            document.insert("linked", QJsonObject {{"provider", "google-drive"}, {"webViewLink", "https://drive.example/folders/shop"}, {"folderName", "Shop"}});
        library.append(document);
    }
    return library;
}

bool documentsSeedInFolder(const QJsonObject& document, const QString& folder, bool subtree)
{
    const QString path = document.value("folderPath").toString();
    return path == folder || (subtree && path.startsWith(folder + u'/'));
}

QString documentsSeedGroupKey(const QJsonObject& document, const QString& groupBy)
{
    if (groupBy == QLatin1String("folder")) {
        const QString path = document.value("folderPath").toString();
        return path.isEmpty() ? QStringLiteral("unfiled") : path;
    }
    if (groupBy == QLatin1String("origin"))
        return document.value("origin").toString().toLower();
    return document.value("fileType").toString();
}

void documentsSeedAvailable(const DocumentsSeedState& state, const StandInRequest& request, StandInReply& reply)
{
    const QUrlQuery query = request.query();
    const QString formats = request.queryItem("formats");
    QList<QJsonObject> shown;
    for (const QJsonObject& document : state.library) {
        if (!formats.isEmpty() && !formats.split(u',').contains(document.value("fileType").toString()))
            continue;
        if (query.hasQueryItem("status") && document.value("processingStatus").toString() != request.queryItem("status"))
            continue;
        if (query.hasQueryItem("origin") && document.value("origin").toString() != request.queryItem("origin"))
            continue;
        if (query.hasQueryItem("search")
            && !document.value("fileName").toString().contains(request.queryItem("search"), Qt::CaseInsensitive))
            continue;
        if (query.hasQueryItem("folder")
            && !documentsSeedInFolder(document, request.queryItem("folder"), request.queryItem("subtree") == QLatin1String("true")))
            continue;
        shown.append(document);
    }
    const QString sort = request.queryItem("sort");
    std::stable_sort(shown.begin(), shown.end(), [&sort](const QJsonObject& a, const QJsonObject& b) {
        if (sort == QLatin1String("name"))
            return a.value("fileName").toString().compare(b.value("fileName").toString(), Qt::CaseInsensitive) < 0;
        const bool older = a.value("createdAt").toString() < b.value("createdAt").toString();
        return sort == QLatin1String("oldest") ? older : !older && a.value("createdAt") != b.value("createdAt");
    });
    const QString groupBy = request.queryItem("groupBy");
    QJsonArray groups;
    if (!groupBy.isEmpty()) {
        QMap<QString, int> counts;
        for (QJsonObject& document : shown) {
            const QString key = documentsSeedGroupKey(document, groupBy);
            document.insert("groupKey", key);
            document.insert("groupLabel", key == QLatin1String("unfiled") ? QStringLiteral("Not in a folder") : key);
            counts[key] += 1;
        }
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            groups.append(QJsonObject {{"key", it.key()}, {"label", it.key()}, {"count", it.value()}});
    }
    const int page = std::max(1, request.queryItem("page").toInt());
    const int limit = std::max(1, request.queryItem("limit").isEmpty() ? 50 : request.queryItem("limit").toInt());
    const int total = int(shown.size());
    const int pages = (total + limit - 1) / limit;
    QJsonArray items;
    for (int i = (page - 1) * limit; i < std::min(total, page * limit); ++i)
        items.append(shown.at(i));
    int attention = 0;
    int linked = 0;
    for (const QJsonObject& document : state.library) {
        attention += document.value("processingStatus").toString() == QLatin1String("FAILED") ? 1 : 0;
        linked += document.contains("linked") ? 1 : 0;
    }
    QJsonObject data {{"items", items},
                      {"pagination", QJsonObject {{"page", page}, {"limit", limit}, {"total", total}, {"totalPages", pages},
                                                  {"hasNext", page < pages}, {"hasPrevious", page > 1}}},
                      {"counts", QJsonObject {{"needsAttention", attention}, {"linked", linked}}}};
    if (!groupBy.isEmpty())
        data.insert("groups", groups);
    if (query.hasQueryItem("search"))
        data.insert("searchMode", "name");
    reply.sendData(data);
}

// The document picker asks for page 1 of 100 by formats and nothing else: the strategy seed answers it.
bool documentsSeedIsPickerAsk(const StandInRequest& request)
{
    const QUrlQuery query = request.query();
    for (const auto& [name, value] : query.queryItems()) {
        if (name != QLatin1String("page") && name != QLatin1String("limit") && name != QLatin1String("formats"))
            return false;
    }
    return request.queryItem("page") == QLatin1String("1") && request.queryItem("limit") == QLatin1String("100")
        && query.hasQueryItem("formats");
}

QJsonObject* documentsSeedFind(DocumentsSeedState& state, const QString& id)
{
    for (QJsonObject& document : state.library)
        if (document.value("id").toString() == id)
            return &document;
    return nullptr;
}

void documentsSeedLibraryRoutes(StandInService& service, const std::shared_ptr<DocumentsSeedState>& state)
{
    service.route("GET", "/documents/available", [state](const StandInRequest& request, StandInReply& reply) {
        if (documentsSeedIsPickerAsk(request)) {
            reply.sendData(QJsonObject {{"items", strategySeedDocuments(request.queryItem("formats"))}, {"page", 1}, {"limit", 100}});
            return;
        }
        documentsSeedAvailable(*state, request, reply);
    });
    const auto libraryId = [](const QHash<QString, QString>& params) { return params.value("id").startsWith(QLatin1String("lib-")); };
    service.routeWhen("GET", "/documents/:id", libraryId, [state](const StandInRequest& request, StandInReply& reply) {
        if (const QJsonObject* document = documentsSeedFind(*state, request.param("id")))
            reply.sendData(*document);
        else
            reply.sendError(404, QStringLiteral("No such document"));
    });
    service.route("PATCH", "/documents/:id", [state](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        const QJsonObject body = request.json().toObject();
        if (body.value("folderPath").toString() == QLatin1String(kDocumentsSeedRefusedFolder)) {
            reply.sendError(500, QStringLiteral("That folder is locked"));
            return;
        }
        QJsonObject* document = documentsSeedFind(*state, id);
        if (!document) {
            state->library.append(QJsonObject {{"id", id}, {"fileName", id}, {"createdAt", documentsSeedTime(0)}, {"origin", "UPLOAD"}});
            document = &state->library.last();
        }
        if (body.value("fileName").isString())
            document->insert("fileName", body.value("fileName"));
        if (body.contains("folderPath")) {
            if (body.value("folderPath").isNull())
                document->remove("folderPath");
            else
                document->insert("folderPath", body.value("folderPath"));
        }
        reply.sendData(*document);
    });
    service.route("DELETE", "/documents/:id", [state](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        state->library.removeIf([&id](const QJsonObject& document) { return document.value("id").toString() == id; });
        reply.sendData(QJsonObject {{"deleted", true}});
    });
    service.route("GET", "/documents/folders", [state](const StandInRequest&, StandInReply& reply) {
        QMap<QString, int> counts;
        int unfiled = 0;
        for (const QJsonObject& document : state->library) {
            const QString path = document.value("folderPath").toString();
            if (path.isEmpty())
                ++unfiled;
            else
                counts[path] += 1;
        }
        QJsonArray folders;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            folders.append(QJsonObject {{"path", it.key()}, {"count", it.value()}});
        reply.sendData(QJsonObject {{"folders", folders}, {"unfiled", unfiled}});
    });
    service.route("GET", "/documents/sources", [](const StandInRequest&, StandInReply& reply) {
        reply.sendData(QJsonObject {{"sources", QJsonArray {
            QJsonObject {{"id", "orlo"}, {"kind", "orlo"}, {"label", "Orlo"}, {"usable", true}},
            QJsonObject {{"id", kDocumentsSeedDrive}, {"kind", "google-drive"}, {"label", "Shop drive · ana@shop.example"}, {"usable", true}},
            QJsonObject {{"id", kDocumentsSeedLockedDrive}, {"kind", "onedrive"}, {"label", "OneDrive · ana@outlook.example"}, {"usable", false},
                         {"reason", "Reconnect OneDrive to let Orlo see its files."}}}}});
    });
    service.route("GET", "/teams/members", [](const StandInRequest&, StandInReply& reply) {
        static const char* const members[][3] = {{"user-ana", "Ana Reyes", "ana@shop.example"},
                                                 {"user-ben", "Ben Ito", "ben@shop.example"},
                                                 {"user-cy", "Cy Moss", "cy@shop.example"}};
        QJsonArray items;
        for (const auto& member : members)
            items.append(QJsonObject {{"id", QString::fromLatin1(member[0]) + QStringLiteral("-m")}, {"userId", member[0]},
                                      {"name", member[1]}, {"email", member[2]}});
        reply.sendData(QJsonObject {{"items", items},
                                    {"pagination", QJsonObject {{"page", 1}, {"limit", 50}, {"total", 3}, {"totalPages", 1}}}});
    });
    service.route("POST", "/teams/members/batch", [](const StandInRequest& request, StandInReply& reply) {
        QJsonArray access;
        for (const QJsonValue& id : request.json().toObject().value("ids").toArray())
            access.append(QJsonObject {{"userId", id}, {"name", id.toString().mid(5)},
                                       {"permissions", QJsonObject {{"files_view", id.toString() != QLatin1String("user-cy")}}}});
        reply.sendData(access);
    });
}

QJsonObject documentsSeedEntry(const QString& id, const QString& name, bool folder, const QString& parent, const QString& mime = {})
{
    QJsonObject entry {{"id", id}, {"name", name}, {"isFolder", folder}, {"kind", folder ? "folder" : "file"}, {"parentId", parent},
                       {"modifiedAt", documentsSeedTime(3)}, {"webViewLink", QStringLiteral("https://drive.example/item/") + id}};
    if (!folder) {
        entry.insert("mimeType", mime);
        entry.insert("sizeBytes", 2048);
    }
    return entry;
}

void documentsSeedDriveRoutes(StandInService& service, const std::shared_ptr<DocumentsSeedState>& state)
{
    service.route("GET", "/sources/templates", [](const StandInRequest&, StandInReply& reply) {
        reply.sendData(QJsonObject {
            {"templates", QJsonArray {QJsonObject {{"id", "tpl-contacts"}, {"label", "Contacts"}, {"kind", "sheet"}, {"appliesTo", QJsonArray {"sheet"}},
                                                   {"headers", QJsonArray {"Name", "Email", "Phone"}}},
                                      QJsonObject {{"id", "tpl-stock"}, {"label", "Stock count"}, {"appliesTo", QJsonArray {"sheet"}},
                                                   {"headers", QJsonArray {"Item", "Count", 2026}}}}},
            {"mine", QJsonArray {QJsonObject {{"id", "mine-1"}, {"connectionId", kDocumentsSeedDrive}, {"label", "Weekly orders"}, {"kind", "sheet"}}}}});
    });
    service.route("POST", "/sources/templates/mine", [state](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        reply.sendData(QJsonObject {{"template", QJsonObject {{"id", QStringLiteral("mine-new-%1").arg(++state->nextTemplate)},
                                                              {"label", body.value("name")}, {"kind", body.value("kind")}}}});
    });
    service.route("GET", "/sources/:src/children", [](const StandInRequest& request, StandInReply& reply) {
        const QString source = request.param("src");
        if (source == QLatin1String(kDocumentsSeedLockedDrive)) {
            reply.sendError(403, QStringLiteral("Reconnect to list files"), QJsonObject {{"code", "files_scope_missing"}});
            return;
        }
        const QString parent = request.queryItem("parent");
        QJsonArray crumbs {QJsonObject {{"id", "root"}, {"name", "My Drive"}}};
        QJsonArray entries;
        std::optional<QString> next;
        if (parent == QLatin1String("root") && request.queryItem("cursor").isEmpty()) {
            entries = {documentsSeedEntry("fld-invoices", "Invoices", true, "root"), documentsSeedEntry("fld-photos", "Photos", true, "root"),
                       documentsSeedEntry("file-plan", "Plan.docx", false, "root", "application/vnd.openxmlformats-officedocument.wordprocessingml.document")};
            next = QStringLiteral("2");
        } else if (parent == QLatin1String("root")) {
            entries = {documentsSeedEntry("file-prices", "Prices.xlsx", false, "root", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
                       documentsSeedEntry("file-archive", "Old photos.zip", false, "root", "application/zip")};
        } else {
            crumbs.append(QJsonObject {{"id", parent}, {"name", parent.mid(4)}});
            entries = {documentsSeedEntry(parent + QStringLiteral("-a"), QStringLiteral("March.pdf"), false, parent, "application/pdf")};
        }
        QJsonObject data {{"breadcrumb", crumbs}, {"entries", entries}};
        if (next)
            data.insert("nextCursor", *next);
        reply.sendData(data);
    });
    service.route("GET", "/sources/:src/items/:item/open", [](const StandInRequest& request, StandInReply& reply) {
        const QString item = request.param("item");
        QJsonObject open {{"name", item}, {"webViewLink", QStringLiteral("https://drive.example/item/") + item}};
        if (item == QLatin1String("file-archive")) {
            open.insert("reason", "Zip archives can't be shown here.");
        } else {
            open.insert("url", QStringLiteral("https://files.example/drive/") + item);
            open.insert("format", item == QLatin1String("file-prices") ? "xlsx" : "pdf");
            open.insert("sizeBytes", 2048);
        }
        reply.sendData(open);
    });
    service.route("POST", "/sources/:src/files", [state](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject body = request.json().toObject();
        const QString id = QStringLiteral("made-%1").arg(++state->nextFile);
        reply.sendData(QJsonObject {{"entry", documentsSeedEntry(id, body.value("name").toString(), false, body.value("parentId").toString(),
                                                                 "application/vnd.google-apps.spreadsheet")},
                                    {"moved", body.value("parentId").toString() != QLatin1String("fld-photos")}});
    });
    service.route("POST", "/sources/:src/uploads", [state](const StandInRequest& request, StandInReply& reply) {
        if (request.param("src") == QLatin1String(kDocumentsSeedLockedDrive)) {
            reply.sendError(403, QStringLiteral("No write access"), QJsonObject {{"code", "files_write_scope_missing"}});
            return;
        }
        const QJsonObject body = request.json().toObject();
        DocumentsSeedUpload upload;
        upload.name = body.value("name").toString();
        upload.parentId = body.value("parentId").toString();
        upload.size = qint64(body.value("size").toDouble());
        const QString id = QStringLiteral("up %1").arg(++state->nextUpload);
        state->uploads.insert(id, upload);
        reply.sendData(QJsonObject {{"uploadId", id}, {"chunkSize", upload.name.contains(QLatin1String("small-chunks")) ? 4 : 5'242'880},
                                    {"maxBytes", 104'857'600}});
    });
    service.route("PUT", "/sources/:src/uploads/:upload", [state](const StandInRequest& request, StandInReply& reply) {
        const auto found = state->uploads.find(request.param("upload"));
        if (found == state->uploads.end()) {
            reply.sendError(404, QStringLiteral("No such upload"));
            return;
        }
        DocumentsSeedUpload& upload = *found;
        if (upload.name.startsWith(QLatin1String("busy-forever")) || (upload.name.startsWith(QLatin1String("busy")) && !upload.busyAnswered)) {
            upload.busyAnswered = true;
            reply.sendError(503, QStringLiteral("Still taking the last part in"), QJsonObject {{"code", "busy"}});
            return;
        }
        static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
        const QRegularExpressionMatch match = range.match(QString::fromLatin1(request.header("content-range")));
        if (!match.hasMatch() || match.captured(1).toLongLong() != upload.received
            || match.captured(2).toLongLong() - match.captured(1).toLongLong() + 1 != request.body.size()) {
            reply.sendData(QJsonObject {{"received", upload.received}});
            return;
        }
        upload.received += request.body.size();
        upload.chunks += 1;
        if (upload.name.startsWith(QLatin1String("rewind")) && upload.chunks == 2 && !upload.rewound) {
            upload.rewound = true;
            upload.received = 0;
            reply.sendData(QJsonObject {{"received", 0}});
            return;
        }
        if (upload.received >= upload.size) {
            const QString id = QStringLiteral("drive-file-") + request.param("upload").mid(3);
            reply.sendData(QJsonObject {{"done", true}, {"item", documentsSeedEntry(id, upload.name, false, upload.parentId, "application/octet-stream")}});
            state->uploads.erase(found);
            return;
        }
        reply.sendData(QJsonObject {{"received", upload.received}});
    });
    service.route("DELETE", "/sources/:src/uploads/:upload", [state](const StandInRequest& request, StandInReply& reply) {
        state->uploads.remove(request.param("upload"));
        reply.sendData(QJsonObject {{"cleared", true}});
    });
}

} // namespace

void seedDocumentsLibrary(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto state = std::make_shared<DocumentsSeedState>();
    state->library = documentsSeedLibrary();
    documentsSeedLibraryRoutes(service, state);
    documentsSeedDriveRoutes(service, state);
}
