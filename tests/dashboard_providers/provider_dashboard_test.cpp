#include "test_registry.h"

#include "api_session_fixture.h"
#include "dashboard_test_fixtures.h"
#include "local_service_seeds.h"
#include "stand_in_service.h"

#include "config/app_modules.h"
#include "config/service_locator.h"
#include "models/session/user.h"
#include "services/auth/auth_service.h"
#include "services/dashboard/widget_cache_service.h"
#include "services/dashboard/widget_orchestrator.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QLocale>
#include <QTest>

#include <memory>

namespace {

QByteArray providerDashboardUpdate(const char* module, const char* data)
{
    const QJsonObject update { { QStringLiteral("module"), QString::fromLatin1(module) },
        { QStringLiteral("data"), QJsonDocument::fromJson(QByteArray(data)).object() },
        { QStringLiteral("computedAt"), QStringLiteral("2026-03-02T09:30:00.000Z") } };
    return StandInService::sseEvent("module-update", QJsonDocument(update).toJson(QJsonDocument::Compact));
}

// Runs a task to its end with the event loop turning; true when it finished without an error.
bool providerDashboardRun(QCoro::Task<> task, QString* error = nullptr)
{
    auto state = std::make_shared<std::pair<bool, std::optional<QString>>>(false, std::nullopt);
    [](QCoro::Task<> t, std::shared_ptr<std::pair<bool, std::optional<QString>>> out) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception& failure) {
            out->second = QString::fromUtf8(failure.what());
        }
        out->first = true;
    }(std::move(task), state);
    if (!QTest::qWaitFor([&] { return state->first; }, 10000))
        return false;
    if (error && state->second)
        *error = *state->second;
    return !state->second;
}

} // namespace

// The providers behind the dashboard's orchestrator, fed by the dashboard's stream: each module's payload
// becomes its card, and a payload that does not read costs only its own card.
class ProviderDashboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void streamedPayloadsBecomeCards()
    {
        ApiSessionFixture fx(true);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedDashboardStream(fx.service, LocalHost::General);
        User user;
        user.id = QStringLiteral("user-a");
        user.email = QStringLiteral("user-a@example.com");
        AuthService::instance().setCurrentUser(user);
        WidgetOrchestrator::resetProcessStateForTesting();

        const QByteArray body = providerDashboardUpdate("reviews_queue", R"({"actionQueue":{"items":[{},{},{}]}})")
                + providerDashboardUpdate("vendor_health",
                        R"({"previewVisual":{"kind":"statGrid","stats":[{"label":"healthy","value":"1"}]}})")
                + providerDashboardUpdate("leads", R"({"previewItems":{"rows":2}})")
                + providerDashboardUpdate("goals", R"({"activeCount":2})")
                + StandInService::sseEvent("complete", R"({"served":["reviews_queue","vendor_health","leads","goals"]})");
        fx.service.route("GET", "/dashboard/stream", [body](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked({ { body } });
        });

        auto cache = memoryBoxedWidgetCache(&fx.clock);
        WidgetOrchestrator orchestrator(nullptr, cache);
        orchestrator.setClock(&fx.clock);
        // The start-up registers the orchestrator and the providers of the table.
        ServiceLocator::instance().setWidgetOrchestrator(&orchestrator);
        AppModules::resetForTesting();
        QString startError;
        QVERIFY2(providerDashboardRun(AppModules::initialize(), &startError), qPrintable(startError));

        QVERIFY(providerDashboardRun([&]() -> QCoro::Task<> { co_await orchestrator.getAllWidgets(); }()));
        QTRY_VERIFY(!orchestrator.isStreaming());
        QList<HomeWidget> cards;
        QVERIFY(providerDashboardRun([&]() -> QCoro::Task<> {
            cards = co_await orchestrator.getAllWidgets({ .skipBackgroundFetch = true });
        }()));

        QHash<QString, std::optional<QString>> subtitles;
        for (const HomeWidget& card : cards)
            subtitles.insert(card.id, card.subtitle);
        QCOMPARE(subtitles.value(QStringLiteral("reviews_queue")),
                std::optional<QString>(QStringLiteral("3 reviews \u00B7 drafted replies ready")));
        QCOMPARE(subtitles.value(QStringLiteral("vendor_health")),
                std::optional<QString>(QStringLiteral("1 account healthy")));
        QCOMPARE(subtitles.value(QStringLiteral("goals_active")), std::optional<QString>(QStringLiteral("2 active goals")));
        // The leads payload's rows are not a list: only its card is missing.
        QVERIFY(!subtitles.contains(QStringLiteral("leads")));
        QCOMPARE(cards.size(), 3);

        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        AppModules::resetForTesting();
        AuthService::instance().setCurrentUser(std::nullopt);
    }
};

QUENBY_TEST(ProviderDashboardTest)

#include "provider_dashboard_test.moc"
