#include "test_registry.h"

#include "log_capture.h"
#include "models/home/widget_preview.h"
#include "services/dashboard/widget_orchestrator.h"
#include "services/dashboard/widget_permission_filter.h"
#include "provider_harness.h"

#include <QLocale>
#include <QSet>
#include <QTest>

namespace {

// The fixed fields of a provider's card, built from an empty payload.
struct FixedCard {
    const char* module;
    const char* id;
    WidgetType type;
    WidgetPriority priority;
    const char* title;
    char16_t icon;
    const char* iconAsset; // null: none
    bool isDismissible;
};

const FixedCard kFixedCards[] = {
    { "analytics", "analytics_engagement", WidgetType::info, WidgetPriority::medium, "Your Social Media", 0xE191,
        "assets/icons/trending_up.svg", true },
    { "cash_position", "cash_position", WidgetType::info, WidgetPriority::high, "Cash Position", 0xE204, nullptr, true },
    { "competitors", "competitors_recent", WidgetType::info, WidgetPriority::medium, "Competitors", 0xE1A4,
        "assets/icons/contacts.svg", true },
    { "party_constituency_heat_map", "party_constituency_heat_map", WidgetType::info, WidgetPriority::high,
        "Constituency Heat Map", 0xE0E8, "assets/icons/region.svg", false },
    { "conversations", "conversations_new", WidgetType::info, WidgetPriority::medium, "News & Social Media", 0xE116,
        "assets/icons/conversation.svg", true },
    { "engagement_queue", "engagement_queue", WidgetType::info, WidgetPriority::high, "Public Comments", 0xE117, nullptr,
        true },
    { "goals", "goals_active", WidgetType::info, WidgetPriority::medium, "Goals", 0xE0D1, "assets/icons/target.svg", true },
    { "inbox_queue", "inbox_queue", WidgetType::info, WidgetPriority::high, "Emails", 0xE10F, nullptr, true },
    { "invoices", "invoices", WidgetType::info, WidgetPriority::high, "Invoices", 0xE3D3, nullptr, true },
    { "mentions_dossier", "mentions_dossier_latest", WidgetType::info, WidgetPriority::medium, "Digital Mentions", 0xE04E,
        "assets/icons/mentions.svg", true },
    { "messaging_queue", "messaging_queue", WidgetType::info, WidgetPriority::high, "Direct Messages", 0xE40D, nullptr,
        true },
    { "reviews_queue", "reviews_queue", WidgetType::info, WidgetPriority::high, "Reviews", 0xE176, nullptr, true },
    { "spending", "spending", WidgetType::info, WidgetPriority::high, "Spending", 0xE3D3, nullptr, true },
    { "tasks", "tasks_overdue", WidgetType::alert, WidgetPriority::low, "Tasks", 0xE1D0, "assets/icons/tasks.svg", true },
    { "vendor_health", "vendor_health", WidgetType::info, WidgetPriority::medium, "Vendor Health", 0xE37F,
        "assets/icons/social-media.svg", true },
    // Generic list cards: the module id is the card id, the card priority follows the sort key.
    { "news_watch", "news_watch", WidgetType::info, WidgetPriority::medium, "Stories to watch", 0xE0CC, nullptr, true },
    { "retail_bills", "retail_bills", WidgetType::info, WidgetPriority::high, "Today's Bills & Avg Ticket", 0xE0CC, nullptr,
        true },
    { "retail_attendance", "retail_attendance", WidgetType::info, WidgetPriority::medium, "Staff Attendance", 0xE617,
        nullptr, true },
    { "floor_pulse", "floor_pulse", WidgetType::info, WidgetPriority::high, "Camera Floor Pulse", 0xE1A5, nullptr, true },
    { "support-queue", "support-queue", WidgetType::info, WidgetPriority::high, "Support", 0xE101, nullptr, true },
};

} // namespace

// What every provider shares: the card's fixed fields and metadata, the provider table, a payload that
// does not read, no orchestrator, taps and dismissals.
class ProviderFrameTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void fixedFields()
    {
        PayloadOrchestrator orchestrator;
        for (const FixedCard& expected : kFixedCards) {
            const QString module = QString::fromLatin1(expected.module);
            const char* payload = R"({"areaKey":"money","previewItems":[],"stray":1})";
            const QList<HomeWidget> cards = cardsOf(orchestrator, module, payload);
            QCOMPARE(cards.size(), 1);
            const HomeWidget& card = cards.first();
            QCOMPARE(card.id, QString::fromLatin1(expected.id));
            QVERIFY2(card.id.startsWith(module), expected.module);
            QCOMPARE(card.type, expected.type);
            QCOMPARE(card.priority, expected.priority);
            QCOMPARE(card.title, QString::fromUtf8(expected.title));
            QCOMPARE(card.icon, expected.icon);
            QCOMPARE(card.iconAsset,
                    expected.iconAsset ? std::optional<QString>(QString::fromLatin1(expected.iconAsset)) : std::nullopt);
            QCOMPARE(card.isDismissible, expected.isDismissible);
            QVERIFY(card.isFresh);
            QVERIFY(card.createdAt.isValid());
            QVERIFY(!card.actionLabel && !card.actionRoute);
            QCOMPARE(card.metadata, buildWidgetMetadata(payloadOf(payload)));
        }
    }

    void colours_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<uint>("color");
        QTest::newRow("social") << QStringLiteral("analytics") << QByteArray("{}") << 0xFF201C16u;
        QTest::newRow("news") << QStringLiteral("conversations") << QByteArray("{}") << 0xFF0078D4u;
        QTest::newRow("generic") << QStringLiteral("leads") << QByteArray("{}") << 0xFFD97548u;
        QTest::newRow("vendors calm") << QStringLiteral("vendor_health") << QByteArray("{}") << 0xFF201C16u;
        QTest::newRow("vendors broken") << QStringLiteral("vendor_health")
                                        << QByteArray(R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"broken","value":"1"},{"label":"attention","value":"2"}]}})")
                                        << 0xFFE53E3Eu;
        QTest::newRow("vendors quiet") << QStringLiteral("vendor_health") << QByteArray(R"({"trackingHealthCount":1})")
                                       << 0xFF8A5F00u;
    }

    void colours()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, payload);
        QFETCH(uint, color);
        PayloadOrchestrator orchestrator;
        QCOMPARE(cardsOf(orchestrator, module, payload.constData()).first().color.rgba(), color);
    }

    // The start-up registers 41 providers, one per module, each answering for the module of its row.
    void tableBuildsEveryProvider()
    {
        QSet<QString> modules;
        for (const HomeWidgetProviderEntry& entry : AppModules::widgetProviders()) {
            const std::shared_ptr<WidgetProvider> provider = makeWidgetProvider(entry);
            QVERIFY2(provider, qPrintable(entry.moduleId));
            QCOMPARE(provider->moduleId(), entry.moduleId);
            QCOMPARE(provider->priority(), entry.priority);
            QVERIFY2(entry.isGeneric() == (entry.icon != 0), qPrintable(entry.moduleId));
            modules.insert(provider->moduleId());
        }
        QCOMPARE(modules.size(), 41);
        QVERIFY(!makeWidgetProvider(HomeWidgetProviderEntry { QStringLiteral("NoSuchWidgetProvider"),
                QStringLiteral("nothing"), QString(), 1, QString() }));
    }

    // The start-up hands every row of the table to the dashboard's orchestrator, which builds its provider.
    void startUpRegistersEveryProvider()
    {
        ServiceLocator locator;
        WidgetOrchestrator orchestrator;
        locator.setWidgetOrchestrator(&orchestrator);
        AppModules::setServiceLocator(&locator);
        AppModules::resetForTesting();
        const ProviderOutcome<bool> started = runProviderCall([]() -> QCoro::Task<bool> {
            co_await AppModules::initialize();
            co_return true;
        }());
        AppModules::setServiceLocator(nullptr);
        AppModules::resetForTesting();
        QCOMPARE(started.error, std::nullopt);
        QCOMPARE(orchestrator.providerCount(), 41);
        QSet<QString> expected;
        for (const HomeWidgetProviderEntry& entry : AppModules::widgetProviders())
            expected.insert(entry.moduleId);
        QCOMPARE(orchestrator.registeredProviderModuleIds(), expected);
    }

    // A value of the wrong type fails that provider's card build, and no other provider's.
    void brokenPayloadFailsOnlyItsCard_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("rows not a list") << QStringLiteral("leads") << QByteArray(R"({"previewItems":{"a":1}})");
        QTest::newRow("remainder not a number") << QStringLiteral("sales_mix") << QByteArray(R"({"previewRemainder":"7"})");
        QTest::newRow("grid stats not a list") << QStringLiteral("bookings")
                                               << QByteArray(R"({"previewVisual":{"kind":"statGrid","stats":{}}})");
        QTest::newRow("queue items not a list") << QStringLiteral("reviews_queue") << QByteArray(R"({"actionQueue":{"items":3}})");
        QTest::newRow("headline not text") << QStringLiteral("inbox_queue") << QByteArray(R"({"analysis":{"headline":[]}})");
        QTest::newRow("first row not an object") << QStringLiteral("cash_position") << QByteArray(R"({"previewItems":["x"]})");
        QTest::newRow("count not a number") << QStringLiteral("goals") << QByteArray(R"({"activeCount":"4"})");
        QTest::newRow("quiet not a number") << QStringLiteral("vendor_health") << QByteArray(R"({"trackingHealthCount":true})");
        QTest::newRow("growth not a number") << QStringLiteral("analytics") << QByteArray(R"({"summary":{"growthRate":"4"}})");
        QTest::newRow("platform not an object") << QStringLiteral("analytics") << QByteArray(R"({"platforms":[{},3]})");
        QTest::newRow("recent not a list") << QStringLiteral("conversations") << QByteArray(R"({"recent":{}})");
        QTest::newRow("report flag not boolean") << QStringLiteral("mentions_dossier") << QByteArray(R"({"hasReport":1})");
        QTest::newRow("platform count not a number") << QStringLiteral("mentions_dossier")
                                                     << QByteArray(R"({"latestReport":{"totalMentions":2,"byPlatform":{"x":"2"}}})");
        QTest::newRow("count with a fraction") << QStringLiteral("tasks") << QByteArray(R"({"overdueCount":1.5})");
        QTest::newRow("task not an object") << QStringLiteral("tasks")
                                            << QByteArray(R"({"staleCount":1,"staleTasks":[{},null]})");
    }

    void brokenPayloadFailsOnlyItsCard()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, payload);
        PayloadOrchestrator orchestrator;
        const ProviderOutcome<QList<HomeWidget>> broken = tryCardsOf(orchestrator, module, payload.constData());
        QVERIFY2(broken.payloadError, qPrintable(broken.error.value_or(QStringLiteral("no error"))));
        // The provider still answers that it has a payload, and a neighbour builds its card as before.
        QVERIFY(runProviderCall(tableProvider(module)->hasWidgets()).value);
        QCOMPARE(cardsOf(orchestrator, QStringLiteral("vendor_health"), "{}").first().subtitle,
                std::optional<QString>(QStringLiteral("No connected accounts yet")));
    }

    void withoutPayloadOrOrchestrator()
    {
        {
            PayloadOrchestrator orchestrator;
            for (const char* module : { "goals", "leads", "inbox_queue" }) {
                const std::shared_ptr<WidgetProvider> provider = tableProvider(QString::fromLatin1(module));
                QVERIFY(!QCoro::waitFor(provider->hasWidgets()));
                QVERIFY(QCoro::waitFor(provider->getWidgets()).isEmpty());
            }
        }
        QVERIFY(!ServiceLocator::instance().widgetOrchestrator());
        for (const char* module : { "goals", "leads" }) {
            const std::shared_ptr<WidgetProvider> provider = tableProvider(QString::fromLatin1(module));
            const QString expected = QStringLiteral("WidgetOrchestrator not initialized. Call AppModules.initialize() first.");
            QCOMPARE(runProviderCall(provider->hasWidgets()).error, std::optional<QString>(expected));
            QCOMPARE(runProviderCall(provider->getWidgets()).error, std::optional<QString>(expected));
        }
    }

    // A member sees the cards whose kind their team permits: the task card needs "task_view", the emails
    // card shows to every member.
    void membersSeeWhatTheirPermissionsAllow()
    {
        PayloadOrchestrator orchestrator;
        QList<HomeWidget> cards;
        for (const char* module : { "tasks", "inbox_queue", "calendar", "analytics", "leads" })
            cards += cardsOf(orchestrator, QString::fromLatin1(module), "{}");
        auto shownTo = [&](const QStringList& granted) {
            const WidgetPermissionContext member { false, [granted](const QString& key) { return granted.contains(key); } };
            QStringList ids;
            for (const HomeWidget& card : WidgetPermissionFilter::filter(cards, member))
                ids << card.id;
            return ids;
        };
        QCOMPARE(shownTo({}), QStringList({ QStringLiteral("inbox_queue"), QStringLiteral("leads") }));
        QCOMPARE(shownTo({ QStringLiteral("task_view"), QStringLiteral("calendar_view") }),
                QStringList({ QStringLiteral("tasks_overdue"), QStringLiteral("inbox_queue"), QStringLiteral("calendar"),
                        QStringLiteral("leads") }));
    }

    // A tap or a dismissal only prints the provider's line; the generic provider prints nothing.
    void tapsAndDismissalsOnlyLog()
    {
        LogCapture log(QStringLiteral("quenby.dashboard"));
        QCoro::waitFor(tableProvider(QStringLiteral("goals"))->onWidgetTapped(QStringLiteral("goals_active")));
        QCoro::waitFor(tableProvider(QStringLiteral("tasks"))->onWidgetDismissed(QStringLiteral("tasks_overdue")));
        QCoro::waitFor(tableProvider(QStringLiteral("leads"))->onWidgetTapped(QStringLiteral("leads")));
        QCoro::waitFor(tableProvider(QStringLiteral("leads"))->onWidgetDismissed(QStringLiteral("leads")));
        QCOMPARE(log.texts(),
                QStringList({ QStringLiteral("[GoalsProvider] Widget tapped: goals_active"),
                        QStringLiteral("[TaskProvider] Widget dismissed: tasks_overdue") }));
    }
};

QUENBY_TEST(ProviderFrameTest)

#include "provider_frame_test.moc"
