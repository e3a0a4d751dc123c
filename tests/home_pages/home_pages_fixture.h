// What the home page tests share: the stand-in service behind the application's client (the dashboard stream
// of this fixture's cards, the dashboard configuration, the page's resync and digest audio), a real orchestrator
// whose providers turn each streamed module into one card, a signed-in session, the page's fake audio player, and
// a window with the tree's configuration model.
//
//     HomePagesFixture fx;
//     fx.cards = { fx.card("tasks", "Tasks") };
//     auto* page = fx.openPage();
//     QTRY_COMPARE(fx.body()->widgets().size(), 1);
#pragma once

#include "api_session_fixture.h"
#include "dashboard_test_fixtures.h"
#include "fake_home_audio_player.h"
#include "seed_dashboard_config.h"
#include "seed_home_desk.h"
#include "stand_in_service.h"
#include "widget_helpers.h"

#include "config/service_locator.h"
#include "models/home/widget_provider.h"
#include "models/session/session_context.h"
#include "models/session/user.h"
#include "pages/dashboard/v2_dashboard_page.h"
#include "services/auth/auth_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "services/diagnostics/diagnostics_reporter.h"
#include "state/screen_context_registry.h"
#include "toolkit/app_scope.h"
#include "toolkit/completer.h"
#include "toolkit/fake_clock.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>

#include <memory>

// One card per streamed module, read from the payload: id = module, title = "title", metadata = the payload. While
// `gate` is set, a read waits until the gate opens and then answers with what it saw when it started.
class HomePagesProvider : public WidgetProvider {
public:
    struct Gate {
        bool closed = false;
        int waiting = 0;
        Completer<bool> opened;
    };

    HomePagesProvider(QString module, int priority, WidgetOrchestrator* orchestrator, std::shared_ptr<Gate> gate)
        : module_(std::move(module))
        , priority_(priority)
        , orchestrator_(orchestrator)
        , gate_(std::move(gate))
    {
    }
    QString moduleId() const override { return module_; }
    int priority() const override { return priority_; }
    QCoro::Task<bool> hasWidgets() override { co_return orchestrator_->getModuleData(module_).has_value(); }
    QCoro::Task<QList<HomeWidget>> getWidgets() override
    {
        const std::optional<QJsonObject> data = orchestrator_->getModuleData(module_);
        QList<HomeWidget> out;
        if (data) {
            HomeWidget card;
            card.id = module_;
            card.title = data->value("title").toString();
            card.metadata = *data;
            out.append(card);
        }
        if (gate_->closed) {
            std::shared_ptr<Gate> gate = gate_;
            ++gate->waiting;
            Completer<bool> opened = gate->opened;
            co_await opened.wait();
            --gate->waiting;
        }
        co_return out;
    }

private:
    QString module_;
    int priority_;
    WidgetOrchestrator* orchestrator_;
    std::shared_ptr<Gate> gate_;
};

class HomePagesFixture {
public:
    static inline const QStringList kModules { "tasks", "calendar", "tasks_overdue", "reviews_queue", "money", "silent" };

    ApiSessionFixture fx;
    FakeClock timers;
    std::shared_ptr<HomePagesProvider::Gate> gate = std::make_shared<HomePagesProvider::Gate>();
    std::shared_ptr<seed_dashboard_config::State> config = std::make_shared<seed_dashboard_config::State>();
    std::unique_ptr<WidgetOrchestrator> orchestrator;
    std::unique_ptr<QWidget> window;
    AppScope* scope = nullptr;
    QPointer<V2DashboardPage> page;
    QPointer<FakeHomeAudioPlayer> player;
    // The modules the stream sends (module-update objects); `failStream` answers 500 instead.
    QJsonArray modules;
    bool failStream = false;
    // The stream never answers (the page stays compiling).
    bool holdStream = false;
    int streams = 0;

    HomePagesFixture()
    {
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        signInOwnWorkspace(QStringLiteral("user-desk"), QStringLiteral("desk@example.com"));
        DiagnosticsReporter::resetForTest();
        DiagnosticsReporter::setClock(&fx.clock);
        ScreenContextRegistry::dashboard().clearAll();

        fx.service.route("GET", "/dashboard/stream", [this](const StandInRequest&, StandInReply& reply) {
            ++streams;
            if (holdStream) {
                reply.hold();
                return;
            }
            if (failStream) {
                reply.sendError(500, QStringLiteral("the dashboard could not be computed"));
                return;
            }
            QByteArray body;
            QJsonArray served;
            for (const QJsonValue& module : std::as_const(modules)) {
                body += StandInService::sseEvent("module-update", QJsonDocument(module.toObject()).toJson(QJsonDocument::Compact));
                served.append(module.toObject().value("module"));
            }
            body += StandInService::sseEvent("complete", QJsonDocument(QJsonObject { { "served", served } }).toJson(QJsonDocument::Compact));
            reply.sendChunked({ { body } });
        });
        fx.service.route("GET", "/dashboard/freshness", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "stamps", QJsonObject {} } });
        });
        fx.service.route("GET", "/dashboard/areas", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonArray {}); });
        fx.service.route("POST", "/diagnostics/client-failure", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "notified", true } });
        });
        config->seed = QJsonObject { { "seedLayoutId", "owner-default" }, { "canEdit", true }, { "customizations", QJsonArray {} } };
        config->config = config->seed;
        QStringList shapes;
        for (const QString& module : kModules)
            shapes << module + "-shape";
        setCustomizations(shapes);
        seed_dashboard_config::serve(fx.service, config);
        seed_home_desk::serve(fx.service);
        seed_home_desk::resyncs().clear();

        orchestrator = std::make_unique<WidgetOrchestrator>(nullptr, memoryBoxedWidgetCache(&timers));
        orchestrator->setClock(&timers);
        for (int i = 0; i < kModules.size(); ++i)
            orchestrator->registerProvider(std::make_shared<HomePagesProvider>(kModules.at(i), 50 - i, orchestrator.get(), gate));
        ServiceLocator::instance().setWidgetOrchestrator(orchestrator.get());
        WidgetOrchestrator* held = orchestrator.get();
        setModuleShapeIdLookup([held](const QString& module) { return held->getShapeIdForModule(module); });

        V2DashboardHooks::hooks().audioPlayer = [this](QObject* parent) -> HomeAudioPlayer* {
            auto* fake = new FakeHomeAudioPlayer(parent);
            player = fake;
            return fake;
        };
    }

    ~HomePagesFixture()
    {
        // Requests still arriving while the session fixture winds down must not reach this object.
        fx.service.route("GET", "/dashboard/stream", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(503, QStringLiteral("closing"));
        });
        openGate();
        delete page;
        window.reset();
        QCoreApplication::processEvents();
        V2DashboardHooks::hooks().audioPlayer = {};
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        setModuleShapeIdLookup({});
        orchestrator.reset();
        AuthService::instance().setCachedSessionContextForTesting(std::nullopt);
        AuthService::instance().setCurrentUser(std::nullopt);
        DiagnosticsReporter::resetForTest();
        ScreenContextRegistry::dashboard().clearAll();
    }

    // A module update: the card's title, its shape id (`<module>-shape` unless given), a playable first row when
    // `audio`, and the area.
    static QJsonObject module(const QString& id, const QString& title, const QString& shape = {}, bool audio = false)
    {
        QJsonObject row { { "id", id + "-row" }, { "title", title + " row" } };
        if (audio)
            row.insert("meta", QJsonObject { { "audioPlayable", true } });
        QJsonObject data { { "title", title },
                           { "shapeId", shape.isEmpty() ? id + "-shape" : shape },
                           { "previewItems", QJsonArray { row } },
                           { "supportedSizes", QJsonArray { "small", "medium", "large" } } };
        return QJsonObject { { "module", id }, { "shapeId", shape.isEmpty() ? id + "-shape" : shape }, { "data", data },
                             { "computedAt", "2026-03-02T09:30:00.000Z" } };
    }

    void setCustomizations(const QStringList& shapes)
    {
        QJsonArray list;
        for (int i = 0; i < shapes.size(); ++i)
            list.append(QJsonObject { { "shapeId", shapes.at(i) }, { "size", "medium" }, { "order", i }, { "hidden", false } });
        config->seed.insert("customizations", list);
        config->config = config->seed;
    }

    // The window with its tree's models and the page in it, shown.
    V2DashboardPage* openPage(bool ownWorkspace = true)
    {
        if (!ownWorkspace) {
            SessionContext session = *AuthService::instance().cachedSessionContext();
            session.hasOwnWorkspace = false;
            AuthService::instance().setCachedSessionContextForTesting(session);
        }
        window = std::make_unique<QWidget>();
        scope = new AppScope(window.get());
        scope->setModel<DashboardConfigViewModel>(new DashboardConfigViewModel);
        page = new V2DashboardPage(window.get());
        testing_kit::showAt(window.get(), QSize(1280, 800));
        page->setGeometry(window->rect());
        page->show();
        return page;
    }

    DashboardBody* body() const { return page ? page->body() : nullptr; }
    DashboardConfigViewModel* configModel() const { return scope->model<DashboardConfigViewModel>(); }

    static QStringList registryKeys()
    {
        QStringList out;
        if (const std::optional<ScreenSnapshot> snapshot = ScreenContextRegistry::dashboard().snapshot()) {
            for (const ScreenSnapshotModule& module : snapshot->modules)
                out << module.moduleId;
        }
        return out;
    }

    // Releases the readers held at the gate.
    void openGate()
    {
        gate->closed = false;
        gate->opened.complete(true);
        gate->opened = Completer<bool>();
    }
};
