#include "test_registry.h"

#include "shared_models_fixtures.h"

#include "state/dashboard_area_registry.h"
#include "utils/dashboard_summary_line.h"
#include "utils/home_widget_ordering.h"
#include "models/home_widget.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

class FakeDashboardConfig : public DashboardConfigView {
public:
    bool loaded = true;
    QList<VisibleShape> visible;
    QStringList sections;
    QSet<QString> sticky;
    QList<QStringList> reorders;
    bool saveSucceeds = true;

    bool isLoaded() const override { return loaded; }
    QList<VisibleShape> visibleCustomizations() const override { return visible; }
    QStringList sectionOrder() const override { return sections; }
    bool isSticky(const QString& shapeId) const override { return sticky.contains(shapeId); }
    QCoro::Task<bool> reorderVisible(QStringList shapeIds) override
    {
        reorders.append(shapeIds);
        co_return saveSucceeds;
    }
};

// A card with the given metadata; a renderable one also carries an explained empty state.
HomeWidget dashWidget(const QString& id, const QByteArray& metadata = "{}", bool renderable = true)
{
    QJsonObject meta = smJson(metadata);
    if (renderable)
        meta.insert(QStringLiteral("emptyState"), smJson("{'reason': 'connecting'}"));
    return HomeWidget { .id = id, .metadata = meta };
}

QStringList dashIds(const QList<HomeWidget>& widgets)
{
    QStringList ids;
    for (const HomeWidget& w : widgets)
        ids.append(w.id);
    return ids;
}

const std::function<HomeWidget(const HomeWidget&)> kDashSelf = [](const HomeWidget& w) { return w; };

} // namespace

class DashboardOrderingTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        DashboardAreaRegistry::resetForTests();
        DashboardAreaRegistry::setAreasFetcher({});
        DashboardAreaRegistry::setStandardColorsChangedHook({});
        setModuleShapeIdLookup([](const QString&) { return std::nullopt; });
    }

    void registryLoadsOnceAndSharesARequest()
    {
        QCOMPARE(*DashboardAreaRegistry::labelFor(QStringLiteral("ops")), QStringLiteral("Operations"));
        QCOMPARE(*DashboardAreaRegistry::colorHexFor(QStringLiteral("ops")), QStringLiteral("#5F7C8A"));

        int requests = 0;
        int repaints = 0;
        bool fail = true;
        DashboardAreaRegistry::setStandardColorsChangedHook([&repaints] { ++repaints; });
        DashboardAreaRegistry::setAreasFetcher([&]() -> QCoro::Task<QList<AreaDescriptor>> {
            ++requests;
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(0);
            co_await timer; // answer on a later turn, so that callers overlap
            if (fail)
                throw std::runtime_error("offline");
            co_return QList<AreaDescriptor> {
                { QStringLiteral("sales"), QStringLiteral("Deals"), 2, std::nullopt },
                { QStringLiteral("leads"), QStringLiteral("Leads"), 1, std::nullopt },
                { QStringLiteral("money"), QStringLiteral("Cash"), 0, QStringLiteral("#000000") },
            };
        });

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("fetch failed .*offline$")));
        QCoro::waitFor(DashboardAreaRegistry::ensureLoaded());
        QCOMPARE(requests, 1);
        QVERIFY(!DashboardAreaRegistry::isLoaded());

        fail = false;
        auto first = DashboardAreaRegistry::ensureLoaded();
        auto second = DashboardAreaRegistry::ensureLoaded();
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCOMPARE(requests, 2); // one retry after the failure, shared by both callers
        QCOMPARE(repaints, 1);
        QCoro::waitFor(DashboardAreaRegistry::ensureLoaded());
        QCOMPARE(requests, 2);

        QCOMPARE(DashboardAreaRegistry::order(),
                 (QStringList { QStringLiteral("money"), QStringLiteral("leads"), QStringLiteral("sales") }));
        QCOMPARE(*DashboardAreaRegistry::labelFor(QStringLiteral("ops")), QStringLiteral("Operations"));
        QCOMPARE(*DashboardAreaRegistry::labelFor(QStringLiteral("sales")), QStringLiteral("Deals"));
        QCOMPARE(*DashboardAreaRegistry::colorHexFor(QStringLiteral("sales")), QStringLiteral("#1795E0"));
        QCOMPARE(*DashboardAreaRegistry::colorHexFor(QStringLiteral("money")), QStringLiteral("#000000"));
        QCOMPARE(DashboardAreaRegistry::colorHexFor(QStringLiteral("leads")), std::nullopt);
    }

    void areaDescriptorsDropBadColours()
    {
        QCOMPARE(AreaDescriptor::tryFromJson(smJsonValue("{'key': 'k', 'label': 'K', 'order': 2.9, 'color': 'red'}")),
                 (AreaDescriptor { QStringLiteral("k"), QStringLiteral("K"), 2, std::nullopt }));
        QVERIFY(!AreaDescriptor::tryFromJson(smJsonValue("{'key': 'k', 'label': '', 'order': 1}")));
        QVERIFY(!AreaDescriptor::tryFromJson(smJsonValue("{'key': 'k', 'label': 'K', 'order': '1'}")));
        QVERIFY(!AreaDescriptor::tryFromJson(smJsonValue("{'key': 'k', 'label': 'K', 'order': 1e300}")));
    }

    void renderOrderBeforeTheConfigurationLoads()
    {
        FakeDashboardConfig config;
        config.loaded = false;
        const QList<HomeWidget> widgets { dashWidget(QStringLiteral("news")), dashWidget(QStringLiteral("conversations_recent")),
                                               dashWidget(QStringLiteral("analytics_overview")),
                                               dashWidget(QStringLiteral("conversations_other")) };
        QCOMPARE(dashIds(orderHomeWidgetsForRender(widgets, kDashSelf, config)),
                 (QStringList { QStringLiteral("analytics_overview"), QStringLiteral("conversations_recent"), QStringLiteral("news"),
                                QStringLiteral("conversations_other") }));
    }

    void renderOrderWithTheConfiguration()
    {
        FakeDashboardConfig config;
        config.visible = { { QStringLiteral("s-b"), 0 }, { QStringLiteral("s-a"), 1 } };
        const QList<HomeWidget> widgets {
            dashWidget(QStringLiteral("unplaced"), "{'areaKey': 'money'}"),
            dashWidget(QStringLiteral("hidden"), "{'areaKey': 'money', 'shapeId': 's-hidden'}"),
            dashWidget(QStringLiteral("a"), "{'areaKey': 'money', 'shapeId': 's-a'}"),
            dashWidget(QStringLiteral("b"), "{'areaKey': 'money', 'shapeId': 's-b'}"),
            dashWidget(QStringLiteral("loose"), "{'shapeId': 's-a'}"),
        };
        // Unassigned widgets first (default section order), then money; hidden ones never; unplaced last.
        QCOMPARE(dashIds(orderHomeWidgetsForRender(widgets, kDashSelf, config)),
                 (QStringList { QStringLiteral("loose"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("unplaced") }));
    }

    void grouping_data()
    {
        QTest::addColumn<QStringList>("keys"); // "" for unassigned
        QTest::addColumn<QStringList>("sectionOrder");
        QTest::addColumn<QString>("expected"); // sections as "key:indices", "-" for unassigned
        QTest::newRow("saved order money then system, rest by key")
            << QStringList { QStringLiteral("sales"), QString(), QStringLiteral("money"), QStringLiteral("customers"), QString() }
            << QStringList { QStringLiteral("money"), QStringLiteral("system") }
            << QStringLiteral("money:2 -:1,4 customers:3 sales:0");
        QTest::newRow("no system in the order puts unassigned first")
            << QStringList { QStringLiteral("sales"), QString() } << QStringList { QStringLiteral("sales") } << QStringLiteral("-:1 sales:0");
        QTest::newRow("listed keys without items place nothing")
            << QStringList { QStringLiteral("ops") } << QStringList { QStringLiteral("system"), QStringLiteral("money"), QStringLiteral("ops") }
            << QStringLiteral("ops:0");
        QTest::newRow("a key listed twice is placed once")
            << QStringList { QStringLiteral("ops") } << QStringList { QStringLiteral("ops"), QStringLiteral("ops") } << QStringLiteral("ops:0");
    }
    void grouping()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, sectionOrder);
        QFETCH(QString, expected);
        QList<std::optional<QString>> areaKeys;
        for (const QString& k : keys)
            areaKeys.append(k.isEmpty() ? std::nullopt : std::optional(k));
        QStringList parts;
        for (const DashboardSectionIndices& s : groupIndicesByArea(areaKeys, sectionOrder)) {
            QStringList idx;
            for (int i : s.indices)
                idx.append(QString::number(i));
            parts.append(s.areaKey.value_or(QStringLiteral("-")) + QLatin1Char(':') + idx.join(QLatin1Char(',')));
        }
        QCOMPARE(parts.join(QLatin1Char(' ')), expected);
    }

    void labelsSpliceAndFocus()
    {
        QCOMPARE(standardSectionLabel(QString()), QStringLiteral("Others"));
        QCOMPARE(standardSectionLabel(std::nullopt), QStringLiteral("Others"));
        QCOMPARE(standardSectionLabel(QStringLiteral("messaging")), QStringLiteral("Messages"));
        QCOMPARE(widgetAreaLabel(QStringLiteral("social__ads")), QStringLiteral("Social Ads"));
        QCOMPARE(widgetAreaLabel(QStringLiteral("lead_sources")), QStringLiteral("Lead Sources"));

        const QStringList full { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") };
        QCOMPARE(spliceBandOrder(full, { QStringLiteral("b"), QStringLiteral("d") }, { QStringLiteral("d"), QStringLiteral("b") }),
                 (QStringList { QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b") }));

        const auto [narrowed, whole] = splitByFocus<HomeWidget>(
            { dashWidget(QStringLiteral("x"), "{'narrowing': {'state': 'whole_business'}}"),
              dashWidget(QStringLiteral("y"), "{'narrowing': {'state': 'narrowed'}}"), dashWidget(QStringLiteral("z"), "{'narrowing': 'whole_business'}") },
            kDashSelf);
        QCOMPARE(dashIds(narrowed), (QStringList { QStringLiteral("y"), QStringLiteral("z") }));
        QCOMPARE(dashIds(whole), QStringList { QStringLiteral("x") });
    }

    void renderingAndShapeIds()
    {
        FakeDashboardConfig config;
        config.sticky = { QStringLiteral("pinned") };
        QVERIFY(shouldRenderHomeWidget(dashWidget(QStringLiteral("w")), config));
        QVERIFY(shouldRenderHomeWidget(dashWidget(QStringLiteral("w"), "{'shapeId': 'pinned'}", false), config));
        QVERIFY(!shouldRenderHomeWidget(dashWidget(QStringLiteral("w"), "{'shapeId': 'other'}", false), config));
        config.loaded = false;
        QVERIFY(!shouldRenderHomeWidget(dashWidget(QStringLiteral("w"), "{'shapeId': 'pinned'}", false), config));

        setModuleShapeIdLookup([](const QString& module) { return std::optional(module + QStringLiteral("-shape")); });
        QCOMPARE(shapeIdForHomeWidget(dashWidget(QStringLiteral("mod"), "{'shapeId': ''}")), QStringLiteral("mod-shape"));
        setModuleShapeIdLookup({});
        QCOMPARE(shapeIdForHomeWidget(dashWidget(QStringLiteral("mod"), "{'shapeId': 's'}")), QStringLiteral("s"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, shapeIdForHomeWidget(dashWidget(QStringLiteral("mod"))));
    }

    void reorderWithinOneSection()
    {
        FakeDashboardConfig config;
        config.visible = { { QStringLiteral("a"), 0 }, { QStringLiteral("b"), 1 }, { QStringLiteral("c"), 2 }, { QStringLiteral("d"), 3 } };
        QVERIFY(QCoro::waitFor(reorderWithinSection(config, { QStringLiteral("d"), QStringLiteral("x"), QStringLiteral("b"), QStringLiteral("d") })));
        QCOMPARE(config.reorders, (QList<QStringList> { { QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b") } }));

        QVERIFY(QCoro::waitFor(reorderWithinSection(config, { QStringLiteral("b"), QStringLiteral("zz") })));
        QCOMPARE(config.reorders.size(), 1); // a band of one moves nothing

        config.saveSucceeds = false;
        QVERIFY(!QCoro::waitFor(reorderWithinSection(config, { QStringLiteral("c"), QStringLiteral("a") })));
    }

    void summaryLines_data()
    {
        QTest::addColumn<QString>("subtitle"); // empty: none
        QTest::addColumn<QByteArray>("metadata");
        QTest::addColumn<bool>("cardSubtitle");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("line"); // empty: none

        QTest::newRow("connecting with nothing else")
            << "Static subtitle" << QByteArray("{'emptyState': {'reason': 'connecting'}, 'count': 4}") << true << 0
            << QStringLiteral("Connected. The first data is on its way.");
        QTest::newRow("system notice gives the line but is not counted")
            << "" << QByteArray("{'previewRemainder': 3, 'decisionsTotal': 1, 'previewItems': ["
                                "{'id': 'n', 'title': 'Notice title', 'subtitle': '  ', 'meta': {'source': 'system-notice'}},"
                                "{'id': 'r', 'title': 'Row', 'subtitle': 'Sub'}]}")
            << true << 5 << QStringLiteral("Notice title");
        QTest::newRow("calendar row prefers its title")
            << "" << QByteArray("{'previewItems': [{'id': 'e', 'title': ' Standup ', 'subtitle': '9:00', 'kind': 'event'}]}")
            << true << 1 << QStringLiteral("Standup");
        const QByteArray queue = "'actionQueue': {'items': [{'id': 'q1', 'source': ' inbox ', 'context': '  '}]}";
        QTest::newRow("action queue falls back to its source") << "Sub" << "{" + queue + "}" << true << 0 << QStringLiteral("inbox");
        QTest::newRow("an empty action-queue line stops there")
            << "Sub" << QByteArray("{'actionQueue': {'items': [{'id': 'q1', 'source': ''}]}}") << true << 0 << QString();
        QTest::newRow("a decisions list, even empty, skips the action queue")
            << "Sub" << "{'decisions': [], " + queue + "}" << true << 0 << QStringLiteral("Sub");
        QTest::newRow("no card subtitle in the briefing") << "Sub" << "{'decisions': [], " + queue + "}" << false << 0 << QString();
        const QByteArray urgent = "'count': 7, 'suggestedActions': [{'title': 'Later'}, {'title': ' Pay the invoice ', 'tone': 'warning'}]";
        QTest::newRow("urgent suggestion") << "" << "{" + urgent + "}" << true << 7 << QStringLiteral("Pay the invoice");
        QTest::newRow("analysis lead comes first")
            << "" << "{" + urgent + ", 'analysis': {'headline': ' ', 'bullets': ['', 'Revenue is up ']},"
                    " 'decisions': [{'pendingActionId': 'p1', 'label': 'Approve'}]}"
            << true << 7 << QStringLiteral("Revenue is up");
        QTest::newRow("first decision before the queue")
            << "" << "{'decisions': [{'pendingActionId': 'p1', 'label': ' Approve the refund '}], " + queue + "}" << true << 1
            << QStringLiteral("Approve the refund");
    }
    void summaryLines()
    {
        QFETCH(QString, subtitle);
        QFETCH(QByteArray, metadata);
        QFETCH(bool, cardSubtitle);
        QFETCH(int, count);
        QFETCH(QString, line);
        const HomeWidget widget { .id = "w", .subtitle = subtitle.isEmpty() ? std::nullopt : std::optional(subtitle),
            .metadata = smJson(metadata) };
        const DashboardSummaryLine summary = summaryLineFor(widget, cardSubtitle);
        QCOMPARE(summary.count, count);
        QCOMPARE(summary.line.value_or(QString()), line);
        QVERIFY(!summary.line || !summary.line->isEmpty());
    }
};

QUENBY_TEST(DashboardOrderingTest)
#include "dashboard_ordering_test.moc"
