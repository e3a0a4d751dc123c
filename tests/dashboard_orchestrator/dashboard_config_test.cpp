#include "test_registry.h"

#include "api_session_fixture.h"
#include "async_result.h"
#include "seed_dashboard_config.h"
#include "stand_in_service.h"

#include "models/home/dashboard_config.h"
#include "services/dashboard/dashboard_config_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "services/service_state_error.h"
#include "toolkit/value_notifier.h"
#include "view_models/home/dashboard_config_view_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

QJsonObject configJson(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

QStringList shapeIds(const QList<WidgetCustomization>& list)
{
    QStringList ids;
    for (const WidgetCustomization& entry : list)
        ids << entry.shapeId + QLatin1Char('@') + QString::number(entry.order) + (entry.hidden ? "h" : "");
    return ids;
}

template <typename T>
std::optional<DashboardConfigException> refusalOf(QCoro::Task<T> task)
{
    const auto result = startAsync(std::move(task));
    if (!QTest::qWaitFor([&] { return result->done; }, 5000))
        return DashboardConfigException(QStringLiteral("(still running)"), std::nullopt);
    if (!result->failure)
        return std::nullopt;
    try {
        std::rethrow_exception(result->failure);
    } catch (const DashboardConfigException& refused) {
        return refused;
    } catch (...) {
        return DashboardConfigException(QStringLiteral("(other error)"), std::nullopt);
    }
}

} // namespace

class DashboardConfigRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void customizationReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("sticky");
        const int small = int(WidgetSizeOption::Small), medium = int(WidgetSizeOption::Medium),
                  large = int(WidgetSizeOption::Large);
        QTest::newRow("full") << QByteArray("{\"shapeId\":\"a\",\"size\":\"large\",\"order\":3,\"hidden\":true,\"sticky\":true}")
                              << true << large << 3 << true << true;
        QTest::newRow("small") << QByteArray("{\"shapeId\":\"a\",\"size\":\"small\",\"order\":0}") << true << small << 0 << false << false;
        QTest::newRow("other case reads medium") << QByteArray("{\"shapeId\":\"a\",\"size\":\"Large\",\"order\":1}")
                                                << true << medium << 1 << false << false;
        QTest::newRow("no size, fraction") << QByteArray("{\"shapeId\":\"a\",\"order\":2.9}") << true << medium << 2 << false << false;
        QTest::newRow("no shape id") << QByteArray("{\"order\":1}") << false << 0 << 0 << false << false;
        QTest::newRow("text order") << QByteArray("{\"shapeId\":\"a\",\"order\":\"1\"}") << false << 0 << 0 << false << false;
        QTest::newRow("number size") << QByteArray("{\"shapeId\":\"a\",\"order\":1,\"size\":2}") << false << 0 << 0 << false << false;
        QTest::newRow("text hidden") << QByteArray("{\"shapeId\":\"a\",\"order\":1,\"hidden\":\"yes\"}") << false << 0 << 0 << false << false;
    }
    void customizationReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QString error;
        const std::optional<WidgetCustomization> read = WidgetCustomization::fromJson(configJson(json), &error);
        QCOMPARE(read.has_value(), reads);
        if (!reads) {
            QVERIFY(!error.isEmpty());
            return;
        }
        QTEST(int(read->size), "size");
        QTEST(read->order, "order");
        QTEST(read->hidden, "hidden");
        QTEST(read->sticky, "sticky");
    }

    void customizationWritesTheServersKeyOrder()
    {
        WidgetCustomization card { QStringLiteral("tasks_overview"), WidgetSizeOption::Small, 4, false, false };
        QCOMPARE(card.toJson().toJson(), QByteArray("{\"shapeId\":\"tasks_overview\",\"size\":\"small\",\"order\":4,\"hidden\":false}"));
        card.sticky = true;
        card.hidden = true;
        QCOMPARE(card.toJson().toJson(),
                 QByteArray("{\"shapeId\":\"tasks_overview\",\"size\":\"small\",\"order\":4,\"hidden\":true,\"sticky\":true}"));
        // Reading what was written gives the same card back.
        QCOMPARE(WidgetCustomization::fromJson(QJsonDocument::fromJson(card.toJson().toJson()).object()), card);
    }

    void configSectionsAndCatalogReadLeniently()
    {
        const std::optional<DashboardConfig> config = DashboardConfig::fromJson(configJson(
            "{\"seedLayoutId\": \"s\", \"canEdit\": \"true\", \"sectionOrder\": [\"ops\", 3, \"system\"],"
            " \"sectionLabels\": {\"ops\": \"Floor\", \"x\": 2},"
            " \"sectionColors\": {\"ops\": \"#2e9e5b\", \"bad\": \"#12345\", \"worse\": \"red\", \"num\": 5}}"));
        QVERIFY(config);
        QVERIFY(!config->canEdit); // only the boolean true counts
        QVERIFY(config->customizations.isEmpty());
        QCOMPARE(config->sections.sectionOrder, QStringList({ "ops", "system" }));
        QCOMPARE(config->sections.sectionLabels, (QHash<QString, QString> { { "ops", "Floor" } }));
        QCOMPARE(config->sections.sectionColors, (QHash<QString, QString> { { "ops", "#2e9e5b" } }));
        QVERIFY(!DashboardConfig::fromJson(configJson("{\"customizations\": []}")));
        QVERIFY(!DashboardConfig::fromJson(configJson("{\"seedLayoutId\": \"s\", \"customizations\": [1]}")));

        const std::optional<CatalogEntry> bare = CatalogEntry::fromJson(configJson("{\"shapeId\": \"vendor_health\", \"group\": \"other\"}"));
        QVERIFY(bare);
        QCOMPARE(bare->title, QStringLiteral("vendor_health"));
        QCOMPARE(bare->group, CatalogGroup::General);
        QVERIFY(bare->hasDataNow);
        QVERIFY(!CatalogEntry::fromJson(configJson("{\"shapeId\": \"a\", \"alreadyOnDashboard\": \"no\"}")));
        QCOMPARE(DashboardConfigException(QStringLiteral("Nope"), std::nullopt).toString(),
                 QStringLiteral("DashboardConfigException(null): Nope"));
    }
};

class DashboardConfigServiceTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seed_dashboard_config::serve(fx_->service, seed_dashboard_config::demo());
    }
    void cleanup() { fx_.reset(); }

    void failuresCarryTheServersWordsOrTheFallback_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server message") << 422 << QByteArray("{\"message\":\"Layout is locked\"}") << "Layout is locked";
        QTest::newRow("no message") << 500 << QByteArray("{\"error\":\"x\"}") << "Couldn't load dashboard config";
        QTest::newRow("other 2xx") << 201 << QByteArray("{\"seedLayoutId\":\"s\"}") << "Unexpected response (201)";
        QTest::newRow("not an object") << 200 << QByteArray("[1,2]") << "Unexpected response (200)";
    }
    void failuresCarryTheServersWordsOrTheFallback()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        fx_->service.route("GET", "/dashboard/config", [status, body](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body, "application/json");
        });
        DashboardConfigService service;
        const std::optional<DashboardConfigException> refused = refusalOf(service.getConfig());
        QVERIFY(refused);
        QTEST(refused->message(), "message");
        QCOMPARE(refused->statusCode(), std::optional<int>(status));
    }

    void resetTakesAny2xxAndSectionsSendOnlyTheirParts()
    {
        DashboardConfigService service;
        QVERIFY(!refusalOf(service.resetConfig())); // the stand-in answers 204
        fx_->service.route("DELETE", "/dashboard/config/customizations", [](const StandInRequest&, StandInReply& reply) {
            reply.send(500, "{}", "application/json");
        });
        QCOMPARE(refusalOf(service.resetConfig())->message(), QStringLiteral("Couldn't reset dashboard"));

        QVERIFY(!refusalOf(service.patchSections(QHash<QString, QString> { { "ops", "#AABBCC" } }, std::nullopt,
                                                 QStringList { "ops", "system" })));
        QCOMPARE(fx_->service.lastRequest("PATCH", "/dashboard/config")->body,
                 QByteArray("{\"sectionOrder\":[\"ops\",\"system\"],\"sectionColors\":{\"ops\":\"#AABBCC\"}}"));
    }

    void aMalformedCardIsNotARefusal()
    {
        fx_->service.route("GET", "/dashboard/config", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "seedLayoutId", "s" }, { "customizations", QJsonArray { QJsonObject { { "order", 1 } } } } });
        });
        DashboardConfigService service;
        const auto result = startAsync(service.getConfig());
        QTRY_VERIFY(result->done);
        QVERIFY_THROWS_EXCEPTION(ServiceStateError, std::rethrow_exception(result->failure));

        const auto catalog = startAsync(service.getWidgetCatalog());
        QTRY_VERIFY(catalog->done);
        QVERIFY(catalog->value);
        QCOMPARE(catalog->value->size(), 2);
        QCOMPARE(catalog->value->at(0).group, CatalogGroup::Operating);
        QVERIFY(!catalog->value->at(1).hasDataNow);
    }
};

class DashboardConfigViewModelTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::shared_ptr<seed_dashboard_config::State> state_;
    // PATCH answers held back while `holdPatches_` is set, in arrival order.
    bool holdPatches_ = false;
    QList<QPointer<StandInStream>> heldPatches_;

    int patches() const { return int(fx_->service.requestsTo("PATCH", "/dashboard/config").size()); }
    int reads() const { return int(fx_->service.requestsTo("GET", "/dashboard/config").size()); }

    // Answers the held PATCH `index` with the stored configuration.
    void release(int index)
    {
        QPointer<StandInStream> stream = heldPatches_.value(index);
        QVERIFY(stream);
        stream->write(QJsonDocument(state_->config).toJson(QJsonDocument::Compact));
        stream->finish();
    }

    void loaded(DashboardConfigViewModel& model)
    {
        const auto done = startAsync(model.load());
        QTRY_VERIFY(done->done);
        QVERIFY(model.isLoaded());
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        state_ = seed_dashboard_config::demo();
        seed_dashboard_config::serve(fx_->service, state_);
        holdPatches_ = false;
        heldPatches_.clear();
        fx_->service.route("PATCH", "/dashboard/config", [this](const StandInRequest& request, StandInReply& reply) {
            const QJsonObject changes = request.json().toObject();
            for (const QJsonValue& card : changes.value("customizations").toArray()) {
                if (card["shapeId"] == QJsonValue("refuse-me")) {
                    reply.sendJson(QJsonObject { { "message", "That card can't go there" } }, 409);
                    return;
                }
            }
            for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
                state_->config.insert(it.key(), it.value());
            if (holdPatches_) {
                heldPatches_.append(reply.startStream(200, "application/json"));
                return;
            }
            reply.sendJson(state_->config);
        });
    }
    void cleanup()
    {
        fx_.reset();
        WidgetOrchestrator::resetProcessStateForTesting();
    }

    void loadIsSharedAndAFailedOneIsTriedAgain()
    {
        fx_->service.route("GET", "/dashboard/config", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "message", "Down for upkeep" } }, 503);
        });
        DashboardConfigViewModel model;
        const auto first = startAsync(model.load());
        const auto second = startAsync(model.load());
        QVERIFY(model.isLoading());
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(reads(), 1);
        QVERIFY(!first->failure && !second->failure); // a refusal lands in error(), not in the caller
        QVERIFY(!model.isLoaded() && !model.isLoading());
        QCOMPARE(model.error(), std::optional<QString>("Down for upkeep"));

        // The next change loads again before it changes anything.
        seed_dashboard_config::serve(fx_->service, state_);
        const auto hidden = startAsync(model.hide(QStringLiteral("inbox_queue")));
        QTRY_VERIFY(hidden->done);
        QCOMPARE(hidden->value, std::optional<bool>(true));
        QVERIFY(model.isLoaded());
        QVERIFY(!model.error());
        QCOMPARE(shapeIds(model.visibleCustomizations()), QStringList({ "tasks_overview@0", "calendar_today@1" }));
    }

    void changesApplyAtOnceAndRollBackWhenRefused()
    {
        DashboardConfigViewModel model;
        loaded(model);
        holdPatches_ = true;
        const auto sized = startAsync(model.setSize(QStringLiteral("inbox_queue"), WidgetSizeOption::Large));
        // Applied before the server answered.
        QCOMPARE(model.findByShapeId("inbox_queue")->size, WidgetSizeOption::Large);
        QTRY_COMPARE(heldPatches_.size(), 1);
        release(0);
        QTRY_VERIFY(sized->done);
        QCOMPARE(sized->value, std::optional<bool>(true));
        holdPatches_ = false;

        // A refused add puts the list back and keeps the server's words.
        const QList<WidgetCustomization> before = model.customizations();
        const auto refused = startAsync(model.add(QStringLiteral("refuse-me")));
        QVERIFY(model.findByShapeId("refuse-me"));
        QTRY_VERIFY(refused->done);
        QCOMPARE(refused->value, std::optional<bool>(false));
        QCOMPARE(model.customizations(), before);
        QCOMPARE(model.error(), std::optional<QString>("That card can't go there"));
    }

    void aSupersededCommitNeitherRollsBackNorApplies()
    {
        DashboardConfigViewModel model;
        loaded(model);
        holdPatches_ = true;
        const auto first = startAsync(model.hide(QStringLiteral("tasks_overview")));
        QTRY_COMPARE(heldPatches_.size(), 1);
        holdPatches_ = false;
        const auto second = startAsync(model.setSticky(QStringLiteral("inbox_queue"), true));
        QTRY_VERIFY(second->done);
        QCOMPARE(second->value, std::optional<bool>(true));
        // The first answer comes last and fails: no roll-back over the newer list.
        heldPatches_.at(0)->write("{\"message\":\"late\"}");
        heldPatches_.at(0)->abort();
        QTRY_VERIFY(first->done);
        QCOMPARE(first->value, std::optional<bool>(false));
        QVERIFY(!model.error());
        QVERIFY(model.isSticky("inbox_queue"));
        QVERIFY(model.findByShapeId("tasks_overview")->hidden);
    }

    void changesThatNeedNoRequestSendNone()
    {
        DashboardConfigViewModel model;
        loaded(model);
        const auto missing = startAsync(model.hide(QStringLiteral("nothing_here")));
        const auto same = startAsync(model.setSticky(QStringLiteral("calendar_today"), true));
        QTRY_VERIFY(missing->done && same->done);
        QCOMPARE(missing->value, std::optional<bool>(false));
        QCOMPARE(same->value, std::optional<bool>(true));
        QCOMPARE(patches(), 0);
    }

    void addAndReorderPlaceCards_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("add new") << "add" << QStringList { "goals_summary" }
                                 << QStringList { "tasks_overview@0", "calendar_today@1", "inbox_queue@2", "reviews_queue@3h",
                                                  "goals_summary@4" };
        QTest::newRow("add hidden moves it last")
            << "add" << QStringList { "reviews_queue" }
            << QStringList { "tasks_overview@0", "calendar_today@1", "inbox_queue@2", "reviews_queue@4" };
        QTest::newRow("reorder skips unknown ids")
            << "reorder" << QStringList { "inbox_queue", "ghost", "tasks_overview" }
            << QStringList { "inbox_queue@0", "tasks_overview@1", "calendar_today@2", "reviews_queue@3h" };
    }
    void addAndReorderPlaceCards()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, ids);
        DashboardConfigViewModel model;
        loaded(model);
        const auto done = startAsync(operation == "add" ? model.add(ids.first()) : model.reorderVisible(ids));
        QTRY_VERIFY(done->done);
        QCOMPARE(done->value, std::optional<bool>(true));
        QList<WidgetCustomization> sent;
        for (const QJsonValue& entry : fx_->service.lastRequest("PATCH", "/dashboard/config")->json()["customizations"].toArray())
            sent << *WidgetCustomization::fromJson(entry.toObject());
        QTEST(shapeIds(sent), "sent");
        QCOMPARE(model.customizations(), sent);
    }

    void sectionsTrimUpperCaseAndKeepTheirOrder()
    {
        DashboardConfigViewModel model;
        loaded(model);
        QCOMPARE(model.sectionColorOverride("operations"), std::optional<QString>("#2E9E5B"));
        const auto renamed = startAsync(model.renameSection(QStringLiteral("operations"), QStringLiteral("  Floor  ")));
        QTRY_VERIFY(renamed->done);
        QCOMPARE(model.sectionLabelOverride("operations"), std::optional<QString>("Floor"));
        const auto blank = startAsync(model.renameSection(QStringLiteral("customers"), QStringLiteral("   ")));
        QTRY_VERIFY(blank->done);
        QCOMPARE(model.sectionLabelOverride("customers"), std::nullopt);

        const auto coloured = startAsync(model.setSectionColor(QStringLiteral("customers"), QStringLiteral("#2e9e5b")));
        QTRY_VERIFY(coloured->done);
        QCOMPARE(fx_->service.lastRequest("PATCH", "/dashboard/config")->json()["sectionColors"].toObject()["customers"],
                 QJsonValue("#2E9E5B"));
        const auto cleared = startAsync(model.setSectionColor(QStringLiteral("operations"), std::nullopt));
        QTRY_VERIFY(cleared->done);
        QCOMPARE(model.sectionColors(), (QHash<QString, QString> { { "customers", "#2E9E5B" } }));

        // An answer with an empty order keeps the one the user set.
        fx_->service.route("PATCH", "/dashboard/config", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "seedLayoutId", "s" }, { "sectionOrder", QJsonArray {} } });
        });
        const auto moved = startAsync(model.reorderSections({ "system", "operations", "customers" }));
        QTRY_VERIFY(moved->done);
        QCOMPARE(moved->value, std::optional<bool>(true));
        QCOMPARE(model.sectionOrder(), QStringList({ "system", "operations", "customers" }));

        // A refused section change restores that part and says why.
        fx_->service.route("PATCH", "/dashboard/config", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {}, 500);
        });
        const auto refused = startAsync(model.renameSection(QStringLiteral("system"), QStringLiteral("Back office")));
        QTRY_VERIFY(refused->done);
        QCOMPARE(refused->value, std::optional<bool>(false));
        QCOMPARE(model.sectionLabelOverride("system"), std::nullopt);
        QCOMPARE(model.error(), std::optional<QString>("Couldn't save dashboard changes"));
    }

    void cardsFollowTheServerOnEveryFetchButNeverOverAPendingChange()
    {
        DashboardConfigViewModel model;
        loaded(model);
        const int before = reads();
        // The server's order changed elsewhere.
        QJsonArray cards = state_->config["customizations"].toArray();
        const QJsonValue firstCard = cards.at(0);
        cards[0] = cards.at(1);
        cards[1] = firstCard;
        state_->config["customizations"] = cards;

        holdPatches_ = true;
        const auto pending = startAsync(model.hide(QStringLiteral("inbox_queue")));
        QTRY_COMPARE(heldPatches_.size(), 1);
        WidgetOrchestrator::dashboardFetched().setValue(WidgetOrchestrator::dashboardFetched().value() + 1);
        QCoreApplication::processEvents();
        QCOMPARE(reads(), before); // no refresh while a change is on its way
        release(0);
        QTRY_VERIFY(pending->done);

        QSignalSpy changed(&model, &ChangeNotifier::changed);
        state_->config["customizations"] = cards; // the PATCH echoed the client's list; the server reorders again
        WidgetOrchestrator::dashboardFetched().setValue(WidgetOrchestrator::dashboardFetched().value() + 1);
        QTRY_COMPARE(reads(), before + 1);
        QTRY_COMPARE(model.customizations().first().shapeId, QStringLiteral("calendar_today"));
        QCOMPARE(changed.count(), 1);

        // Sign-out forgets the arrangement.
        WidgetOrchestrator::signedOut().setValue(WidgetOrchestrator::signedOut().value() + 1);
        QVERIFY(!model.isLoaded());
        QVERIFY(model.customizations().isEmpty() && model.sectionColors().isEmpty());
    }

    void resetToSeedReloadsTheSeededArrangement()
    {
        DashboardConfigViewModel model;
        loaded(model);
        const auto hidden = startAsync(model.hide(QStringLiteral("tasks_overview")));
        QTRY_VERIFY(hidden->done);
        const auto reset = startAsync(model.resetToSeed());
        QTRY_VERIFY(reset->done);
        QCOMPARE(reset->value, std::optional<bool>(true));
        QVERIFY(model.isLoaded());
        QVERIFY(!model.findByShapeId("tasks_overview")->hidden);
    }
};

QUENBY_TEST(DashboardConfigRecordsTest)
QUENBY_TEST(DashboardConfigServiceTest)
QUENBY_TEST(DashboardConfigViewModelTest)
#include "dashboard_config_test.moc"
