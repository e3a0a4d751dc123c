#include "config/app_modules.h"
#include "config/service_locator.h"
#include "config/tracking_surfaces.h"
#include "startup_test_support.h"
#include "test_registry.h"
#include "toolkit/completer.h"
#include "toolkit/fake_clock.h"

#include <QtTest>

#include <stdexcept>

// Stands in for the dashboard's orchestrator: its cache opens when the test says so, and it can refuse
// the first provider once.
class StandInOrchestrator : public WidgetOrchestratorPort {
public:
    Completer<bool> cacheOpened;
    int initializeCalls = 0;
    bool failFirstRegistration = false;
    QHash<QString, int> registrations; // per module id
    QStringList ids;

    QCoro::Task<> initialize() override
    {
        ++initializeCalls;
        const Completer<bool> opened = cacheOpened;
        co_await opened.wait();
    }
    void registerProvider(const HomeWidgetProviderEntry& provider) override
    {
        if (std::exchange(failFirstRegistration, false))
            throw std::runtime_error("provider table locked");
        if (!ids.contains(provider.moduleId))
            ids.append(provider.moduleId);
        ++registrations[provider.moduleId];
    }
    int providerCount() const override { return int(ids.size()); }
};

namespace {

QCoro::Task<> appModulesTestCall(int* done, QStringList* errors)
{
    try {
        co_await AppModules::initialize();
        ++*done;
    } catch (const std::exception& error) {
        errors->append(QString::fromUtf8(error.what()));
    }
}

} // namespace

class AppModulesTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        locator_ = std::make_unique<ServiceLocator>();
        AppModules::setServiceLocator(locator_.get());
        AppModules::resetForTesting();
        created_.clear();
        AppModules::setOrchestratorFactory([this] {
            auto* orchestrator = new StandInOrchestrator;
            orchestrator->setParent(locator_.get());
            orchestrator->failFirstRegistration = failNextFirstRegistration_;
            created_.append(orchestrator);
            return orchestrator;
        });
        failNextFirstRegistration_ = false;
    }
    void cleanup()
    {
        AppModules::setOrchestratorFactory(nullptr);
        AppModules::setServiceLocator(nullptr);
        AppModules::resetForTesting();
        locator_.reset();
    }

    void overlappingStartsShareOneOrchestrator()
    {
        StartupOutputCapture output;
        int done = 0;
        QStringList errors;
        appModulesTestCall(&done, &errors);
        appModulesTestCall(&done, &errors);
        QCOMPARE(created_.size(), 1);
        created_[0]->cacheOpened.complete(true);
        QTRY_COMPARE(done, 2);
        QVERIFY(errors.isEmpty());
        QCOMPARE(locator_->widgetOrchestrator(), created_[0].data());
        QCOMPARE(created_[0]->providerCount(), 41);
        for (int count : created_[0]->registrations)
            QCOMPARE(count, 1);
        QVERIFY(output.lines().contains(QStringLiteral("[AppModules] \u2705 Registered 41 widget providers")));

        appModulesTestCall(&done, &errors);
        QCOMPARE(done, 3);
        QVERIFY(output.lines().contains(QStringLiteral("[AppModules] Already initialized, skipping")));
        QCOMPARE(created_.size(), 1);
    }

    void failedStartAfterRegistrationReusesTheOrchestrator()
    {
        failNextFirstRegistration_ = true;
        int done = 0;
        QStringList errors;
        appModulesTestCall(&done, &errors);
        created_[0]->cacheOpened.complete(true);
        QTRY_COMPARE(errors, QStringList { QStringLiteral("provider table locked") });
        QVERIFY(!AppModules::isInitialized());
        QCOMPARE(locator_->widgetOrchestrator(), created_[0].data()); // stays registered

        // The next start goes again, on the same orchestrator (and the same disk cache).
        appModulesTestCall(&done, &errors);
        QTRY_COMPARE(done, 1);
        QCOMPARE(created_.size(), 1);
        QCOMPARE(created_[0]->initializeCalls, 1);
        QCOMPARE(created_[0]->providerCount(), 41);
        QVERIFY(AppModules::isInitialized());
    }

    void failedCacheOpenStartsAgainNextTime()
    {
        int done = 0;
        QStringList errors;
        AppModules::setOrchestratorFactory([this]() -> WidgetOrchestratorPort* {
            if (created_.isEmpty()) {
                created_.append(nullptr);
                throw std::runtime_error("disk cache locked");
            }
            auto* orchestrator = new StandInOrchestrator;
            orchestrator->setParent(locator_.get());
            orchestrator->cacheOpened.complete(true);
            created_.append(orchestrator);
            return orchestrator;
        });
        appModulesTestCall(&done, &errors);
        QTRY_COMPARE(errors, QStringList { QStringLiteral("disk cache locked") });
        QVERIFY(!locator_->widgetOrchestrator());
        appModulesTestCall(&done, &errors);
        QTRY_COMPARE(done, 1);
        QVERIFY(locator_->widgetOrchestrator());
    }

    void providerTableHoldsDistinctModules()
    {
        const auto& providers = AppModules::widgetProviders();
        QCOMPARE(providers.size(), 41);
        QSet<QString> ids;
        for (const auto& provider : providers)
            ids.insert(provider.moduleId);
        QCOMPARE(ids.size(), 41);
        QCOMPARE(providers.at(39).moduleId, QStringLiteral("support-queue"));
        QVERIFY(providers.at(39).isGeneric());
        QCOMPARE(providers.at(22).providerClass, QStringLiteral("InvoicesWidgetProvider"));
    }

    void orchestratorWaitersAreReleasedOrTimeOut()
    {
        FakeClock clock;
        locator_->setClock(&clock);
        std::optional<WidgetOrchestratorPort*> got;
        QString failure;
        auto wait = [&]() -> QCoro::Task<> {
            try {
                got = co_await locator_->widgetOrchestratorAsync();
            } catch (const WidgetOrchestratorUnavailable& error) {
                failure = QString::fromUtf8(error.what());
            }
        };
        wait();
        clock.advance(ServiceLocator::kOrchestratorWaitMs - 1);
        StandInOrchestrator orchestrator;
        locator_->setWidgetOrchestrator(&orchestrator);
        QTRY_VERIFY(got.has_value());
        QCOMPARE(*got, &orchestrator);

        ServiceLocator empty;
        empty.setClock(&clock);
        auto waitEmpty = [&]() -> QCoro::Task<> {
            try {
                co_await empty.widgetOrchestratorAsync();
            } catch (const WidgetOrchestratorUnavailable& error) {
                failure = QString::fromUtf8(error.what());
            }
        };
        waitEmpty();
        clock.advance(ServiceLocator::kOrchestratorWaitMs);
        QTRY_COMPARE(failure,
            QStringLiteral("WidgetOrchestrator was not registered within 30s \u2014 AppModules.initialize() failed or never ran."));
    }

    void trackingSurfaces_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("productGiven");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("firstTimeSetup");
        QTest::newRow("product wins over provider") << "zoho_crm" << true << "razorpay"
                                                    << QStringList { "leads", "deals", "contacts" } << true;
        QTest::newRow("empty product: provider") << "" << true << "razorpay" << QStringList { "payments", "refunds" } << true;
        QTest::newRow("no product: provider") << "" << false << "zoho_desk" << QStringList { "tickets", "contacts" } << true;
        QTest::newRow("unknown keys") << "nope" << true << "nada" << QStringList {} << false;
        QTest::newRow("known product with no surfaces") << "microsoft_outlook" << true << "nada" << QStringList {} << true;
    }

    void trackingSurfaces()
    {
        QFETCH(QString, product);
        QFETCH(bool, productGiven);
        QFETCH(QString, provider);
        QFETCH(QStringList, keys);
        QFETCH(bool, firstTimeSetup);
        const std::optional<QString> productKey = productGiven ? std::optional<QString>(product) : std::nullopt;
        QStringList got;
        for (const auto& surface : trackingSurfacesFor(productKey, provider))
            got.append(surface.key);
        QCOMPARE(got, keys);
        QCOMPARE(hasFirstTimeSetup(productKey, provider), firstTimeSetup);
    }

    void demoCameraStreams()
    {
        QCOMPARE(demoCameraStreamFor(QStringLiteral("CAM_02")),
            std::optional<QString>(QStringLiteral("https://media.quenby.app/demo_feed/demo2")));
        QCOMPARE(demoCameraStreamFor(QStringLiteral("CAM_05")), std::nullopt);
    }

private:
    std::unique_ptr<ServiceLocator> locator_;
    QList<QPointer<StandInOrchestrator>> created_;
    bool failNextFirstRegistration_ = false;
};

QUENBY_TEST(AppModulesTest)

#include "app_modules_test.moc"
