#include "test_registry.h"

#include "api_session_fixture.h"
#include "async_result.h"
#include "event_helpers.h"
#include "seed_dashboard_config.h"
#include "stand_in_service.h"
#include "widget_helpers.h"

#include "config/service_locator.h"
#include "services/dashboard/providers/generic_list_widget_provider.h"
#include "services/dashboard/widget_orchestrator.h"
#include "theme/toast.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "widgets/dashboard/widget_catalog_drawer.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "widgets/dashboard/section_label.h"
#include "widgets/dashboard/widget_catalog_drawer_parts.h"

#include <QLineEdit>

#include <QJsonArray>
#include <QTest>

namespace {

QJsonObject catalogCard(const char* shapeId, int order, bool hidden = false)
{
    return QJsonObject {{"shapeId", shapeId}, {"size", "medium"}, {"order", order}, {"hidden", hidden}};
}

QJsonObject catalogEntry(const char* shapeId, const char* moduleId, const char* title, const char* area,
                         const char* group = "general")
{
    QJsonObject entry {{"shapeId", shapeId}, {"title", title}, {"group", group}};
    if (moduleId)
        entry.insert("moduleId", moduleId);
    if (area)
        entry.insert("areaKey", area);
    return entry;
}

QStringList catalogIds(const QList<CatalogEntry>& entries)
{
    QStringList ids;
    for (const CatalogEntry& entry : entries)
        ids.append(entry.shapeId);
    return ids;
}

QStringList visibleIds(const DashboardConfigViewModel& config)
{
    QStringList ids;
    for (const WidgetCustomization& card : config.visibleCustomizations())
        ids.append(card.shapeId);
    return ids;
}

} // namespace

class WidgetCatalogDrawerTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&fx_->clock);
        state_ = std::make_shared<seed_dashboard_config::State>();
        state_->config = QJsonObject {
            {"seedLayoutId", "s"}, {"canEdit", true},
            {"customizations", QJsonArray {
                catalogCard("tasks_card", 0), catalogCard("leads_card", 1), catalogCard("ghost", 2),
                catalogCard("contacts_card", 3), catalogCard("pipeline_card", 4), catalogCard("deals_card", 5, true),
            }},
            {"sectionOrder", QJsonArray {"sales", "system"}},
            {"sectionLabels", QJsonObject {{"sales", "Revenue"}}},
        };
        state_->seed = state_->config;
        QJsonObject deals = catalogEntry("deals_card", "deals", "Deals", "sales", "watching");
        deals.insert("hasDataNow", false);
        deals.insert("matches", QJsonArray {"3 open deals", "1 stalled"});
        QJsonObject tasks = catalogEntry("tasks_card", "tasks", "Tasks", "ops", "operating");
        tasks.insert("areaLabel", "Floor work");
        state_->catalog = QJsonArray {
            tasks,
            catalogEntry("leads_card", "leads", "Leads", "sales", "operating"),
            catalogEntry("contacts_card", "contacts", "Contacts", nullptr),
            catalogEntry("pipeline_card", "sales_mix", "Pipeline", "sales"),
            deals,
            catalogEntry("alpha_card", "whats_ongoing", "Alpha", "sales", "watching"),
            catalogEntry("zulu_card", "cloud_spend", "Zulu", "sales", "operating"),
            catalogEntry("no_module", nullptr, "No module", "sales"),
            catalogEntry("unknown_module", "nobody_builds_this", "Unknown", "sales"),
        };
        seed_dashboard_config::serve(fx_->service, state_);
        orchestrator_ = std::make_unique<WidgetOrchestrator>();
        for (const char* module : {"tasks", "leads", "contacts", "sales_mix", "deals", "whats_ongoing", "cloud_spend"})
            orchestrator_->registerProvider(std::make_shared<GenericListWidgetProvider>(module, module, 1, 0, "items"));
        ServiceLocator::instance().setWidgetOrchestrator(orchestrator_.get());
        config_ = std::make_unique<DashboardConfigViewModel>();
        changes_ = 0;
    }
    void cleanup()
    {
        drawer_.reset();
        opener_.reset();
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        orchestrator_.reset();
        config_.reset();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
        fx_.reset();
    }

    // Entries without a module or a provider are left out; bands follow the saved section order with
    // the rest after it; the off rows sort by group, then title; labels come from overrides or the
    // entries' own area label.
    void bandsFollowTheArrangement()
    {
        openDrawer();
        QCOMPARE(drawer_->stateName(), QStringLiteral("bands"));
        QCOMPARE(catalogIds(*drawer_->entries()).size(), 7);
        const QList<CatalogBand> bands = drawer_->bands();
        QStringList keys;
        for (const CatalogBand& band : bands)
            keys.append(band.key);
        QCOMPARE(keys, QStringList({"sales", "system", "ops"}));
        QCOMPARE(catalogIds(bands[0].on), QStringList({"leads_card", "pipeline_card"}));
        QCOMPARE(catalogIds(bands[0].off), QStringList({"zulu_card", "alpha_card", "deals_card"}));
        QCOMPARE(bands[0].label, QStringLiteral("Revenue"));
        QCOMPARE(bands[0].standardLabel, QStringLiteral("Sales"));
        QCOMPARE(bands[1].label, QStringLiteral("Others"));
        QCOMPARE(bands[2].label, QStringLiteral("Floor work"));
        QVERIFY(drawer_->findChild<QWidget*>("band-system"));
        QVERIFY(drawer_->findChild<QWidget*>("on-leads_card"));
        QVERIFY(!drawer_->findChild<QWidget*>("on-ghost"));
        QVERIFY(drawer_->findChild<QWidget*>("off-deals_card"));
    }

    // Switching on lands last in its band's on rows; switching off moves the row to the off rows; the
    // change callback runs after each accepted save. A visible card missing from the catalogue is left alone.
    void switchingOnAndOff()
    {
        openDrawer();
        fx_->run(drawer_->toggle("alpha_card", true));
        QCOMPARE(changes_, 1);
        QCOMPARE(catalogIds(drawer_->bands()[0].on), QStringList({"leads_card", "pipeline_card", "alpha_card"}));
        fx_->run(drawer_->toggle("leads_card", false));
        QCOMPARE(changes_, 2);
        QCOMPARE(catalogIds(drawer_->bands()[0].on), QStringList({"pipeline_card", "alpha_card"}));
        QVERIFY(visibleIds(*config_).contains("ghost"));
        QTRY_VERIFY(drawer_->findChild<QWidget*>("off-leads_card"));
    }

    void pinToggles()
    {
        openDrawer();
        fx_->run(drawer_->togglePin("leads_card"));
        QVERIFY(config_->isSticky("leads_card"));
        fx_->run(drawer_->togglePin("leads_card"));
        QVERIFY(!config_->isSticky("leads_card"));
        QCOMPARE(changes_, 2);
    }

    // A drag within a band moves only that band's cards, in the places they held.
    void reorderWithinABand()
    {
        openDrawer();
        fx_->run(drawer_->reorderWithinBand("sales", 0, 2));
        QCOMPARE(visibleIds(*config_), QStringList({"tasks_card", "pipeline_card", "ghost", "contacts_card", "leads_card"}));
        QCOMPARE(changes_, 1);
        const int patches = patchCount();
        fx_->run(drawer_->reorderWithinBand("sales", 1, 1)); // dropped in place
        QCOMPARE(patchCount(), patches);
    }

    void movedSectionOrders_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("bands");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected"); // empty: nothing moves
        QTest::newRow("down") << QStringList {"a", "b", "c"} << QStringList {"a", "b", "c"} << 0 << 2 << QStringList {"b", "a", "c"};
        QTest::newRow("up") << QStringList {"a", "b", "c"} << QStringList {"a", "b", "c"} << 2 << 0 << QStringList {"c", "a", "b"};
        QTest::newRow("in place") << QStringList {"a", "b"} << QStringList {"a", "b"} << 1 << 2 << QStringList {};
        QTest::newRow("keys without bands keep their slots") << QStringList {"a", "x", "b"} << QStringList {"a", "b"} << 1 << 0
                                                             << QStringList {"b", "x", "a"};
        QTest::newRow("missing bands appended first") << QStringList {"b"} << QStringList {"b", "system", "ops"} << 2 << 0
                                                      << QStringList {"ops", "b", "system"};
    }
    void movedSectionOrders()
    {
        QFETCH(QStringList, saved);
        QFETCH(QStringList, bands);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        QCOMPARE(movedSectionOrder(saved, bands, from, to).value_or(QStringList {}), expected);
    }

    // Moving a band saves the full order; the shown bands lacking from the saved order are in it.
    void reorderSectionsSavesTheOrder()
    {
        openDrawer();
        fx_->run(drawer_->reorderSections(2, 0));
        QCOMPARE(config_->sectionOrder(), QStringList({"ops", "sales", "system"}));
        QCOMPARE(lastPatch().value("sectionOrder").toArray().size(), 3);
        QCOMPARE(changes_, 1);
        QTRY_COMPARE(drawer_->bands().first().key, QStringLiteral("ops"));
    }

    void renameStoresTheLabel()
    {
        openDrawer();
        fx_->run(drawer_->renameSection("system", QStringLiteral("Misc")));
        QCOMPARE(config_->sectionLabelOverride("system"), std::optional<QString>("Misc"));
        fx_->run(drawer_->renameSection("sales", std::nullopt));
        QVERIFY(!config_->sectionLabelOverride("sales"));
        QCOMPARE(changes_, 2);
        QCOMPARE(drawer_->bands()[0].label, QStringLiteral("Sales"));
    }

    // A refused save is told on the opener's page with the operation's wording and calls nothing.
    void refusedSavesAreTold()
    {
        openDrawer();
        fx_->service.route("PATCH", "/dashboard/config", [](const StandInRequest&, StandInReply& reply) {
            reply.send(500, QByteArray("{}"), "application/json");
        });
        fx_->run(drawer_->reorderSections(0, 2));
        QCOMPARE(changes_, 0);
        QTRY_VERIFY(!ToastQueue::instance().items().isEmpty());
        QCOMPARE(ToastQueue::instance().items().last()->title, QStringLiteral("I couldn't move that section. Please try again."));
        QCOMPARE(config_->sectionOrder(), QStringList({"sales", "system"}));
    }

    // Once the drawer is closed, an answer that arrives calls nothing and shows nothing.
    void closingDropsOutcomes()
    {
        openDrawer();
        fx_->service.route("PATCH", "/dashboard/config", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.send(500, QByteArray("{}"), "application/json"); });
        });
        const auto failing = startAsync(drawer_->toggle("alpha_card", true));
        QVERIFY(fx_->service.waitForRequest("PATCH", "/dashboard/config"));
        drawer_->markClosed();
        QTRY_VERIFY(failing->done);
        QCOMPARE(changes_, 0);
        QVERIFY(ToastQueue::instance().items().isEmpty());
    }

    // No orchestrator, or a refused catalogue: the failure line; an empty usable catalogue: the empty line.
    void loadFailuresAndEmpty()
    {
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        openDrawer();
        QCOMPARE(drawer_->stateName(), QStringLiteral("error"));
        ServiceLocator::instance().setWidgetOrchestrator(orchestrator_.get());
        state_->catalog = QJsonArray {catalogEntry("no_module", nullptr, "No module", "sales")};
        openDrawer();
        QCOMPARE(drawer_->stateName(), QStringLiteral("empty"));
        fx_->service.route("GET", "/dashboard/widget-catalog", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, "down");
        });
        openDrawer();
        QCOMPARE(drawer_->stateName(), QStringLiteral("error"));
    }

    // The controls drive the same paths: Down on a row's handle moves it, a tap on an off row switches
    // it on, a label typed in place renames the band.
    void controlsDriveTheOperations()
    {
        openDrawer();
        drawer_->show();
        QTRY_VERIFY(drawer_->findChild<QWidget*>("on-leads_card"));
        auto* grip = drawer_->findChild<QWidget*>("on-leads_card")->findChild<CatalogDragHandle*>();
        QVERIFY(grip);
        QTest::keyClick(grip, Qt::Key_Down);
        QTRY_COMPARE(changes_, 1);
        QCOMPARE(visibleIds(*config_), QStringList({"tasks_card", "pipeline_card", "ghost", "contacts_card", "leads_card"}));

        QTRY_VERIFY(drawer_->findChild<PressableWidget*>("off-alpha_card"));
        drawer_->findChild<PressableWidget*>("off-alpha_card")->click();
        QTRY_COMPARE(changes_, 2);
        QVERIFY(visibleIds(*config_).contains("alpha_card"));

        QTRY_VERIFY(drawer_->findChild<QWidget*>("band-system"));
        auto* label = drawer_->findChild<QWidget*>("band-system")->findChild<EditableSectionLabel*>();
        QVERIFY(label);
        label->startEditing();
        label->field()->setText(QStringLiteral("Misc"));
        QTest::keyClick(label->field(), Qt::Key_Return);
        QTRY_COMPARE(changes_, 3);
        QCOMPARE(config_->sectionLabelOverride("system"), std::optional<QString>("Misc"));
        QCOMPARE(lastPatch().value("sectionLabels").toObject().value("system").toString(), QStringLiteral("Misc"));
    }

    // Where a dragged row lands: the list's index, counting the row's old slot.
    void dropIndices()
    {
        CatalogReorderColumn column(0, std::nullopt);
        for (int i = 0; i < 3; ++i) {
            auto* row = new QWidget;
            row->setFixedHeight(40);
            column.addRow(row, new CatalogDragHandle(16, [](const QWidget*) { return QColor(Qt::black); }, "Move", {}, 0, row));
        }
        column.resize(200, 120);
        QVERIFY(testing_kit::showAt(&column, QSize(200, 120)));
        QCOMPARE(column.dropIndexFor(0, 5), 0);
        QCOMPARE(column.dropIndexFor(0, 70), 2);   // below the second row: after it
        QCOMPARE(column.dropIndexFor(0, 115), 3);  // below all
        QCOMPARE(column.dropIndexFor(2, 5), 0);
        QCOMPARE(column.dropIndexFor(1, 50), 1);   // its own place
    }

    // The opener picks the side drawer on a wide window and the sheet on a narrow one; both end when closed.
    void presentationFollowsTheWindow()
    {
        for (const int width : {1000, 600}) {
            QWidget window;
            QVERIFY(testing_kit::showAt(&window, QSize(width, 700)));
            const auto shown = startAsync(showWidgetCatalogDrawer(&window, [] { }));
            QTRY_VERIFY(window.findChild<WidgetCatalogDrawer*>());
            auto* drawer = window.findChild<WidgetCatalogDrawer*>();
            QCOMPARE(drawer->presentation(), width >= 840 ? CatalogPresentation::SideDrawer : CatalogPresentation::BottomSheet);
            QTRY_VERIFY(!drawer->isLoading());
            if (auto* stage = window.findChild<CatalogSideStage*>()) {
                QCOMPARE(stage->panel()->width(), 380);
                stage->close();
            } else {
                QTest::keyClick(drawer, Qt::Key_Escape);
            }
            QTRY_VERIFY(shown->done);
        }
    }

private:
    void openDrawer()
    {
        if (!opener_) {
            opener_ = std::make_unique<QWidget>();
            QVERIFY(testing_kit::showAt(opener_.get(), QSize(900, 700)));
        }
        drawer_ = std::make_unique<WidgetCatalogDrawer>(opener_.get(), CatalogPresentation::SideDrawer, [this] { ++changes_; },
                                                        config_.get());
        drawer_->resize(380, 800);
        QTRY_VERIFY(!drawer_->isLoading());
    }
    int patchCount() const { return int(fx_->service.requestsTo("PATCH", "/dashboard/config").size()); }
    QJsonObject lastPatch() const { return fx_->service.lastRequest("PATCH", "/dashboard/config")->json().toObject(); }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::shared_ptr<seed_dashboard_config::State> state_;
    std::unique_ptr<WidgetOrchestrator> orchestrator_;
    std::unique_ptr<DashboardConfigViewModel> config_;
    std::unique_ptr<WidgetCatalogDrawer> drawer_;
    std::unique_ptr<QWidget> opener_;
    int changes_ = 0;
};

QUENBY_TEST(WidgetCatalogDrawerTest)

#include "widget_catalog_drawer_test.moc"
