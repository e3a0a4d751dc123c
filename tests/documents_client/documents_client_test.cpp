#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_documents_library.h"

#include "services/documents/document_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

namespace {

// QCoro::waitFor needs a result it can default-construct.
template <typename T>
QCoro::Task<std::optional<ApiResult<T>>> clientTestWrap(QCoro::Task<ApiResult<T>> task)
{
    ApiResult<T> result = co_await std::move(task);
    co_return result;
}

template <typename T>
ApiResult<T> clientTestRun(ApiSessionFixture& fx, QCoro::Task<ApiResult<T>> task)
{
    return *fx.run(clientTestWrap<T>(std::move(task)));
}

QStringList clientTestQueryNames(const StandInRequest& request)
{
    QStringList names;
    for (const auto& [name, value] : request.query().queryItems())
        names.append(name);
    return names;
}

} // namespace

class DocumentsClientTest : public QObject {
    Q_OBJECT
private slots:
    void documentById()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        const DocumentService service;
        const std::optional<Document> found = fx.run(service.getDocumentById(QStringLiteral("lib-01")));
        QVERIFY(found);
        QCOMPARE(found->fileName, QStringLiteral("Spring poster.png"));
        QCOMPARE(found->folderPath, std::optional<QString>(QStringLiteral("Marketing/Posters")));

        // "success": true without "status" still reads; a list under "data" gives none.
        fx.service.route("GET", "/documents/:id", [](const StandInRequest& request, StandInReply& reply) {
            if (request.param("id") == QLatin1String("flag"))
                reply.sendJson(QJsonObject {{"success", true}, {"data", QJsonObject {{"id", "flag"}, {"createdAt", "2026-03-01T10:00:00Z"}}}});
            else if (request.param("id") == QLatin1String("list"))
                reply.sendData(QJsonArray {1});
            else
                reply.sendError(500, QStringLiteral("down"));
        });
        QCOMPARE(fx.run(service.getDocumentById(QStringLiteral("flag")))->id, QStringLiteral("flag"));
        QVERIFY(!fx.run(service.getDocumentById(QStringLiteral("list"))));
        QVERIFY(!fx.run(service.getDocumentById(QStringLiteral("broken"))));
        const ApiResult<std::optional<Document>> failed = clientTestRun(fx, DocumentRepository().getDocumentById(QStringLiteral("broken")));
        QCOMPARE(failed.error().httpStatus, 500);

        // A document id is one encoded path segment.
        fx.run(service.getDocumentById(QStringLiteral("a/b c")));
        QCOMPARE(fx.service.requests().last().rawPath, QByteArray("/documents/a%2Fb%20c"));
    }

    void libraryPageQuery()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        const DocumentService service;
        DocumentListQuery query;
        query.pagination = {2, 5};
        query.sort = QStringLiteral("newest");
        query.groupBy = QStringLiteral("none");
        query.folder = QStringLiteral("Marketing");
        query.search = QString();
        ApiResult<PaginatedResponse<Document>> page = clientTestRun(fx, service.getAvailableDocumentsPage(query));
        QVERIFY(page);
        QCOMPARE(clientTestQueryNames(*fx.service.lastRequest("GET", "/documents/available")), (QStringList {"page", "limit", "folder"}));

        query = {};
        query.pagination = {1, 50};
        query.status = DocumentStatus::failed;
        query.search = QStringLiteral("  report ");
        query.formats = QStringList {"documents", "data"};
        query.origin = QStringLiteral("UPLOAD");
        query.folder = QStringLiteral("Finance");
        query.subtree = true;
        query.sort = QStringLiteral("name");
        query.groupBy = QStringLiteral("folder");
        page = clientTestRun(fx, service.getAvailableDocumentsPage(query));
        const StandInRequest sent = *fx.service.lastRequest("GET", "/documents/available");
        QCOMPARE(clientTestQueryNames(sent),
                 (QStringList {"page", "limit", "status", "search", "formats", "origin", "folder", "subtree", "sort", "groupBy"}));
        QCOMPARE(sent.queryItem("status"), QStringLiteral("FAILED"));
        QCOMPARE(sent.queryItem("search"), QStringLiteral("report"));
        QCOMPARE(sent.queryItem("formats"), QStringLiteral("documents,data"));
        QVERIFY(page);
        QVERIFY(page.value().metadata->value("counts").isObject());
        QVERIFY(page.value().metadata->value("groups").isArray());

        // The seeded library: every group present in a grouped page carries its key.
        query = {};
        query.groupBy = QStringLiteral("type");
        page = clientTestRun(fx, service.getAvailableDocumentsPage(query));
        QCOMPARE(page.value().items.size(), kDocumentsSeedCount);
        QVERIFY(page.value().items.first().groupKey);
    }

    void libraryPageShapes()
    {
        ApiSessionFixture fx;
        auto reply = std::make_shared<QJsonObject>();
        fx.service.route("GET", "/documents/available", [reply](const StandInRequest&, StandInReply& r) { r.sendJson(*reply); });
        const DocumentRepository repository;
        DocumentListQuery query;
        query.pagination = {2, 10};
        const QJsonObject item {{"id", "x"}, {"createdAt", "2026-03-01T10:00:00Z"}};
        *reply = QJsonObject {{"status", "success"}, {"data", QJsonObject {{"items", QJsonArray {item, item, 7, item}}}}};
        ApiResult<PaginatedResponse<Document>> page = clientTestRun(fx, repository.getAvailableDocuments(query));
        QCOMPARE(page.value().items.size(), 3);
        QCOMPARE(page.value().pagination.total, 3);
        QCOMPARE(page.value().pagination.totalPages, 1);
        QVERIFY(!page.value().pagination.hasNext);
        QVERIFY(page.value().pagination.hasPrevious);
        QVERIFY(!page.value().metadata);

        *reply = QJsonObject {{"status", "error"}, {"message", "nope"}};
        page = clientTestRun(fx, repository.getAvailableDocuments(query));
        QVERIFY(page);
        QVERIFY(page.value().items.isEmpty());
        QCOMPARE(page.value().pagination.page, 2);
        QCOMPARE(page.value().pagination.total, 0);

        // One malformed document fails the whole page.
        *reply = QJsonObject {{"status", "success"}, {"data", QJsonObject {{"items", QJsonArray {item, QJsonObject {{"id", "no date"}}}}}}};
        page = clientTestRun(fx, repository.getAvailableDocuments(query));
        QCOMPARE(page.error().kind, ApiErrorKind::Undecodable);
    }

    void findFoldersAndUpdates()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        const DocumentService service;
        fx.service.route("POST", "/documents/find", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {{"items", QJsonArray {QJsonObject {{"id", ""}}, QJsonObject {{"id", "p1"}, {"linked", false}}}},
                                        {"nextCursor", ""}});
        });
        const ApiResult<FoundFiles> found = clientTestRun(fx, service.findFiles(50, std::nullopt, std::nullopt, QStringLiteral("   ")));
        QCOMPARE(found.value().items.size(), 1);
        QVERIFY(found.value().items.first().linked);
        QCOMPARE(found.value().total, 1);
        QVERIFY(!found.value().nextCursor);
        const QJsonObject body = fx.service.lastRequest("POST", "/documents/find")->json().toObject();
        QCOMPARE(body.keys(), (QStringList {"kind", "limit"}));

        const ApiResult<DocumentFolders> folders = clientTestRun(fx, service.getFolders());
        QVERIFY(folders.value().folders.size() >= 4);
        QVERIFY(folders.value().unfiled > 0);

        const ApiResult<std::optional<Document>> renamed
            = clientTestRun(fx, service.updateDocument(QStringLiteral("lib-03"), QStringLiteral("  Voice.md "), QStringLiteral("Ignored"), true));
        const QJsonObject patch = fx.service.lastRequest("PATCH", "/documents/lib-03")->json().toObject();
        QCOMPARE(patch.value("fileName").toString(), QStringLiteral("Voice.md"));
        QVERIFY(patch.value("folderPath").isNull() && patch.contains("folderPath"));
        QVERIFY(!renamed.value()->folderPath);

        QVERIFY(clientTestRun(fx, service.deleteDocument(QStringLiteral("lib-03"))));
        QVERIFY(!fx.run(service.getDocumentById(QStringLiteral("lib-03"))));
    }

    void sourcesAndDrives()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        const DocumentService service;
        const ApiResult<QList<DocumentSource>> sources = clientTestRun(fx, service.getSources());
        QCOMPARE(sources.value().size(), 3);
        QVERIFY(sources.value().at(0).isOrlo());
        QCOMPARE(sources.value().at(1).account(), std::optional<QString>(QStringLiteral("ana@shop.example")));
        QVERIFY(!sources.value().at(2).usable);

        const ApiResult<QList<SourceTemplate>> templates = clientTestRun(fx, service.getSourceTemplates());
        QCOMPARE(templates.value().size(), 3);
        QVERIFY(!templates.value().at(0).mine && templates.value().at(2).mine);
        QCOMPARE(templates.value().at(1).headers->last(), QStringLiteral("2026"));

        // Paging by cursor until none is left.
        const QString drive = QString::fromLatin1(kDocumentsSeedDrive);
        ApiResult<SourceFolderPage> first = clientTestRun(fx, service.getSourceChildren(drive, QStringLiteral("root")));
        QCOMPARE(first.value().entries.size(), 3);
        QCOMPARE(first.value().breadcrumb.first().id, QStringLiteral("root"));
        ApiResult<SourceFolderPage> second = clientTestRun(fx, service.getSourceChildren(drive, QStringLiteral("root"), first.value().nextCursor));
        QVERIFY(!second.value().nextCursor);
        QCOMPARE(fx.service.lastRequest("GET", "/sources/drive-g1/children")->queryItem("cursor"), QStringLiteral("2"));

        const ApiResult<SourceFolderPage> locked = clientTestRun(fx, service.getSourceChildren(QString::fromLatin1(kDocumentsSeedLockedDrive), QStringLiteral("root")));
        QCOMPARE(DocumentService::sourceRefusalCode(locked.error()), std::optional<QString>(QStringLiteral("files_scope_missing")));

        // Source and item ids are single encoded segments.
        const ApiResult<SourceOpen> opened = clientTestRun(fx, service.openSourceItem(QStringLiteral("d/1"), QStringLiteral("a/b")));
        QCOMPARE(fx.service.requests().last().rawPath, QByteArray("/sources/d%2F1/items/a%2Fb/open"));
        QCOMPARE(opened.value().name, QStringLiteral("a/b"));
        QCOMPARE(opened.value().format, std::optional<QString>(QStringLiteral("pdf")));

        // The operator's own template never sends headers; a built-in one does.
        SourceTemplate own = templates.value().at(2);
        ApiResult<MadeSourceFile> made
            = clientTestRun(fx, service.makeSourceFile(drive, QStringList {"A"}, QStringLiteral("  Orders "), QStringLiteral("root"), own));
        QJsonObject body = fx.service.lastRequest("POST", "/sources/drive-g1/files")->json().toObject();
        QCOMPARE(body.value("fromTemplate").toString(), QStringLiteral("mine-1"));
        QVERIFY(!body.contains("headers") && !body.contains("template"));
        QCOMPARE(body.value("name").toString(), QStringLiteral("Orders"));
        QCOMPARE(made.value().entry->name, QStringLiteral("Orders"));
        made = clientTestRun(fx, service.makeSourceFile(drive, QStringList {"A"}, QStringLiteral("Stock"), QStringLiteral("fld-photos"),
                                                         templates.value().at(0)));
        body = fx.service.lastRequest("POST", "/sources/drive-g1/files")->json().toObject();
        QCOMPARE(body.value("template").toString(), QStringLiteral("tpl-contacts"));
        QCOMPARE(body.value("headers").toArray(), QJsonArray {"A"});
        QVERIFY(!made.value().moved);

        // A malformed drive answer reads as empty.
        fx.service.route("GET", "/sources/:src/items/:item/open", [](const StandInRequest&, StandInReply& reply) { reply.sendJson(QJsonArray {}); });
        const ApiResult<SourceOpen> empty = clientTestRun(fx, service.openSourceItem(drive, QStringLiteral("x")));
        QVERIFY(empty && empty.value().name.isEmpty() && !empty.value().url);

        const ApiResult<std::optional<QString>> marked = clientTestRun(fx, service.markSourceTemplate(drive, first.value().entries.at(2)));
        QVERIFY(marked.value());
        QCOMPARE(fx.service.lastRequest("POST", "/sources/templates/mine")->json().toObject().value("itemId").toString(), QStringLiteral("file-plan"));
    }
};

QUENBY_TEST(DocumentsClientTest)
#include "documents_client_test.moc"
