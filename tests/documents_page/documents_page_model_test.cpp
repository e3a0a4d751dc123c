#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "toolkit/preferences.h"
#include "view_models/documents/documents_page_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QJsonObject docpageSource(const QString& id, const QString& kind, const QString& label, bool usable)
{
    return { { "id", id }, { "kind", kind }, { "label", label }, { "usable", usable } };
}

QJsonObject docpageDocument(const QString& id, const QString& name, bool linked, const QJsonValue& folder = QJsonValue())
{
    QJsonObject json { { "id", id }, { "fileName", name }, { "createdAt", "2024-05-01T10:00:00Z" } };
    if (linked)
        json.insert("linked", QJsonObject { { "provider", "google" } });
    if (folder.isString())
        json.insert("folderPath", folder);
    return json;
}

Document docpageRead(const QJsonObject& json)
{
    return *Document::fromJson(json);
}

} // namespace

// The page's state against the stand-in service, on a fake clock.
class DocumentsPageModelTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        fx_->service.routeData("GET", "/documents/sources",
                               QJsonObject { { "sources", QJsonArray { docpageSource("orlo", "orlo", "Orlo", true),
                                                                       docpageSource("drive-1", "google-drive", "Team Drive · ana@example.com", true),
                                                                       docpageSource("drive-2", "onedrive", "Old Drive · bo@example.com", false) } } });
        fx_->service.routeData("GET", "/sources/templates", QJsonObject { { "templates", QJsonArray {} }, { "mine", QJsonArray {} } });
        fx_->service.routeData("GET", "/documents/folders",
                               QJsonObject { { "folders", QJsonArray { QJsonObject { { "path", "/Brand/Logos" }, { "count", 3 } },
                                                                       QJsonObject { { "path", "/Brand" }, { "count", 2 } },
                                                                       QJsonObject { { "path", "/a/b/c" }, { "count", 4 } } } },
                                             { "unfiled", 2 } });
    }
    void cleanup() { fx_.reset(); }

    // A saved usable drive is shown once both loads are in, whichever ends first; an unusable one or an
    // unknown id leaves the library; "orlo" never waits.
    void restoresSavedSourceInEitherOrder_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("prefsFirst");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("waitsFirst");
        QTest::newRow("drive, prefs first") << "drive-1" << true << "drive-1" << true;
        QTest::newRow("drive, sources first") << "drive-1" << false << "drive-1" << false;
        QTest::newRow("unusable drive") << "drive-2" << true << "orlo" << true;
        QTest::newRow("unknown id") << "gone" << true << "orlo" << true;
        QTest::newRow("library") << "orlo" << true << "orlo" << false;
    }
    void restoresSavedSourceInEitherOrder()
    {
        QFETCH(QString, saved);
        QFETCH(bool, prefsFirst);
        QFETCH(QString, shown);
        QFETCH(bool, waitsFirst);
        Preferences::instance().setString(DocumentsPageModel::kSourceKey, saved);
        DocumentsPageModel model(false, &fx_->clock);
        if (prefsFirst) {
            fx_->run(model.loadPrefs());
            QCOMPARE(model.awaitingSource(), waitsFirst);
            QCOMPARE(model.source().id, QStringLiteral("orlo"));
            fx_->run(model.loadSources());
        } else {
            fx_->run(model.loadSources());
            QCOMPARE(model.source().id, QStringLiteral("orlo"));
            QVERIFY(!model.sourceRestored());
            fx_->run(model.loadPrefs());
        }
        QVERIFY(model.sourceRestored());
        QVERIFY(!model.awaitingSource());
        QCOMPARE(model.source().id, shown);
        QVERIFY(model.hasDriveSources());
    }

    // A failed or empty source list leaves the library alone, without a template request.
    void sourcesFallBackToTheLibrary()
    {
        fx_->service.route("GET", "/documents/sources", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
        Preferences::instance().setString(DocumentsPageModel::kSourceKey, QStringLiteral("drive-1"));
        DocumentsPageModel model(false, &fx_->clock);
        fx_->run(model.loadPrefs());
        fx_->run(model.loadSources());
        QCOMPARE(model.sources()->size(), 1);
        QVERIFY(model.sources()->first().isOrlo());
        QCOMPARE(model.source().id, QStringLiteral("orlo"));
        QVERIFY(!model.awaitingSource());
        testing_kit::drainEvents();
        QVERIFY(fx_->service.requestsTo("GET", "/sources/templates").isEmpty());
    }

    // Stored values outside a field's accepted set leave the defaults.
    void readsOnlyAcceptedPreferences()
    {
        Preferences& prefs = Preferences::instance();
        prefs.setString(DocumentsPageModel::kViewKey, QStringLiteral("table"));
        prefs.setString(DocumentsPageModel::kTileKey, QStringLiteral("xl"));
        prefs.setString(DocumentsPageModel::kGroupByKey, QStringLiteral("kind"));
        prefs.setString(DocumentsPageModel::kSortKey, QStringLiteral("size"));
        prefs.setString(DocumentsPageModel::kSourceGroupByKey, QStringLiteral("folder"));
        DocumentsPageModel model(false, &fx_->clock);
        fx_->run(model.loadPrefs());
        QCOMPARE(model.view(), QStringLiteral("list"));
        QCOMPARE(model.tile(), QStringLiteral("m"));
        QCOMPARE(model.groupBy(), QStringLiteral("kind"));
        QCOMPARE(model.sort(), QStringLiteral("size"));
        QCOMPARE(model.sourceGroupBy(), QStringLiteral("none"));

        DocumentsPageModel recent(true, &fx_->clock);
        fx_->run(recent.loadPrefs());
        QCOMPARE(recent.listKey(), QStringLiteral("||false|null|null|newest|none|list|true|0"));
    }

    // The search applies one trimmed query 350 ms after the last edit; blanks alone change nothing.
    void searchWaitsForAPause()
    {
        DocumentsPageModel model(false, &fx_->clock);
        const int before = model.queryGeneration();
        model.searchController().setValue(QStringLiteral("inv"));
        fx_->clock.advance(200);
        model.searchController().setValue(QStringLiteral("  invoice "));
        fx_->clock.advance(349);
        QCOMPARE(model.query(), QString());
        fx_->clock.advance(1);
        QCOMPARE(model.query(), QStringLiteral("invoice"));
        QCOMPARE(model.queryGeneration(), before + 1);
        QVERIFY(model.listKey().startsWith(QStringLiteral("invoice|")));

        model.searchController().setValue(QStringLiteral("invoice  "));
        fx_->clock.advance(DocumentsPageModel::kSearchPauseMs);
        QCOMPARE(model.queryGeneration(), before + 1);

        model.clearFilters();
        QCOMPARE(model.query(), QString());
        QCOMPARE(model.searchController().value(), QString());
        fx_->clock.advance(DocumentsPageModel::kSearchPauseMs);
        QCOMPARE(model.query(), QString());
    }

    // Parents get entries of their own with the totals of their subtree; a filter survives a reload
    // while a folder at or below it exists, "/" always.
    void foldersAndTheFolderFilter()
    {
        DocumentsPageModel model(false, &fx_->clock);
        fx_->run(model.loadFolders());
        const QList<DocumentsFolderEntry> entries = DocumentsPageModel::folderEntries(model.folders());
        const QList<DocumentsFolderEntry> expected {
            { "/a", 4 }, { "/a/b", 4 }, { "/a/b/c", 4 }, { "/Brand", 5 }, { "/Brand/Logos", 3 },
        };
        QCOMPARE(entries, expected);

        const auto survives = [&](const QString& filter) {
            model.chooseFolder(filter);
            fx_->run(model.loadFolders());
            return model.folder().has_value();
        };
        QVERIFY(survives(QStringLiteral("/a/b")));
        QVERIFY(survives(QStringLiteral("/")));
        QVERIFY(!survives(QStringLiteral("/Bra")));
        QCOMPARE(DocumentsPageModel::typedFolderPath(QStringLiteral(" Brand //  Logos / ")), std::optional<QString>(QStringLiteral("/Brand/Logos")));
        QCOMPARE(DocumentsPageModel::typedFolderPath(QStringLiteral(" / // ")), std::nullopt);
    }

    // The roster reads every page of members, drops duplicates, empty ids and members without files_view.
    void rosterReadsEveryMemberPage()
    {
        fx_->service.route("GET", "/teams/members", [](const StandInRequest& request, StandInReply& reply) {
            const int page = request.queryItem("page").toInt();
            QJsonArray members;
            const int first = page == 1 ? 0 : 100;
            const int last = page == 1 ? 100 : 130;
            for (int i = first; i < last; ++i)
                members.append(QJsonObject { { "id", QString::number(i) }, { "userId", QStringLiteral("u%1").arg(i % 120) } });
            members.append(QJsonObject { { "id", "blank" }, { "userId", "" } });
            reply.sendData(QJsonObject { { "items", members },
                                         { "pagination", QJsonObject { { "page", page }, { "limit", 100 }, { "hasNext", page == 1 } } } });
        });
        fx_->service.route("POST", "/teams/members/batch", [](const StandInRequest& request, StandInReply& reply) {
            QJsonArray answers;
            for (const QJsonValue& id : request.json().toObject().value("ids").toArray())
                answers.append(QJsonObject { { "userId", id }, { "name", id }, { "permissions", QJsonObject { { "files_view", id.toString() != "u7" } } } });
            reply.sendData(answers);
        });
        DocumentsPageModel model(false, &fx_->clock);
        fx_->run(model.loadAccess());
        QCOMPARE(model.access(), DocumentsPageModel::AccessState::loaded);
        QCOMPARE(fx_->service.requestsTo("GET", "/teams/members").size(), 2);
        QCOMPARE(model.roster().size(), 119); // u0..u119 less u7
        QCOMPARE(model.accessTooltip(), QStringLiteral("You and 119 teammates can see these files"));
    }

    void rosterFailureIsAState()
    {
        fx_->service.route("GET", "/teams/members", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
        DocumentsPageModel model(false, &fx_->clock);
        fx_->run(model.loadAccess());
        QCOMPARE(model.access(), DocumentsPageModel::AccessState::failed);
    }

    // Two linked files and one uploaded: "Remove 3", the mixed confirmation, and a toast that names the
    // deleted file before the two no longer read; then the selection ends and the list reloads.
    void deletesAMixedSelection()
    {
        fx_->service.route("DELETE", "/documents/:id", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject {}); });
        DocumentsPageModel model(false, &fx_->clock);
        model.setLoaded({ docpageRead(docpageDocument("d1", "a.pdf", true)), docpageRead(docpageDocument("d2", "b.pdf", false)),
                          docpageRead(docpageDocument("d3", "c.pdf", true)), docpageRead(docpageDocument("d4", "d.pdf", false)) });
        model.setSelecting(true);
        for (const char* id : { "d1", "d2", "d3" })
            model.selection().add(QString::fromLatin1(id));
        QCOMPARE(model.destructiveLabel(), QStringLiteral("Remove 3"));
        const DocumentsDeleteWords words = DocumentsPageModel::deleteWords(model.selectedDocuments());
        QCOMPARE(words.title, QStringLiteral("Remove 3 files?"));
        QCOMPARE(words.body, QStringLiteral("The 2 in your drives stay there; the other 1 and all their versions go for good. This cannot be undone."));
        QCOMPARE(words.confirmLabel, QStringLiteral("Remove"));
        QCOMPARE(words.cancelLabel, QStringLiteral("Keep them"));

        QSignalSpy notices(&model, &DocumentsPageModel::notice);
        const int tick = model.reloadTick();
        fx_->run(model.runDelete(model.selectedDocuments()));
        QCOMPARE(fx_->service.requestsTo("DELETE", "/documents/d1").size(), 1);
        QCOMPARE(fx_->service.requestsTo("DELETE", "/documents/d4").size(), 0);
        QCOMPARE(notices.size(), 1);
        const DocumentsNotice notice = notices.first().first().value<DocumentsNotice>();
        QCOMPARE(notice.title, QStringLiteral("Deleted"));
        QCOMPARE(notice.message, QStringLiteral("Deleted 1 file, stopped reading 2."));
        QVERIFY(!model.selecting());
        QVERIFY(model.selection().isEmpty());
        QCOMPARE(model.reloadTick(), tick + 1);
        QVERIFY(!model.busy());
    }

    // One linked OneDrive file: its own words; a failure is counted and the list still reloads.
    void deleteWordsAndFailures()
    {
        Document one = docpageRead(docpageDocument("d1", "plan.docx", true));
        one.linked->provider = QStringLiteral("onedrive");
        const DocumentsDeleteWords words = DocumentsPageModel::deleteWords({ one });
        QCOMPARE(words.title, QStringLiteral("Stop reading \"plan.docx\"?"));
        QCOMPARE(words.body, QStringLiteral("It stays in your OneDrive. I only stop reading it here."));
        QCOMPARE(words.cancelLabel, QStringLiteral("Keep it"));

        fx_->service.route("DELETE", "/documents/:id", [](const StandInRequest& request, StandInReply& reply) {
            if (request.params.value("id") == QLatin1String("d2"))
                reply.sendError(500, "nope");
            else
                reply.sendData(QJsonObject {});
        });
        DocumentsPageModel model(false, &fx_->clock);
        const QList<Document> two { one, docpageRead(docpageDocument("d2", "b.pdf", false)) };
        QSignalSpy notices(&model, &DocumentsPageModel::notice);
        fx_->run(model.runDelete(two));
        const DocumentsNotice notice = notices.first().first().value<DocumentsNotice>();
        QCOMPARE(notice.kind, DocumentsNotice::Kind::error);
        QCOMPARE(notice.title, QStringLiteral("I couldn't remove 1 of them"));
        QCOMPARE(model.reloadTick(), 1);
    }

    // Files already there are skipped; Unfiled sends a null folder and skips files in no folder.
    void movesSkipWhatIsThere()
    {
        fx_->service.route("PATCH", "/documents/:id", [](const StandInRequest& request, StandInReply& reply) {
            reply.sendData(docpageDocument(request.params.value("id"), "x", false));
        });
        DocumentsPageModel model(false, &fx_->clock);
        QSignalSpy notices(&model, &DocumentsPageModel::notice);
        const QList<Document> inBrand { docpageRead(docpageDocument("d1", "a", false, "/Brand")), docpageRead(docpageDocument("d2", "b", false, "/Brand")) };
        fx_->run(model.runMove(inBrand, QStringLiteral("/Brand")));
        QVERIFY(fx_->service.requestsTo("PATCH", "/documents/d1").isEmpty());
        QCOMPARE(notices.last().first().value<DocumentsNotice>().title, QStringLiteral("Already there"));
        QCOMPARE(notices.last().first().value<DocumentsNotice>().message, QStringLiteral("Those were already in Brand."));

        const QList<Document> mixed { docpageRead(docpageDocument("d3", "c", false, "/Brand/Logos")), docpageRead(docpageDocument("d4", "d", false)) };
        fx_->run(model.runMove(mixed, QStringLiteral("/")));
        const QList<StandInRequest> sent = fx_->service.requestsTo("PATCH", "/documents/d3");
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().json().toObject().value("folderPath").isNull());
        QVERIFY(sent.first().json().toObject().contains("folderPath"));
        QVERIFY(fx_->service.requestsTo("PATCH", "/documents/d4").isEmpty());
        QCOMPARE(notices.last().first().value<DocumentsNotice>().message, QStringLiteral("Moved 1 file to Unfiled."));
    }

    // The filter menus' effects on the state, the list key and the saved preferences.
    void filtersAndChoices()
    {
        DocumentsPageModel model(false, &fx_->clock);
        model.chooseFormat(QStringLiteral("origin:UPLOAD"));
        QCOMPARE(model.formatMenuLabel(), QStringLiteral("Uploads"));
        model.chooseFormat(QStringLiteral("data"));
        QVERIFY(!model.origin());
        QCOMPARE(model.formatMenuLabel(), QStringLiteral("Spreadsheets"));
        QVERIFY(!model.offersLinkedOrigin());
        model.chooseFormat(QStringLiteral("origin:LINKED"));
        QVERIFY(model.offersLinkedOrigin());
        QVERIFY(model.formats().isEmpty());

        // A tile size in list view switches to the grid and saves both; the same tile again saves only the view.
        model.chooseViewMenu(QStringLiteral("tile:l"));
        QCOMPARE(model.view(), QStringLiteral("grid"));
        QCOMPARE(Preferences::instance().string(DocumentsPageModel::kTileKey), std::optional<QString>(QStringLiteral("l")));
        model.setView(QStringLiteral("list"));
        Preferences::instance().remove(DocumentsPageModel::kTileKey);
        model.chooseViewMenu(QStringLiteral("tile:l"));
        QCOMPARE(model.view(), QStringLiteral("grid"));
        QVERIFY(!Preferences::instance().contains(DocumentsPageModel::kTileKey));

        const int generation = model.queryGeneration();
        model.chooseViewMenu(QStringLiteral("sort:newest"));
        QCOMPARE(model.queryGeneration(), generation);
        QVERIFY(!Preferences::instance().contains(DocumentsPageModel::kSortKey));

        model.clearFilters();
        model.chooseFolder(QStringLiteral("/Brand"));
        QCOMPARE(model.emptyWords().title, QStringLiteral("This folder is empty"));
        QCOMPARE(model.dropLabel(), QStringLiteral("Add to Brand in Orlo"));
        model.chooseFolder(QStringLiteral("/"));
        QCOMPARE(model.dropLabel(), QStringLiteral("Add to your files in Orlo"));
        QCOMPARE(model.uploadTooltip(), QStringLiteral("Upload file"));
    }

    // Switching sources clears the drive search and kind, saves the id, and does nothing for the shown one.
    void pickingASource()
    {
        DocumentsPageModel model(false, &fx_->clock);
        fx_->run(model.loadSources());
        const DocumentSource drive = model.sources()->at(1);
        model.setSourceKind(QStringLiteral("folder"));
        model.sourceSearchController().setValue(QStringLiteral("q"));
        model.pickSource(drive);
        QCOMPARE(model.source().id, QStringLiteral("drive-1"));
        QVERIFY(!model.sourceKind());
        QCOMPARE(model.sourceSearchController().value(), QString());
        QCOMPARE(Preferences::instance().string(DocumentsPageModel::kSourceKey), std::optional<QString>(QStringLiteral("drive-1")));
        QCOMPARE(model.dropLabel(), QStringLiteral("Add to Team Drive"));
        QCOMPARE(DocumentsPageModel::sourceSubtitle(model.sources()->at(2)), std::optional<QString>(QStringLiteral("bo@example.com")));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(DocumentsPageModelTest)
#include "documents_page_model_test.moc"
