#include "api_session_fixture.h"
#include "briefing_cards.h"
#include "local_service_seeds.h"
#include "test_registry.h"

#include "utils/briefing_layout.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"

#include <QTest>

#include <memory>

namespace {

QStringList layoutIds(const QList<BriefingRailEntry>& entries)
{
    QStringList ids;
    for (const BriefingRailEntry& entry : entries)
        ids.append(entry.widget.id);
    return ids;
}

} // namespace

// Which cards the briefing lists where, with and without the user's dashboard configuration.
class BriefingLayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

private slots:
    void init()
    {
        setModuleShapeIdLookup([](const QString&) { return std::nullopt; });
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedDashboardConfig(fx_->service, LocalHost::General);
    }
    void cleanup()
    {
        fx_.reset();
        setModuleShapeIdLookup({});
    }

    void bandsGoalsAndWholeBusiness()
    {
        const QList<HomeWidget> focus {
            briefingCard({ .id = "tasks", .title = "Tasks", .area = "operations", .rows = 2, .tone = "critical" }),
            briefingCard({ .id = "goals-card", .title = "Goals", .rows = 2, .shapeId = "owner.goals" }),
            briefingCard({ .id = "news", .title = "News" }),
            briefingCard({ .id = "empty", .title = "Empty", .area = "operations", .rows = 0 }),
            briefingCard({ .id = "guests", .title = "Guests", .area = "customers" }),
        };
        const QList<HomeWidget> whole { briefingCard({ .id = "cash", .title = "Cash", .area = "money" }) };
        const BriefingLayout layout = buildBriefingLayout(focus, whole, nullptr);

        QCOMPARE(layout.needLines.size(), 1);
        QCOMPARE(layout.needLines.first().card.id, QStringLiteral("tasks"));
        QVERIFY(layout.goalsWidget);
        QCOMPARE(layout.goalsWidget->id, QStringLiteral("goals-card"));
        QStringList listed;
        for (const BriefingBand& band : layout.bands)
            listed += layoutIds(band.entries);
        QVERIFY(!listed.contains(QStringLiteral("goals-card"))); // never in a rail
        QVERIFY(!listed.contains(QStringLiteral("empty")));      // nothing to show, not pinned
        QCOMPARE(listed.size(), 3);
        QCOMPARE(layoutIds(layout.wholeBusinessEntries), QStringList { QStringLiteral("cash") });

        // The band without an area is "Others"; the tasks card takes its module title.
        QStringList labels;
        for (const BriefingBand& band : layout.bands)
            labels.append(band.label);
        QVERIFY(labels.contains(QStringLiteral("Others")));
        for (const BriefingBand& band : layout.bands) {
            for (const BriefingRailEntry& entry : band.entries) {
                if (entry.widget.id == QLatin1StringView("tasks"))
                    QCOMPARE(entry.title, QStringLiteral("Overdue tasks"));
            }
        }
    }

    void pinsLabelsAndOrderOnceTheConfigurationLoads()
    {
        DashboardConfigViewModel config;
        const QList<HomeWidget> focus {
            briefingCard({ .id = "other", .title = "Other" }),
            briefingCard({ .id = "guests", .title = "Guests list", .area = "customers" }),
            briefingCard({ .id = "calendar", .title = "Calendar", .area = "operations", .rows = 0,
                           .shapeId = "calendar_today" }),
        };
        // Before the configuration loads, the pinned card without content is nowhere.
        BriefingLayout before = buildBriefingLayout(focus, {}, &config);
        for (const BriefingBand& band : before.bands)
            QVERIFY(!layoutIds(band.entries).contains(QStringLiteral("calendar")));

        fx_->run(config.load());
        QVERIFY(config.isLoaded());
        const BriefingLayout after = buildBriefingLayout(focus, {}, &config);
        // The saved order: operations, customers, system; "customers" is renamed "Guests".
        QCOMPARE(after.bands.size(), 3);
        QCOMPARE(after.bands.at(0).areaKey, std::optional<QString>(QStringLiteral("operations")));
        QCOMPARE(after.bands.at(1).label, QStringLiteral("Guests"));
        QCOMPARE(after.bands.at(2).label, QStringLiteral("Others"));
        QCOMPARE(layoutIds(after.bands.at(0).entries), QStringList { QStringLiteral("calendar") });
        QVERIFY(after.bands.at(0).entries.first().quiet);
        QVERIFY(after.needLines.isEmpty());
    }

    void sectionLabelOfTheUnassignedBand()
    {
        DashboardConfigViewModel config;
        fx_->service.route("GET", "/dashboard/config", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "seedLayoutId", "owner-default" }, { "canEdit", true },
                                         { "customizations", QJsonArray {} }, { "sectionOrder", QJsonArray {} },
                                         { "sectionLabels", QJsonObject { { "system", "Everything else" } } },
                                         { "sectionColors", QJsonObject {} } });
        });
        fx_->run(config.load());
        QCOMPARE(briefingSectionLabel(std::nullopt, &config), QStringLiteral("Everything else"));
        QCOMPARE(briefingSectionLabel(std::nullopt, nullptr), QStringLiteral("Others"));
    }
};

QUENBY_TEST(BriefingLayoutTest)
#include "briefing_layout_test.moc"
