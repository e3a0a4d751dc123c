#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "pages/messaging/messaging_conversation_tile.h"
#include "pages/messaging/messaging_page.h"
#include "routed_app_window.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "theme/ui/elegant/surfaces/elegant_empty_state.h"
#include "theme/ui/responsive/width_band.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "toolkit/router.h"
#include "view_models/messaging/messaging_inbox_model.h"
#include "widget_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

// The inbox page over the stand-in service: its states, its tiles and where a tile leads.
class MessagingPageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedMessaging(fx_->service, LocalHost::General);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        cache_ = std::make_unique<MessagingConversationCache>();
    }
    void cleanup()
    {
        window_.reset();
        cache_.reset();
        fx_.reset();
    }

    // Loaded: one tile per thread, newest first; a press (mouse or keyboard) opens the thread.
    void tilesOpenTheirThread()
    {
        MessagingPage* page = openPage();
        QTRY_COMPARE(page->stateName(), QStringLiteral("list"));
        // Each account's threads join the list as they arrive.
        QTRY_COMPARE(page->tiles().size(), 6);
        const QList<MessagingConversationTile*> tiles = page->tiles();
        QCOMPARE(tiles.first()->params().displayName, QStringLiteral("Dana Whitfield"));
        QCOMPARE(tiles.first()->params().accountLabel, std::optional<QString>(QStringLiteral("Harbour Lane Coffee")));
        QCOMPARE(tiles.first()->params().unreadCount, 2);
        QVERIFY(tiles.first()->params().platformIcon); // no platform chosen: icons show
        QCOMPARE(tiles.first()->accessibleName(), QStringLiteral("Dana Whitfield, 2 unread"));
        QCOMPARE(page->deck()->params().stats.at(0).value, QStringLiteral("6"));
        QCOMPARE(page->deck()->params().stats.at(1).value, QStringLiteral("4"));
        QVERIFY(page->deck()->params().stats.at(1).color);

        testing_kit::click(tiles.first());
        QTRY_COMPARE(router_->location().value(),
                     QStringLiteral("/messaging/fb-dana?platform=facebook&pageId=page-harbour&recipientId=psid-dana&name=Dana%20Whitfield"));
        router_->pop();
        QTRY_COMPARE(router_->location().value(), QStringLiteral("/messaging"));
        MessagingConversationTile* whatsapp = page->tiles().at(1);
        whatsapp->setFocus(Qt::TabFocusReason);
        QTest::keyClick(whatsapp, Qt::Key_Return);
        QTRY_VERIFY(router_->location().value().startsWith(QStringLiteral("/messaging/%2B1%20555%200142?platform=whatsapp")));
    }

    // The search narrows the tiles at every keystroke; one chosen platform hides the platform icons.
    void searchAndPlatformFilter()
    {
        MessagingPage* page = openPage();
        QTRY_COMPARE(page->stateName(), QStringLiteral("list"));
        page->searchController().setValue(QStringLiteral("LAKE"));
        QTRY_COMPARE(page->tiles().size(), 2);
        page->searchController().setValue(QString());
        page->model()->togglePlatform(QStringLiteral("INSTAGRAM"));
        QTRY_VERIFY(!page->tiles().isEmpty() && !page->tiles().first()->params().platformIcon);
        QCOMPARE(page->tiles().size(), 2);
        QCOMPARE(page->tiles().first()->params().displayName, QStringLiteral("sam.loves.latte"));
        QCOMPARE(page->deck()->params().filters.at(0).label, QStringLiteral("Instagram"));
        QVERIFY(page->deck()->params().filtersActive);

        page->model()->togglePlatform(QStringLiteral("INSTAGRAM"));
        page->model()->togglePlatform(QStringLiteral("TWITTER"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("comingSoon"));
        auto* soon = page->findChild<ElegantEmptyState*>();
        QVERIFY(soon);
    }

    // A failed account load shows the error view; its retry loads again.
    void errorViewRetries()
    {
        auto failing = std::make_shared<bool>(true);
        fx_->service.route("GET", "/sm-accounts/", [failing](const StandInRequest& request, StandInReply& reply) {
            if (*failing) {
                reply.sendError(500, QStringLiteral("down"));
                return;
            }
            reply.sendData(QJsonObject { { "accounts", QJsonArray {} } });
            Q_UNUSED(request)
        });
        MessagingPage* page = openPage();
        QTRY_COMPARE(page->stateName(), QStringLiteral("error"));
        auto* error = page->findChild<FriendlyErrorView*>();
        QVERIFY(error);
        QVERIFY(error->actionButton());
        QVERIFY(fx_->sink.notices.isEmpty()); // the page words it, no toast besides
        *failing = false;
        testing_kit::click(error->actionButton());
        // Without accounts the WhatsApp inbox is still asked for.
        QTRY_COMPARE(page->stateName(), QStringLiteral("list"));
        QCOMPARE(page->tiles().size(), 2);
    }

    void emptyInbox()
    {
        fx_->service.route("GET", "/whatsapp/messaging/conversations", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "data", QJsonArray {} } });
        });
        fx_->service.route("GET", "/social-messaging/conversations", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "data", QJsonArray {} } });
        });
        MessagingPage* page = openPage();
        QTRY_COMPARE(page->stateName(), QStringLiteral("empty"));
        QVERIFY(page->tiles().isEmpty());
    }

private:
    MessagingPage* openPage()
    {
        window_ = std::make_unique<QWidget>();
        RouterConfig config;
        config.initialLocation = QStringLiteral("/messaging");
        config.routes = locationPages({ "/messaging/:conversationId" });
        Clock* clock = &fx_->clock;
        MessagingConversationCache* cache = cache_.get();
        config.routes.insert(config.routes.begin(),
                             Route::page(QStringLiteral("/messaging"), [clock, cache](const RouteState&) -> QWidget* { return new MessagingPage(clock, cache); }));
        router_ = showRoutes(*window_, std::move(config), QSize(1100, 900));
        MessagingPage* page = window_->findChild<MessagingPage*>();
        Q_ASSERT(page);
        return page;
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<MessagingConversationCache> cache_;
    std::unique_ptr<QWidget> window_;
    Router* router_ = nullptr;
};

QUENBY_TEST(MessagingPageTest)
#include "messaging_page_test.moc"
