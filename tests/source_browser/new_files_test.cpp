// New files in a drive against the stand-in: the "New" menu from the templates that apply, the make-file
// form's request, making a file (landed, half made, still being copied, refused), marking a template, and
// the two drive pickers.
#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"

#include "view_models/documents/make_file_form_state.h"
#include "view_models/documents/source_browser_model.h"
#include "view_models/documents/source_drive_pickers.h"

#include <QJsonArray>
#include <QTest>

namespace {

DocumentSource newFilesSource(const QString& kind = QStringLiteral("google-drive"))
{
    DocumentSource source;
    source.id = QStringLiteral("gd1");
    source.kind = kind;
    source.label = QString::fromUtf8("Google Drive · ada@example.com");
    source.usable = true;
    return source;
}

SourceTemplate newFilesTemplate(const QString& id, const QString& kind, QStringList appliesTo, std::optional<QStringList> headers = std::nullopt,
                                bool mine = false, std::optional<QString> connection = std::nullopt)
{
    SourceTemplate made;
    made.id = id;
    made.label = id;
    made.kind = kind;
    made.appliesTo = std::move(appliesTo);
    made.headers = std::move(headers);
    made.mine = mine;
    made.connectionId = std::move(connection);
    return made;
}

QJsonObject newFilesEntry(const QString& id, const QString& name, bool folder = false, const QString& kind = QStringLiteral("file"))
{
    return QJsonObject { { "id", id }, { "name", name }, { "isFolder", folder }, { "kind", folder ? QStringLiteral("folder") : kind } };
}

// Folders "root" (with "sub") and "sub"; every listing answers its entries and crumbs.
void newFilesServeFolders(StandInService& service, QHash<QString, QJsonArray> folders, QHash<QString, QString> cursors = {})
{
    service.route("GET", "/sources/:id/children", [folders, cursors](const StandInRequest& request, StandInReply& reply) {
        const QString parent = request.queryItem("parent");
        const QString cursor = request.queryItem("cursor");
        const QString key = cursor.isEmpty() ? parent : parent + "@" + cursor;
        QJsonArray crumbs { QJsonObject { { "id", "root" }, { "name", "My Drive" } } };
        if (parent != QLatin1String("root"))
            crumbs.append(QJsonObject { { "id", parent }, { "name", "Sub" } });
        QJsonObject data { { "entries", folders.value(key) }, { "breadcrumb", crumbs } };
        if (cursors.contains(key))
            data.insert("nextCursor", cursors.value(key));
        reply.sendJson(QJsonObject { { "status", "success" }, { "data", data } });
    });
}

struct NewFilesToasts {
    QStringList titles;
    QStringList messages;
};

SourceBrowserHooks newFilesHooks(std::shared_ptr<NewFilesToasts> toasts, int* templateReloads = nullptr)
{
    SourceBrowserHooks hooks;
    hooks.toast = [toasts](SourceBrowserToast, QString title, std::optional<QString> message) {
        toasts->titles.append(title);
        toasts->messages.append(message.value_or(QString()));
    };
    hooks.reloadTemplates = [templateReloads]() -> QCoro::Task<> {
        if (templateReloads)
            ++*templateReloads;
        co_return;
    };
    return hooks;
}

QStringList newFilesMenu(const SourceBrowserModel& model)
{
    QStringList labels;
    for (const SourceNewMenuItem& item : model.newMenuItems())
        labels.append(item.label);
    return labels;
}

} // namespace

class NewFilesTest : public QObject {
    Q_OBJECT
private slots:
    void theNewMenuFollowsTheTemplatesThatApply()
    {
        ApiSessionFixture fx;
        newFilesServeFolders(fx.service, { { "root", QJsonArray {} } });
        auto toasts = std::make_shared<NewFilesToasts>();
        const QList<SourceTemplate> templates {
            newFilesTemplate("budget", "sheet", { "google-drive" }, QStringList { "Date", "Amount" }),
            newFilesTemplate("memo", "doc", { "google-drive" }),
            newFilesTemplate("ledger", "sheet", { "google-drive" }),
            newFilesTemplate("mine-elsewhere", "slides", { "google-drive" }, std::nullopt, true, QStringLiteral("gd9")),
            newFilesTemplate("board", "kanban", { "google-drive" }),
            newFilesTemplate("book", "workbook", { "onedrive" }),
        };
        SourceBrowserModel model({ .source = newFilesSource(), .templates = templates }, newFilesHooks(toasts), nullptr, &fx.clock);
        QTRY_VERIFY(!model.loading());
        QCOMPARE(model.makeKinds(), (QStringList { "sheet", "doc", "kanban" }));
        QCOMPARE(newFilesMenu(model), (QStringList { "Folder", "Google Sheet", "Google Doc", "board", QString::fromUtf8("Upload file…") }));
        QCOMPARE(model.newMenuItems().first().sectionHeading, std::optional<QString>("New in My Drive"));
        QVERIFY(model.newMenuItems().last().dividerAbove);

        SourceBrowserModel bare({ .source = newFilesSource("dropbox"), .templates = templates }, newFilesHooks(toasts), nullptr, &fx.clock);
        QCOMPARE(newFilesMenu(bare), (QStringList { "Folder", QString::fromUtf8("Upload file…") }));
    }

    void theFormsRequest()
    {
        const QList<SourceTemplate> sheets { newFilesTemplate("own", "sheet", { "google-drive" }, std::nullopt, true, QStringLiteral("gd1")),
                                             newFilesTemplate("budget", "sheet", { "google-drive" }, QStringList { "Date", "Amount", "Note" }) };
        MakeFileFormState form(sheets, std::nullopt);
        QCOMPARE(form.chosen().id, QStringLiteral("budget"));
        QVERIFY(!form.request());
        form.setName("   ");
        QVERIFY(!form.request());
        form.setName("  March ");
        QCOMPARE(form.request()->name, QStringLiteral("March"));
        form.commitColumn(1, "   ");
        form.addColumn();
        QCOMPARE(form.firstRow(), (QStringList { "Date", "Note", "Column 3" }));
        QCOMPARE(form.editing(), std::optional<int>(2));
        form.commitColumn(2, "  Total ");
        form.startRenaming(0);
        form.commitColumn(0, " When ");
        QCOMPARE(form.request()->firstRow, std::optional<QStringList>(QStringList { "When", "Note", "Total" }));
        QVERIFY(form.isChanged(0));
        // Choosing the user's own template keeps the name and sends no first row.
        form.choose(sheets.first());
        QVERIFY(form.request());
        QCOMPARE(form.request()->sourceTemplate.id, QStringLiteral("own"));
        QVERIFY(!form.request()->firstRow);
        // A document template never sends a first row; a preselected template wins.
        MakeFileFormState docs({ newFilesTemplate("memo", "doc", { "google-drive" }, QStringList { "x" }),
                                 newFilesTemplate("letter", "doc", { "google-drive" }) }, QStringLiteral("letter"));
        QCOMPARE(docs.chosen().id, QStringLiteral("letter"));
        docs.setName("Note");
        QVERIFY(!docs.request()->firstRow);
    }

    void makingFiles()
    {
        ApiSessionFixture fx;
        newFilesServeFolders(fx.service, { { "root", QJsonArray { newFilesEntry("sub", "Sub", true) } }, { "sub", QJsonArray {} } });
        QJsonObject answer;
        int status = 200;
        fx.service.route("POST", "/sources/:id/files", [&answer, &status](const StandInRequest&, StandInReply& reply) {
            if (status != 200) {
                reply.sendJson(QJsonObject { { "code", "files_write_scope_missing" }, { "message", "No write access" } }, status);
                return;
            }
            reply.sendJson(QJsonObject { { "status", "success" }, { "data", answer } });
        });
        auto toasts = std::make_shared<NewFilesToasts>();
        const SourceTemplate sheet = newFilesTemplate("budget", "sheet", { "google-drive" }, QStringList { "Date" });
        SourceBrowserModel model({ .source = newFilesSource(), .templates = { sheet } }, newFilesHooks(toasts), nullptr, &fx.clock);
        QTRY_VERIFY(!model.loading());

        // The top folder: an unmoved file lands in the list all the same.
        answer = QJsonObject { { "entry", newFilesEntry("m1", "March", false, "sheet") }, { "moved", false } };
        fx.run(model.makeFile({ .sourceTemplate = sheet, .name = "March", .firstRow = QStringList { "Date" } }));
        QVERIFY(model.fresh().contains("m1"));
        QVERIFY(!model.halfMade());
        const QJsonObject sent = fx.service.lastRequest("POST", "/sources/gd1/files")->json().toObject();
        QCOMPARE(sent.value("template").toString(), QStringLiteral("budget"));
        QCOMPARE(sent.value("headers").toArray().size(), 1);

        // A subfolder: the unmoved file is half made.
        fx.run(model.load("sub"));
        answer = QJsonObject { { "entry", newFilesEntry("m2", "April", false, "sheet") }, { "moved", false } };
        fx.run(model.makeFile({ .sourceTemplate = sheet, .name = "April", .firstRow = QStringList { "Date" } }));
        QVERIFY(model.halfMade());
        QCOMPARE(model.halfMade()->crumb.id, QStringLiteral("sub"));
        QVERIFY(model.halfMade()->hadFirstRow);

        // Still being copied: "Making the copy", then the folder is read again after 4 s.
        answer = QJsonObject { { "moved", true } };
        fx.service.clearRequests();
        fx.run(model.makeFile({ .sourceTemplate = sheet, .name = "May" }));
        QCOMPARE(toasts->titles.last(), QStringLiteral("Making the copy"));
        QCOMPARE(toasts->messages.last(), QStringLiteral("\"May\" shows in Sub in a moment."));
        fx.clock.advance(SourceBrowserModel::kCopyingRefreshMs);
        QVERIFY(fx.service.waitForRequest("GET", "/sources/gd1/children"));

        // Refused for missing write permission: the refusal state, no toast.
        const int shown = int(toasts->titles.size());
        status = 403;
        fx.run(model.makeFile({ .sourceTemplate = sheet, .name = "June" }));
        QVERIFY(model.writeRefused());
        QCOMPARE(toasts->titles.size(), shown);
    }

    void markingATemplate()
    {
        ApiSessionFixture fx;
        newFilesServeFolders(fx.service, { { "root", QJsonArray { newFilesEntry("f1", "Budget.xlsx", false, "sheet") } } });
        fx.service.route("POST", "/sources/templates/mine", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "success" }, { "data", QJsonObject { { "template", QJsonObject { { "id", "t-9" } } } } } });
        });
        auto toasts = std::make_shared<NewFilesToasts>();
        int reloads = 0;
        SourceBrowserModel model({ .source = newFilesSource() }, newFilesHooks(toasts, &reloads), nullptr, &fx.clock);
        QTRY_VERIFY(!model.loading());
        const std::optional<QString> id = fx.run(model.markTemplate(model.entries().first()));
        QCOMPARE(id, std::optional<QString>("t-9"));
        QCOMPARE(model.entries().first().templateId, std::optional<QString>("t-9"));
        QCOMPARE(reloads, 1);
        QCOMPARE(toasts->titles, QStringList { "Template added" });
        QCOMPARE(toasts->messages, QStringList { "\"Budget.xlsx\" shows under New, in Your templates." });
        const QJsonObject sent = fx.service.lastRequest("POST", "/sources/templates/mine")->json().toObject();
        QCOMPARE(sent.value("itemId").toString(), QStringLiteral("f1"));
    }

    void thePickers()
    {
        ApiSessionFixture fx;
        newFilesServeFolders(fx.service,
                             { { "root", QJsonArray { newFilesEntry("d1", "Docs", true), newFilesEntry("d2", "Moving", true),
                                                      newFilesEntry("s1", "Sheet", false, "sheet"), newFilesEntry("p1", "Pic", false, "image") } },
                               { "sub", QJsonArray { newFilesEntry("d3", "Deeper", true) } },
                               { "sub@c2", QJsonArray { newFilesEntry("d4", "More", true) } } },
                             { { "root", "c1" }, { "sub", "c2" } });
        SourceFilePickerModel files(newFilesSource(), {}, { "sheet" });
        QCOMPARE(files.trail().first().name, QStringLiteral("Google Drive"));
        QTRY_VERIFY(!files.loading());
        QCOMPARE(files.entries().size(), 3);
        SourceEntry chosen = files.entries().at(2);
        files.choose(chosen);
        QVERIFY(files.chosen());
        fx.run(files.load("sub"));
        QVERIFY(!files.chosen());
        QCOMPARE(files.trail().size(), 2);

        // A Google Drive: the first page holds a file, so no further page is offered.
        SourceFolderPickerModel folders(newFilesSource(), {}, { "d2" }, { "root" });
        QTRY_VERIFY(!folders.loading());
        QCOMPARE(folders.entries().size(), 1);
        QVERIFY(!folders.nextCursor());
        QCOMPARE(folders.moveChoice(), QStringLiteral("It is already here"));
        fx.run(folders.load("sub"));
        QCOMPARE(folders.nextCursor(), std::optional<QString>("c2"));
        QCOMPARE(folders.moveChoice(), QStringLiteral("Move to Sub"));
        fx.run(folders.loadMore());
        QCOMPARE(folders.entries().size(), 2);
        // Another drive pages whatever the page holds.
        SourceFolderPickerModel other(newFilesSource("onedrive"), {}, {}, {});
        QTRY_VERIFY(!other.loading());
        QCOMPARE(other.nextCursor(), std::optional<QString>("c1"));
    }
};

QUENBY_TEST(NewFilesTest)
#include "new_files_test.moc"
