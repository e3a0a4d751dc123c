#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "widget_helpers.h"

#include "models/document.h"
#include "pages/documents/documents_page.h"
#include "services/uploads/document_upload_queue.h"
#include "services/uploads/upload_cancel_token.h"
#include "state/drop_claims.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "view_models/documents/documents_page_model.h"
#include "widgets/documents/documents_deck.h"

#include <QJsonArray>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The page's drop claim, its decks and its bulk bar.
class DocumentsPageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        fx_->service.routeData("GET", "/documents/folders",
                               QJsonObject { { "folders", QJsonArray { QJsonObject { { "path", "/Brand/Logos" }, { "count", 3 } } } }, { "unfiled", 0 } });
    }
    void cleanup() { fx_.reset(); }

    // While shown the page's claim is on top with an area inside its body and the folder's label; the
    // claim goes with the page.
    void claimsDropsWhileOnTop()
    {
        auto page = std::make_unique<DocumentsPage>(false, &fx_->clock, nullptr, false);
        QCOMPARE(DropClaims::instance().current(), page->dropClaim());
        QVERIFY(!page->dropClaim()->area()); // not shown yet
        QVERIFY(testing_kit::showAt(page.get(), QSize(1000, 800)));
        fx_->run(page->model()->loadPrefs());
        testing_kit::drainEvents();
        const std::optional<QRect> area = page->dropClaim()->area();
        QVERIFY(area);
        const QRect body(page->body()->mapTo(page->window(), QPoint(0, 0)), page->body()->size());
        QVERIFY(body.contains(*area));
        QVERIFY(page->dropClaim()->accepts(area->center()));
        QVERIFY(!page->dropClaim()->accepts(body.topLeft() - QPoint(1, 1)));

        page->model()->chooseFolder(QStringLiteral("/Brand/Logos"));
        QCOMPARE(page->dropClaim()->label(), QStringLiteral("Add to Logos in Orlo"));

        const std::weak_ptr<DropClaim> claim = page->dropClaim();
        page.reset();
        QVERIFY(DropClaims::instance().current() != claim.lock() || !claim.lock());
    }

    // A drop on the library queues one library job per file, into the filtered folder.
    void dropQueuesLibraryUploads()
    {
        DocumentUploadQueue queue;
        {
            // The queue keeps jobs only once its bodies are in (an interface-only build keeps none).
            Completer<bool> probe = queue.addJobs({ AttachmentIntakeFile::fromPath(QStringLiteral("/nonexistent")) }, false, QStringLiteral("probe"),
                                                  [](std::shared_ptr<UploadJob>, std::function<void(double)>, std::shared_ptr<UploadCancelToken>)
                                                      -> QCoro::Task<UploadRunResult> { co_return UploadRunResult::done(); },
                                                  QStringLiteral("probe"));
            if (queue.all().isEmpty())
                QSKIP("the upload queue keeps no jobs in this build");
            for (const auto& job : queue.all())
                queue.remove(job);
        }
        auto page = std::make_unique<DocumentsPage>(false, &fx_->clock, &queue, false);
        QVERIFY(testing_kit::showAt(page.get(), QSize(1000, 800)));
        fx_->run(page->model()->loadPrefs());
        page->model()->chooseFolder(QStringLiteral("/Brand/Logos"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello");
        file.close();
        fx_->run(page->dropClaim()->onDrop({ path }));
        const QList<std::shared_ptr<UploadJob>> jobs = queue.all();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first()->scope, QStringLiteral("orlo"));
        QCOMPARE(jobs.first()->label, QStringLiteral("Logos"));
    }

    // The library deck shows once the counts are in; a mixed selection turns it into the bulk bar.
    void decksFollowTheModel()
    {
        DocumentsPage page(false, &fx_->clock, nullptr, false);
        QVERIFY(testing_kit::showAt(&page, QSize(1000, 800)));
        DocumentsPageModel* model = page.model();
        fx_->run(model->loadPrefs());
        testing_kit::drainEvents();
        QVERIFY(page.deck()->isHidden());
        model->setCounts(DocumentCounts { 2, 0 });
        testing_kit::drainEvents();
        QVERIFY(!page.deck()->isHidden());
        QCOMPARE(page.deck()->params().searchHint, std::optional<QString>(QStringLiteral("Find a file, or describe it")));
        QStringList tooltips;
        for (const DeckIconAction& action : page.deck()->params().actions)
            tooltips.append(action.tooltip);
        QCOMPARE(tooltips, (QStringList { "Upload file", "2 need attention", "View and sort", "Keyboard shortcuts (?)" }));

        QList<Document> loaded;
        for (int i = 0; i < 3; ++i) {
            QJsonObject json { { "id", QStringLiteral("d%1").arg(i) }, { "fileName", QStringLiteral("f%1").arg(i) }, { "createdAt", "2024-05-01T10:00:00Z" } };
            if (i > 0)
                json.insert("linked", QJsonObject { { "provider", "google" } });
            loaded.append(*Document::fromJson(json));
        }
        model->setLoaded(loaded);
        model->selectAllLoaded();
        testing_kit::drainEvents();
        auto* bar = page.deck()->findChild<DocumentsBulkBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->selectButton()->params().label, QStringLiteral("Clear"));
        QCOMPARE(bar->destructiveButton()->params().label, QStringLiteral("Remove 3"));
        bar->cancelButton()->activate();
        testing_kit::drainEvents();
        QVERIFY(!model->selecting());
        QVERIFY(!page.deck()->findChild<DocumentsBulkBar*>());
    }

    // Five teammates: three letters and "+2", 64 wide.
    void accessStack()
    {
        QList<TeamMemberAccess> roster;
        for (const char* name : { "ana", "Bo", "", "Dee", "Eli" })
            roster.append(TeamMemberAccess { .userId = QString::fromLatin1(name), .name = QString::fromLatin1(name) });
        roster[2].email = QStringLiteral(" ");
        DocumentsAccessCluster cluster(roster, QStringLiteral("You and 5 teammates can see these files"));
        QCOMPARE(cluster.circles(), (QStringList { "A", "B", "U", "+2" }));
        QCOMPARE(cluster.stackWidth(), 64);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(DocumentsPageTest)
#include "documents_page_test.moc"
