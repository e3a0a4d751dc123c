#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "routed_app_window.h"
#include "seed_messaging.h"
#include "widget_helpers.h"

#include "pages/messaging/conversation_messages_page.h"
#include "services/chat/conversation_side_services.h"
#include "services/connections/vendor_accounts_service.h"
#include "services/messaging/literal_dispatcher.h"
#include "services/messaging/messaging_thread_conversation_data_source.h"
#include "state/floating_composer_session.h"
#include "theme/primary_button.h"
#include "toolkit/route.h"
#include "toolkit/router.h"
#include "widgets/chat/conversation_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// The vendor catalogue of the stand-in, as a test reads it.
VendorList threadTestCatalogue(const QString& instagramState, const QString& messengerState = QStringLiteral("on"))
{
    const QJsonObject json = QJsonDocument::fromJson(QStringLiteral(R"({"vendors": [
        {"key": "other", "productCards": [], "accounts": []},
        {"key": "meta",
         "productCards": [
           {"key": "meta_facebook", "surfaces": [{"product": "meta_messenger"}],
            "items": [{"id": "page:page-harbour", "loginConnectionId": "login-1"}, {"id": "page:page-lone"}]},
           {"key": "meta_instagram", "surfaces": [{}, {"product": "meta_instagram_dm"}],
            "items": [{"id": "ig:ig-harbour", "loginConnectionId": "login-1"}, {"id": "ig:ig-elsewhere", "loginConnectionId": "login-9"}]}],
         "accounts": [
           {"connectionIds": ["login-0"], "products": []},
           {"connectionIds": ["login-1"], "products": [{"key": "meta_messenger", "state": "%2"},
                                                       {"key": "meta_instagram_dm", "state": "%1"}]}]}]})")
                                                         .arg(instagramState, messengerState)
                                                         .toUtf8())
                                 .object();
    QString why;
    const std::optional<VendorList> list = VendorList::fromJson(json, &why);
    Q_ASSERT_X(list, "threadTestCatalogue", qPrintable(why));
    return *list;
}

} // namespace

// The thread page over the stand-in service: its transcript, header, states and the rules it decides by.
class ConversationMessagesPageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedMessaging(fx_->service, LocalHost::General);
        fx_->service.route("GET", "/pending-actions", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "items", QJsonArray {} } });
        });
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        session_ = std::make_unique<FloatingComposerSession>();
    }
    void cleanup()
    {
        window_.reset();
        ConversationMessagesPage::draftCardFactory() = {};
        session_.reset();
        VendorAccountsService::clear();
        fx_.reset();
    }

    void routeValuesAndTheirDefaults()
    {
        ConversationMessagesPageParams params;
        std::optional<RouteState> seen;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/messaging/a%2Fb?recipientId=r%201&name=Dana%20W");
        config.routes = { Route::page(QStringLiteral("/messaging/:conversationId"), [&](const RouteState& state) -> QWidget* {
            params = ConversationMessagesPageParams::fromRoute(state);
            return new QWidget;
        }) };
        window_ = std::make_unique<QWidget>();
        showRoutes(*window_, std::move(config), QSize(400, 300));
        QCOMPARE(params.conversationId, QStringLiteral("a/b"));
        QCOMPARE(params.platform, QStringLiteral("facebook")); // a link without a platform opens a Messenger thread
        QCOMPARE(params.pageId, QString());
        QCOMPARE(params.recipientId, std::optional<QString>("r 1"));
        QCOMPARE(params.igAccountId, std::nullopt);
        QCOMPARE(params.name, std::optional<QString>("Dana W"));
        QVERIFY(params.location);
    }

    void platformWordings_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<QString>("channel");
        QTest::newRow("whatsapp") << "whatsapp" << "WHATSAPP" << "WhatsApp";
        QTest::newRow("WhatsApp") << "WhatsApp" << "WHATSAPP" << "Messenger"; // the channel compares exactly
        QTest::newRow("instagram") << "instagram" << "INSTAGRAM-DM" << "Instagram DM";
        QTest::newRow("facebook") << "facebook" << "FACEBOOK-MESSENGER" << "Messenger";
        QTest::newRow("messenger") << "Messenger" << "FACEBOOK-MESSENGER" << "Messenger";
        QTest::newRow("other") << "tiktok" << "TIKTOK" << "Messenger";
    }
    void platformWordings()
    {
        QFETCH(QString, platform);
        QFETCH(QString, canonical);
        QFETCH(QString, channel);
        QCOMPARE(ConversationMessagesPage::canonicalPlatform(platform), canonical);
        QCOMPARE(ConversationMessagesPage::channelLabelFor(platform), channel);
    }

    void showsTheThreadOldestFirstWithOutgoingAtTheRight()
    {
        ConversationMessagesPage* page = openThread(danaParams());
        QTRY_COMPARE(page->view()->rowIds(), (QStringList { "fb-dana-m1", "fb-dana-m2", "fb-dana-m3", "fb-dana-m4" }));
        testing_kit::drainEvents();
        // Drafts of this thread are asked for with the canonical platform.
        QTRY_VERIFY(fx_->service.lastRequest("GET", "/pending-actions"));
        QCOMPARE(fx_->service.lastRequest("GET", "/pending-actions")->queryItem("platform"), QStringLiteral("FACEBOOK-MESSENGER"));
        QCOMPARE(fx_->service.lastRequest("GET", "/pending-actions")->queryItem("threadId"), QStringLiteral("fb-dana"));

        QWidget* incoming = page->view()->rowOf(QStringLiteral("fb-dana-m1"));
        QWidget* outgoing = page->view()->rowOf(QStringLiteral("fb-dana-m2"));
        QVERIFY(incoming && outgoing);
        QWidget* outBubble = outgoing->findChild<QWidget*>(QStringLiteral("threadBubbleOutgoing"));
        QWidget* inBubble = incoming->findChild<QWidget*>(QStringLiteral("threadBubbleIncoming"));
        QVERIFY(outBubble && inBubble);
        const int middle = page->view()->width() / 2;
        QVERIFY(outBubble->mapTo(page->view(), QPoint(outBubble->width(), 0)).x() > middle);
        QVERIFY(inBubble->mapTo(page->view(), QPoint(0, 0)).x() < middle);
        QVERIFY(outBubble->width() <= ConversationMessagesPage::kBubbleMaxWidth);
        QCOMPARE(incoming->findChild<QWidget*>(QStringLiteral("threadAvatar"))->accessibleName(), QStringLiteral("D"));
        QVERIFY(!outgoing->findChild<QWidget*>(QStringLiteral("threadAvatar")));
        QCOMPARE(inBubble->findChild<QLabel*>(QStringLiteral("threadBubbleText"))->text(), QStringLiteral("Hi! Are you open on Sunday?"));
        QVERIFY(inBubble->findChild<QLabel*>(QStringLiteral("threadBubbleTime"))->text().contains(QRegularExpression("^\\d{1,2}:\\d\\d [AP]M$")));

        // Header: the name and the channel.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("threadChannel"))->text(), QStringLiteral("Messenger"));
        QCOMPARE(page->title(), QStringLiteral("Dana Whitfield"));

        // The first load scrolls to the bottom.
        QScrollBar* bar = page->view()->scrollBar();
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void bubbleContentByKind_data()
    {
        QTest::addColumn<QJsonObject>("metadata");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unsupported");
        QTest::addColumn<QString>("avatar"); // "" when none
        QTest::newRow("incoming") << QJsonObject { { "fromName", "noor" }, { "outgoing", false } } << "Hello" << false << "N";
        QTest::newRow("nameless") << QJsonObject { { "outgoing", false } } << "Hi" << false << "?";
        QTest::newRow("unsupported") << QJsonObject { { "fromName", "Sam" }, { "outgoing", false }, { "unsupported", true } } << "" << true
                                     << "S";
        QTest::newRow("outgoing") << QJsonObject { { "fromName", "You" }, { "outgoing", true } } << "Sure" << false << "";
    }
    void bubbleContentByKind()
    {
        QFETCH(QJsonObject, metadata);
        QFETCH(QString, text);
        QFETCH(bool, unsupported);
        QFETCH(QString, avatar);
        std::unique_ptr<QWidget> row(ConversationMessagesPage::buildMessageBubble(
            ConversationMessage { "m", QDateTime::currentDateTimeUtc(), text, metadata, std::nullopt }, 0, 1));
        QCOMPARE(row->findChild<QWidget*>(QStringLiteral("threadUnsupported")) != nullptr, unsupported);
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("threadBubbleText")) != nullptr, !unsupported);
        QWidget* letter = row->findChild<QWidget*>(QStringLiteral("threadAvatar"));
        QCOMPARE(letter ? letter->accessibleName() : QString(), avatar);
    }

    void aFailedLoadShowsTheErrorAndRetryRecovers()
    {
        int calls = 0;
        fx_->service.route("GET", "/social-messaging/conversations/:cid/messages", [&](const StandInRequest&, StandInReply& reply) {
            if (++calls == 1)
                reply.sendError(503, QStringLiteral("Service unavailable"));
            else
                reply.sendData(QJsonObject { { "data", QJsonArray { QJsonObject { { "id", "x1" }, { "message", "Back again" } } } } });
        });
        ConversationMessagesPage* page = openThread(danaParams());
        QTRY_COMPARE(page->view()->showing(), ConversationView::Showing::error);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("threadErrorMessage"))->text(), QStringLiteral("Failed to load messages"));
        QCOMPARE(fx_->sink.notices.size(), 0);
        testing_kit::click(page->findChild<PrimaryButton*>(QStringLiteral("threadRetry")));
        QTRY_COMPARE(page->view()->rowIds(), QStringList { "x1" });
    }

    void anEmptyThreadSaysSo()
    {
        fx_->service.route("GET", "/whatsapp/messaging/conversations/:phone/messages", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "data", QJsonArray {} } });
        });
        ConversationMessagesPageParams params;
        params.conversationId = QStringLiteral("+1 555 0142");
        params.platform = QStringLiteral("whatsapp");
        params.pageId = QStringLiteral("self");
        ConversationMessagesPage* page = openThread(params);
        QTRY_COMPARE(page->view()->showing(), ConversationView::Showing::empty);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("threadEmpty"))->text(), QStringLiteral("No messages in this conversation"));
        QCOMPARE(page->title(), QStringLiteral("Conversation"));
        QTRY_VERIFY(fx_->service.lastRequest("GET", "/pending-actions"));
        QCOMPARE(fx_->service.lastRequest("GET", "/pending-actions")->queryItem("platform"), QStringLiteral("WHATSAPP"));
    }

    void messagesOffIsReadFromTheCatalogue_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("instagramState");
        QTest::addColumn<std::optional<bool>>("off");
        QTest::newRow("instagram off") << "instagram" << "ig-harbour" << "off" << std::optional<bool>(true);
        QTest::newRow("an unknown state is off") << "instagram" << "ig-harbour" << "paused" << std::optional<bool>(true);
        QTest::newRow("needs consent is on") << "instagram" << "ig-harbour" << "needs_consent" << std::optional<bool>(false);
        QTest::newRow("messenger on") << "facebook" << "page-harbour" << "off" << std::optional<bool>(false);
        QTest::newRow("no login connection") << "facebook" << "page-lone" << "off" << std::optional<bool>();
        QTest::newRow("unknown account") << "instagram" << "ig-nobody" << "off" << std::optional<bool>();
        QTest::newRow("no account with the login: on") << "instagram" << "ig-elsewhere" << "off" << std::optional<bool>(false);
    }
    void messagesOffIsReadFromTheCatalogue()
    {
        QFETCH(QString, platform);
        QFETCH(QString, account);
        QFETCH(QString, instagramState);
        QFETCH(std::optional<bool>, off);
        QCOMPARE(ConversationMessagesPage::messagesOffIn(threadTestCatalogue(instagramState), platform, account), off);
        QCOMPARE(ConversationMessagesPage::messagesOffIn(VendorList {}, platform, account), std::nullopt);
    }

    void theCatalogueServiceReadsTheStandInAndRemembersIt()
    {
        QVERIFY(!VendorAccountsService::lastFetched());
        const VendorList list = fx_->run(VendorAccountsService::fetchVendorList());
        QVERIFY(VendorAccountsService::lastFetched());
        QCOMPARE(ConversationMessagesPage::messagesOffIn(list, QStringLiteral("instagram"), QString::fromLatin1(seed_messaging::kIgAccountId)),
            std::optional<bool>(true));
        QCOMPARE(ConversationMessagesPage::messagesOffIn(list, QStringLiteral("facebook"), QString::fromLatin1(seed_messaging::kPageId)),
            std::optional<bool>(false));

        fx_->service.route("GET", "/connections/vendor-accounts", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "vendors", QJsonArray { QJsonValue(3) } } });
        });
        bool failed = false;
        QCoro::waitFor([](bool& failed) -> QCoro::Task<> {
            try {
                co_await VendorAccountsService::fetchVendorList();
            } catch (const std::exception&) {
                failed = true;
            }
        }(failed));
        QVERIFY(failed);
        QVERIFY(VendorAccountsService::lastFetched()); // the last good one stays
        QCOMPARE(fx_->sink.notices.size(), 0);
    }

    void bindsTheComposerByPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("conversation");
        QTest::addColumn<std::optional<QString>>("recipient");
        QTest::addColumn<std::optional<QString>>("igAccount");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("targetKey"); // "" when the thread declares nothing
        QTest::addColumn<QString>("addressee");
        const std::optional<QString> none;
        QTest::newRow("whatsapp by phone") << "whatsapp" << "+1 555 0142" << none << none << std::optional<QString>("Priya")
                                           << "whatsapp_dm:contactPhone=+1 555 0142" << "Priya";
        QTest::newRow("messenger") << "facebook" << "fb-dana" << std::optional<QString>("psid-dana") << none << none
                                   << "fb_dm:conversationId=fb-dana;pageId=page-harbour;recipientId=psid-dana" << "fb-dana";
        QTest::newRow("messenger without recipient") << "facebook" << "fb-dana" << none << none << none << "" << "";
        QTest::newRow("instagram") << "instagram" << "ig-sam" << std::optional<QString>("igsid-sam") << std::optional<QString>("ig-harbour")
                                   << std::optional<QString>("sam")
                                   << "ig_dm:conversationId=ig-sam;igAccountId=ig-harbour;pageId=page-harbour;recipientId=igsid-sam" << "sam";
        QTest::newRow("instagram without account") << "instagram" << "ig-sam" << std::optional<QString>("igsid-sam") << none << none << ""
                                                   << "";
    }
    void bindsTheComposerByPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(QString, conversation);
        QFETCH(std::optional<QString>, recipient);
        QFETCH(std::optional<QString>, igAccount);
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, targetKey);
        QFETCH(QString, addressee);
        ConversationMessagesPageParams params;
        params.platform = platform;
        params.conversationId = conversation;
        params.pageId = platform == QLatin1String("whatsapp") ? QStringLiteral("self") : QString::fromLatin1(seed_messaging::kPageId);
        params.recipientId = recipient;
        params.igAccountId = igAccount;
        params.name = name;
        ConversationMessagesPage* page = openThread(params);
        QTRY_VERIFY(!page->view()->rowIds().isEmpty()); // the thread shows either way
        testing_kit::drainEvents();
        if (targetKey.isEmpty()) {
            QVERIFY(!page->capabilities());
            QCOMPARE(session_->capabilities(), ComposerCapabilities::aiOnly());
            return;
        }
        QVERIFY(page->capabilities());
        QCOMPARE(session_->capabilities(), page->capabilities());
        QCOMPARE(session_->declaredRoute(), std::optional<QString>(router_->location().value()));
        const LiteralSendBinding binding = *page->capabilities()->literalBinding;
        QCOMPARE(binding.targetKey(), targetKey);
        QCOMPARE(binding.addressee, addressee);
        QCOMPARE(session_->pendingActionsService(), page->pendingActions());
        if (platform != QLatin1String("instagram")) { // the seed turns Instagram messages off
            QCOMPARE(page->capabilities()->modes().size(), 3);
            QCOMPARE(session_->mode(), ComposerMode::you);
        }
        // Only Messenger and Instagram threads ask whether messages are off.
        QTRY_COMPARE(fx_->service.requestsTo("GET", "/connections/vendor-accounts").size(), platform == QLatin1String("whatsapp") ? 0 : 1);

        // Leaving the page gives the composer back its defaults.
        router_->go(QStringLiteral("/messaging"));
        QTRY_COMPARE(session_->capabilities(), ComposerCapabilities::aiOnly());
    }

    void aLiteralSendShowsTheWordsAtOnce()
    {
        fx_->clock.setNow(QDateTime::currentDateTimeUtc()); // the seed's messages are of today
        ConversationMessagesPage* page = openThread(danaParams());
        QTRY_COMPARE(page->view()->rowIds().size(), 4);
        QTRY_VERIFY(page->capabilities());
        fx_->run(LiteralDispatcher::send(*page->capabilities()->literalBinding, QStringLiteral("Yes, oat milk every day.")));
        QCOMPARE(page->view()->rowIds().size(), 5);
        const QString sent = page->view()->rowIds().last();
        QVERIFY(sent.startsWith(QStringLiteral("local_")));
        QVERIFY(page->view()->rowOf(sent)->findChild<QWidget*>(QStringLiteral("threadBubbleOutgoing")));
        QScrollBar* bar = page->view()->scrollBar();
        QTRY_COMPARE(bar->value(), bar->maximum());

        // A refused send (the WhatsApp thread whose reply window closed) adds nothing.
        ConversationMessagesPageParams closed;
        closed.platform = QStringLiteral("whatsapp");
        closed.conversationId = QString::fromLatin1(seed_messaging::kClosedWhatsAppThread);
        closed.pageId = QStringLiteral("self");
        closed.name = QStringLiteral("Tom Becker");
        page = openThread(closed);
        QTRY_COMPARE(page->view()->rowIds().size(), 1);
        QTRY_VERIFY(page->capabilities());
        bool refused = false;
        QCoro::waitFor([](LiteralSendBinding binding, bool& refused) -> QCoro::Task<> {
            try {
                co_await LiteralDispatcher::send(binding, QStringLiteral("Happy birthday!"));
            } catch (const std::exception&) {
                refused = true;
            }
        }(*page->capabilities()->literalBinding, refused));
        QVERIFY(refused);
        testing_kit::drainEvents();
        QCOMPARE(page->view()->rowIds().size(), 1);
    }

    void pendingDraftsDimWhileTheUserTypesOverThem()
    {
        fx_->service.route("GET", "/pending-actions", [](const StandInRequest& request, StandInReply& reply) {
            const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
            QJsonArray items;
            if (request.queryItem("threadId") == QLatin1String("fb-dana")) {
                items.append(QJsonObject { { "id", "pa-1" }, { "actionType", "DM_REPLY" }, { "status", "PENDING" }, { "createdAt", at },
                    { "payload", QJsonObject { { "threadId", "fb-dana" }, { "text", "We have oat and almond milk." } } } });
                items.append(QJsonObject { { "id", "pa-0" }, { "actionType", "DM_REPLY" }, { "status", "EXECUTED" }, { "createdAt", at },
                    { "payload", QJsonObject { { "threadId", "fb-dana" }, { "text", "We are open 8 until 2." } } } });
            }
            reply.sendData(QJsonObject { { "items", items } });
        });
        // The drafts take the rows the reply card's factory builds.
        QList<MessagingThreadConversationDataSource*> sources;
        ConversationMessagesPage::draftCardFactory() = [&](const HitlInterruptCell& cell, MessagingThreadConversationDataSource* source) {
            sources << source;
            auto* row = new QLabel(cell.id);
            row->setObjectName(QStringLiteral("draftRow"));
            return row;
        };
        ConversationMessagesPage* page = openThread(danaParams());
        QTRY_COMPARE(session_->activePendingActionId(), std::optional<QString>("pa-1"));
        QTRY_COMPARE(page->findChildren<QLabel*>(QStringLiteral("draftRow")).size(), 2);
        QCOMPARE(sources.first(), page->dataSource());
        const auto dimmedCells = [page] {
            QStringList ids;
            for (const HitlInterruptCell& cell : page->dataSource()->hitlCells()) {
                if (cell.payload.value(QStringLiteral("dimmed")).toBool())
                    ids << cell.id;
            }
            return ids;
        };
        QVERIFY(dimmedCells().isEmpty());

        session_->setMode(ComposerMode::you);
        session_->setDraft(QStringLiteral("Sure thing"));
        testing_kit::drainEvents();
        fx_->clock.advance(ConversationMessagesPage::kDimDelayMs - 1);
        testing_kit::drainEvents();
        QVERIFY(dimmedCells().isEmpty());
        session_->setDraft(QStringLiteral("Sure thing, see you")); // each change starts the wait again
        testing_kit::drainEvents();
        fx_->clock.advance(ConversationMessagesPage::kDimDelayMs - 1);
        testing_kit::drainEvents();
        QVERIFY(dimmedCells().isEmpty());
        fx_->clock.advance(1);
        testing_kit::drainEvents();
        QCOMPARE(dimmedCells(), QStringList { "pa-1" }); // only the PENDING draft

        // Blank words undo it after the same wait.
        session_->setDraft(QStringLiteral("   "));
        testing_kit::drainEvents();
        fx_->clock.advance(ConversationMessagesPage::kDimDelayMs);
        testing_kit::drainEvents();
        QVERIFY(dimmedCells().isEmpty());
        QVERIFY(!page->dimmed());
    }

    void messagesOffLeavesOnlyYou()
    {
        ConversationMessagesPageParams params;
        params.platform = QStringLiteral("instagram");
        params.conversationId = QStringLiteral("ig-sam");
        params.pageId = QString::fromLatin1(seed_messaging::kPageId);
        params.igAccountId = QString::fromLatin1(seed_messaging::kIgAccountId);
        params.recipientId = QStringLiteral("igsid-sam");
        ConversationMessagesPage* page = openThread(params);
        QTRY_VERIFY(page->capabilities() && page->capabilities()->sendOffReason);
        QCOMPARE(*page->capabilities()->sendOffReason, QStringLiteral("You turned off messages for this account."));
        QCOMPARE(page->capabilities()->modes().size(), 1);
        QCOMPARE(page->capabilities()->modes().first().label, QStringLiteral("You"));
        QCOMPARE(session_->capabilities(), page->capabilities());
        QCOMPARE(session_->mode(), ComposerMode::you);

        // A later catalogue that turns them on restores the three modes; one that says nothing changes nothing.
        page->applyMessagesOff(threadTestCatalogue(QStringLiteral("on")));
        QVERIFY(!page->capabilities()->sendOffReason);
        QCOMPARE(page->capabilities()->modes().size(), 3);
        QCOMPARE(session_->capabilities(), page->capabilities());
        const ComposerCapabilitiesPtr on = page->capabilities();
        page->applyMessagesOff(VendorList {});
        page->applyMessagesOff(threadTestCatalogue(QStringLiteral("needs_consent")));
        QCOMPARE(page->capabilities(), on);

        // A failing catalogue leaves the composer as bound.
        fx_->service.route("GET", "/connections/vendor-accounts", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        VendorAccountsService::clear();
        page = openThread(params);
        QTRY_VERIFY(page->capabilities());
        QTRY_COMPARE(fx_->service.requestsTo("GET", "/connections/vendor-accounts").size(), 2);
        testing_kit::drainEvents();
        QVERIFY(!page->capabilities()->sendOffReason);
        QCOMPARE(fx_->sink.notices.size(), 0);
    }

    void comingBackDeclaresAgainAndRefreshesTheDrafts()
    {
        ConversationMessagesPage* page = openThread(danaParams());
        QTRY_VERIFY(page->capabilities());
        QCOMPARE(session_->capabilities(), page->capabilities());
        const QString threadLocation = router_->location().value();
        QCoro::connect(router_->push(QStringLiteral("/elsewhere")), window_.get(), [](const QVariant&) {});
        QTRY_COMPARE(router_->location().value(), QStringLiteral("/elsewhere"));
        // The page on top declares its own.
        auto other = std::make_shared<ComposerCapabilities>();
        other->literalBinding = LiteralSendBinding::pageOwned(QStringLiteral("Email"), QStringLiteral("Ana"), QStringLiteral("t-1"));
        session_->declareCapabilities(other, QStringLiteral("/elsewhere"));
        const int draftReads = int(fx_->service.requestsTo("GET", "/pending-actions").size());

        QVERIFY(router_->pop());
        QTRY_COMPARE(router_->location().value(), threadLocation);
        QTRY_COMPARE(session_->capabilities(), page->capabilities());
        QTRY_COMPARE(int(fx_->service.requestsTo("GET", "/pending-actions").size()), draftReads + 1);
    }

private:
    static ConversationMessagesPageParams danaParams()
    {
        ConversationMessagesPageParams params;
        params.conversationId = QString::fromLatin1(seed_messaging::kFacebookThread);
        params.pageId = QString::fromLatin1(seed_messaging::kPageId);
        params.recipientId = QStringLiteral("psid-dana");
        params.name = QStringLiteral("Dana Whitfield");
        return params;
    }

    ConversationMessagesPage* openThread(ConversationMessagesPageParams params)
    {
        window_ = std::make_unique<QWidget>();
        RouterConfig config;
        config.initialLocation = QStringLiteral("/messaging/thread");
        FloatingComposerSession* session = session_.get();
        Clock* clock = &fx_->clock;
        config.routes = locationPages({ "/messaging", "/elsewhere" });
        config.routes.insert(config.routes.begin(), Route::page(QStringLiteral("/messaging/:conversationId"),
            [params, session, clock](const RouteState& state) -> QWidget* {
                ConversationMessagesPageParams shown = params;
                shown.location = state.location;
                return new ConversationMessagesPage(shown, session, clock);
            }));
        router_ = showRoutes(*window_, std::move(config), QSize(1000, 800));
        auto* page = window_->findChild<ConversationMessagesPage*>();
        Q_ASSERT(page);
        return page;
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<FloatingComposerSession> session_;
    std::unique_ptr<QWidget> window_;
    Router* router_ = nullptr;
};

QUENBY_TEST(ConversationMessagesPageTest)
#include "conversation_messages_page_test.moc"
