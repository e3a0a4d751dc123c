// The drive browser's behaviour against the stand-in: folder loads and their order, the selection across
// reloads, how entries are sorted and grouped, bulk actions with partial failures (also when the user moved
// on), and where finished uploads land.
#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"

#include "services/uploads/document_upload_queue.h"
#include "utils/friendly_error.h"
#include "view_models/documents/source_browser_model.h"

#include <QJsonArray>
#include <QTest>

namespace {

struct BrowserTestEntry {
    QString id;
    QString name;
    bool folder = false;
    QString kind = QStringLiteral("file");
    QString modifiedAt;
};

QJsonObject browserTestEntryJson(const BrowserTestEntry& entry)
{
    QJsonObject json { { "id", entry.id }, { "name", entry.name }, { "isFolder", entry.folder },
                       { "kind", entry.folder ? QStringLiteral("folder") : entry.kind } };
    if (!entry.modifiedAt.isEmpty())
        json.insert("modifiedAt", entry.modifiedAt);
    return json;
}

// A drive of folders: each folder id maps to its entries; crumbs follow "root" then the folder.
struct BrowserTestDrive {
    QHash<QString, QList<BrowserTestEntry>> folders;
    QHash<QString, int> delays; // folder id to answer delay (ms, on the real clock)
    QSet<QString> failing;      // folder ids whose listing fails
};

void browserTestServe(StandInService& service, std::shared_ptr<BrowserTestDrive> drive)
{
    service.route("GET", "/sources/:id/children", [drive](const StandInRequest& request, StandInReply& reply) {
        const QString parent = request.queryItem("parent");
        if (drive->failing.contains(parent)) {
            reply.sendError(500, QStringLiteral("drive unavailable"));
            return;
        }
        QJsonArray entries;
        for (const BrowserTestEntry& entry : drive->folders.value(parent))
            entries.append(browserTestEntryJson(entry));
        QJsonArray crumbs { QJsonObject { { "id", "root" }, { "name", "My Drive" } } };
        if (parent != QLatin1String("root"))
            crumbs.append(QJsonObject { { "id", parent }, { "name", parent.toUpper() } });
        const QJsonObject body { { "status", "success" }, { "data", QJsonObject { { "entries", entries }, { "breadcrumb", crumbs } } } };
        const int delay = drive->delays.value(parent);
        if (delay > 0)
            reply.sendLater(delay, [body](StandInReply& later) { later.sendJson(body); });
        else
            reply.sendJson(body);
    });
}

DocumentSource browserTestSource(const QString& id = QStringLiteral("gd1"))
{
    DocumentSource source;
    source.id = id;
    source.kind = QStringLiteral("google-drive");
    source.label = QString::fromUtf8("Google Drive · ada@example.com");
    source.usable = true;
    return source;
}

QStringList browserTestIds(const QList<SourceEntry>& entries)
{
    QStringList ids;
    for (const SourceEntry& entry : entries)
        ids.append(entry.id);
    return ids;
}

struct BrowserTestToasts {
    QStringList titles;
    QStringList messages;
};

SourceBrowserHooks browserTestHooks(std::shared_ptr<BrowserTestToasts> toasts, int* folderChanges = nullptr)
{
    SourceBrowserHooks hooks;
    hooks.toast = [toasts](SourceBrowserToast, QString title, std::optional<QString> message) {
        toasts->titles.append(title);
        toasts->messages.append(message.value_or(QString()));
    };
    hooks.onFolderChanged = [folderChanges] {
        if (folderChanges)
            ++*folderChanges;
    };
    return hooks;
}

QCoro::Task<> browserTestBulkAction(QString, SourceEntry entry)
{
    if (entry.name.startsWith(QLatin1String("bad")))
        throw std::runtime_error("refused");
    co_return;
}

} // namespace

class SourceBrowserModelTest : public QObject {
    Q_OBJECT
private slots:
    void openingAFolderAndStaleAnswers()
    {
        ApiSessionFixture fx;
        auto drive = std::make_shared<BrowserTestDrive>();
        drive->folders["root"] = { { "a", "A", true }, { "slow", "Slow", true }, { "f1", "one.txt" } };
        drive->folders["a"] = { { "a1", "inside.txt" } };
        drive->folders["slow"] = { { "s1", "late.txt" } };
        drive->delays["slow"] = 150;
        browserTestServe(fx.service, drive);
        auto toasts = std::make_shared<BrowserTestToasts>();
        int folderChanges = 0;
        SourceBrowserModel model({ .source = browserTestSource() }, browserTestHooks(toasts, &folderChanges), nullptr, &fx.clock);
        QVERIFY(model.loading());
        QTRY_VERIFY(!model.loading());
        QCOMPARE(browserTestIds(model.entries()), (QStringList { "a", "slow", "f1" }));
        QCOMPARE(model.folderName(), QStringLiteral("My Drive"));
        QCOMPARE(folderChanges, 0);

        model.changeSelection([](ListSelection& s) { s.toggle("f1"); });
        QCOMPARE(model.selectedCount(), 1);
        // The slow folder: the list empties at once and the selection goes.
        auto slow = model.load(QStringLiteral("slow"));
        QVERIFY(model.entries().isEmpty());
        QCOMPARE(model.selectedCount(), 0);
        QCOMPARE(folderChanges, 1);
        // Left for "a" before the slow answer came: that answer is dropped.
        fx.run(model.load(QStringLiteral("a")));
        QCOMPARE(browserTestIds(model.entries()), QStringList { "a1" });
        fx.run(std::move(slow));
        QCOMPARE(browserTestIds(model.entries()), QStringList { "a1" });
        QCOMPARE(model.folderId(), QStringLiteral("a"));
        QCOMPARE(model.pathWords(), QString::fromUtf8("Google Drive › A"));
        QCOMPARE(model.dropLabel(), QStringLiteral("Add to A on Google Drive"));
    }

    void refreshKeepsTheListAndPrunesTheSelection()
    {
        ApiSessionFixture fx;
        auto drive = std::make_shared<BrowserTestDrive>();
        drive->folders["root"] = { { "f1", "one" }, { "f2", "two" }, { "f3", "three" } };
        browserTestServe(fx.service, drive);
        auto toasts = std::make_shared<BrowserTestToasts>();
        SourceBrowserModel model({ .source = browserTestSource() }, browserTestHooks(toasts), nullptr, &fx.clock);
        QTRY_VERIFY(!model.loading());
        model.selectAll();
        QCOMPARE(model.selectedCount(), 3);
        QVERIFY(model.allSelected());
        QCOMPARE(model.dropLabel(), QStringLiteral("Add to My Drive on Google Drive"));

        drive->folders["root"] = { { "f1", "one" }, { "f3", "three" } };
        auto refreshing = model.refresh();
        QCOMPARE(model.entries().size(), 3);
        QCOMPARE(model.selectedCount(), 3);
        fx.run(std::move(refreshing));
        QCOMPARE(model.selection().ids(), (QStringList { "f1", "f3" }));

        // A failed reload keeps what is shown and says why.
        drive->failing.insert("root");
        fx.run(model.refresh());
        QVERIFY(model.loadError());
        QCOMPARE(model.entries().size(), 2);
        QCOMPARE(model.selectedCount(), 2);
    }

    void sortingAndGroups()
    {
        ApiSessionFixture fx;
        auto drive = std::make_shared<BrowserTestDrive>();
        drive->folders["root"] = {
            { "z", "zeta", true },
            { "old", "Banana.txt", false, "file", "2024-01-05T10:00:00Z" },
            { "new", "apple.txt", false, "file", "2024-03-05T10:00:00Z" },
            { "u2", "b-undated.docx" },
            { "u1", "a-undated.final.docx" },
            { "s", "Plan", false, "sheet", "2024-03-01T10:00:00Z" },
        };
        browserTestServe(fx.service, drive);
        auto toasts = std::make_shared<BrowserTestToasts>();
        SourceBrowserModel model({ .source = browserTestSource(), .sort = "changed" }, browserTestHooks(toasts), nullptr, &fx.clock);
        QTRY_VERIFY(!model.loading());
        QCOMPARE(browserTestIds(model.shown()), (QStringList { "z", "new", "s", "old", "u1", "u2" }));

        SourceBrowserInputs inputs = model.inputs();
        inputs.sort = "name";
        inputs.groupBy = "kind";
        model.setInputs(inputs);
        QStringList titles;
        for (const SourceEntryGroup& group : model.grouped())
            titles.append(group.title.value_or("-"));
        QCOMPARE(titles, (QStringList { "Folders", "DOCX", "TXT", "Google Sheet" }));
        QCOMPARE(model.order(), (QStringList { "z", "u1", "u2", "new", "old", "s" }));

        inputs.groupBy = "month";
        model.setInputs(inputs);
        titles.clear();
        for (const SourceEntryGroup& group : model.grouped())
            titles.append(group.title.value_or("-"));
        const QLocale locale;
        QCOMPARE(titles, (QStringList { locale.toString(QDate(2024, 3, 1), "MMMM yyyy"), locale.toString(QDate(2024, 1, 1), "MMMM yyyy"), "Undated" }));

        inputs.search = "  UNDATED ";
        model.setInputs(inputs);
        QCOMPARE(browserTestIds(model.shown()), (QStringList { "u1", "u2" }));
    }

    void kindWords_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::newRow("table") << "workbook" << "x.xlsx" << "Excel workbook";
        QTest::newRow("last extension") << "file" << "report.final.docx" << "DOCX";
        QTest::newRow("ends in a dot") << "file" << "report." << "File";
        QTest::newRow("dot first") << "file" << ".profile" << "File";
        QTest::newRow("seven letters") << "file" << "a.abcdefg" << "File";
        QTest::newRow("five letters") << "file" << "a.abcde" << "ABCDE";
    }
    void kindWords()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, words);
        SourceEntry entry;
        entry.kind = kind;
        entry.name = name;
        QCOMPARE(SourceBrowserModel::kindWords(entry), words);
    }

    void bulkActionsWithFailures()
    {
        ApiSessionFixture fx;
        auto drive = std::make_shared<BrowserTestDrive>();
        drive->folders["root"] = { { "1", "ok1" }, { "2", "bad2" }, { "3", "ok3" }, { "4", "bad4" }, { "5", "ok5" }, { "sub", "Sub", true } };
        drive->folders["sub"] = { { "s1", "inside" } };
        browserTestServe(fx.service, drive);
        auto toasts = std::make_shared<BrowserTestToasts>();
        SourceBrowserModel model({ .source = browserTestSource() }, browserTestHooks(toasts), nullptr, &fx.clock);
        QTRY_VERIFY(!model.loading());
        model.changeSelection([](ListSelection& s) { s.selectAll({ "1", "2", "3", "4", "5" }); });
        const QList<SourceEntry> chosen = model.entries().mid(0, 5);
        const auto title = [](int failed, int total) { return QStringLiteral("%1 of %2 couldn't be moved to the Bin").arg(failed).arg(total); };
        const auto message = [](int count) { return QStringLiteral("%1 moved").arg(count); };
        fx.run(model.runBulk(chosen, &browserTestBulkAction, "bin", "Moved to Bin", message, title));
        QCOMPARE(browserTestIds(model.entries()), (QStringList { "2", "4", "sub" }));
        QCOMPARE(model.failures().size(), 2);
        QVERIFY(model.failures().contains("2") && model.failures().contains("4"));
        QCOMPARE(model.bulkNote(), std::optional<QString>("2 of 5 couldn't be moved to the Bin"));
        QVERIFY(toasts->titles.isEmpty());
        QVERIFY(!model.bulkAct());

        // Deselecting a failed row drops its note.
        model.changeSelection([](ListSelection& s) { s.remove("2"); });
        QCOMPARE(model.failures().keys(), QStringList { "4" });

        // A bulk action that outlives its folder: the new folder's list is left alone; one toast reports.
        QList<SourceEntry> rest;
        for (const SourceEntry& entry : model.entries())
            if (entry.id == "4")
                rest.append(entry);
        Completer<bool> gate;
        SourceBrowserModel::BulkAction gated = [gate](QString, SourceEntry) -> QCoro::Task<> {
            co_await gate.wait();
            throw std::runtime_error("refused");
        };
        auto running = model.runBulk(rest, gated, "bin", "Moved to Bin", message, title);
        QCOMPARE(model.bulkAct(), std::optional<QString>("bin"));
        QVERIFY(!model.openFocused());
        fx.run(model.load("sub"));
        gate.complete(true);
        fx.run(std::move(running));
        QCOMPARE(browserTestIds(model.entries()), QStringList { "s1" });
        QVERIFY(model.failures().isEmpty());
        QCOMPARE(toasts->titles, QStringList { "1 of 1 couldn't be moved to the Bin" });
        QCOMPARE(toasts->messages, QStringList { friendlyErrorMessage(std::make_exception_ptr(std::runtime_error("refused"))) });
    }

    // The queue's settled jobs (announced here as the queue announces them).
    void finishedUploadsLand()
    {
        ApiSessionFixture fx;
        auto drive = std::make_shared<BrowserTestDrive>();
        drive->folders["root"] = { { "f1", "one" } };
        browserTestServe(fx.service, drive);
        DocumentUploadQueue queue;
        auto toasts = std::make_shared<BrowserTestToasts>();
        SourceBrowserModel model({ .source = browserTestSource() }, browserTestHooks(toasts), &queue, &fx.clock);
        QTRY_VERIFY(!model.loading());
        const auto settle = [&queue](QString folder, QString label, std::optional<QString> entryId, std::optional<QString> code,
                                     QString source = QStringLiteral("gd1")) {
            auto job = std::make_shared<UploadJob>();
            job->scope = DocumentUploadQueue::driveScope(source, folder);
            job->label = label;
            job->errorCode = code;
            if (code)
                job->error = QStringLiteral("No write access");
            if (entryId) {
                SourceEntry entry;
                entry.id = *entryId;
                entry.name = *entryId + QStringLiteral(".txt");
                job->entry = entry;
            }
            emit queue.settled(job);
        };
        // Into the open folder: appended, fresh, no toast.
        settle("root", "Google Drive", QStringLiteral("n1"), std::nullopt);
        QVERIFY(model.fresh().contains("n1"));
        QCOMPARE(browserTestIds(model.entries()), (QStringList { "f1", "n1" }));
        QVERIFY(toasts->titles.isEmpty());
        // Into another folder of the drive: "Added".
        settle("reports", "Reports on Google Drive", QStringLiteral("q3"), std::nullopt);
        QCOMPARE(toasts->titles, QStringList { "Added" });
        QCOMPARE(toasts->messages, QStringList { "Added \"q3.txt\" to Reports on Google Drive." });
        // A refusal on another drive changes nothing here; on this drive it sets the refusal state.
        settle("root", "Elsewhere", std::nullopt, QString::fromLatin1(SourceBrowserModel::kWriteScopeMissing), QStringLiteral("gd2"));
        QVERIFY(!model.writeRefused());
        settle("sub", "Sub on Google Drive", std::nullopt, QString::fromLatin1(SourceBrowserModel::kWriteScopeMissing));
        QVERIFY(model.writeRefused());
        QCOMPARE(model.entries().size(), 2);
    }
};

QUENBY_TEST(SourceBrowserModelTest)
#include "source_browser_model_test.moc"
