// The chat body against the stand-in service: opening the demo conversation, older pages held in place,
// load failures, a new chat's first turn, switching conversations, and the refresh rules.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "routes/conversation_route.h"
#include "services/auth/auth_service.h"
#include "services/chat/chat_service.h"
#include "state/floating_composer_session.h"
#include "theme/clean_button.h"
#include "toolkit/route.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

struct ChatBodyFixture {
    ApiSessionFixture fx;
    ChatBodyFixture()
    {
        seedConversations(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::Assistant);
        fx.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
    }

    std::unique_ptr<ChatWidget> open(ChatWidgetConfig config)
    {
        config.clock = &fx.clock;
        auto body = std::make_unique<ChatWidget>(std::move(config));
        return body;
    }

    int requestsFor(const QString& path) const { return int(fx.service.requestsTo("GET", path).size()); }
};

// Where the bottom of a row's content sits in the transcript's column (the scroll offset not taken off).
int chatBodyRowBottom(ChatWidget& body, const QString& id)
{
    QWidget* row = body.conversationView()->rowOf(id);
    return row ? row->mapTo(body.conversationView()->scrollArea()->widget(), QPoint(0, row->height())).y() : INT_MIN;
}

QString chatBodyLabelText(QWidget* root, const QString& name)
{
    for (QLabel* label : root->findChildren<QLabel*>(name)) {
        if (label->isVisibleTo(root))
            return label->text();
    }
    return {};
}

CleanButton* chatBodyErrorAction(QWidget* root)
{
    for (CleanButton* button : root->findChildren<CleanButton*>(QStringLiteral("chatErrorAction"))) {
        if (button->isVisibleTo(root))
            return button;
    }
    return nullptr;
}

} // namespace

class ChatWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture_ = std::make_unique<ChatBodyFixture>(); }
    void cleanup() { fixture_.reset(); }

    void demoOpensAtItsNewestPageAndOlderPagesKeepTheRowsInPlace()
    {
        auto body = fixture_->open({ .conversationId = QString::fromLatin1(kChatDemoConversationId) });
        ConversationView* view = body->conversationView();
        QCOMPARE(view->showing(), ConversationView::Showing::loading);
        QVERIFY(testing_kit::showAt(body.get(), QSize(900, 700)));
        QTRY_COMPARE(view->showing(), ConversationView::Showing::rows);

        QStringList ids = view->rowIds();
        QCOMPARE(ids.size(), 50);
        QCOMPARE(ids.first(), QStringLiteral("demo-m071"));
        QCOMPARE(ids.last(), QStringLiteral("demo-m120"));
        testing_kit::settleAnimations();
        QScrollBar* bar = view->scrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(!body->showsScrollButton());

        // Scrolling to the top loads page 2; the rows on screen stay where they were.
        for (const QString& page : { QStringLiteral("2"), QStringLiteral("3") }) {
            // The top row at rest, seen from the top of the transcript.
            const QString anchor = view->rowIds().first();
            const int before = chatBodyRowBottom(*body, anchor);
            QSignalSpy held(body.get(), &ChatWidget::olderPageHeld);
            bar->setValue(0);
            QVERIFY(body->showsScrollButton());
            QVERIFY(held.wait(5000));
            testing_kit::drainEvents();
            QCOMPARE(chatBodyRowBottom(*body, anchor) - bar->value(), before);
            const auto request = fixture_->fx.service.lastRequest("GET", QStringLiteral("/conversations/demo-conversation"));
            QCOMPARE(request->queryItem("page"), page);
        }
        ids = view->rowIds();
        QCOMPARE(ids.size(), kChatDemoMessageCount);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), kChatDemoMessageCount);
        QCOMPARE(ids.first(), QStringLiteral("demo-m001"));
        QVERIFY(!body->chatService()->hasMoreMessages());

        // At the top with nothing older: no further request.
        const int requests = fixture_->requestsFor(QStringLiteral("/conversations/demo-conversation"));
        bar->setValue(1);
        bar->setValue(0);
        testing_kit::drainEvents();
        QCOMPARE(fixture_->requestsFor(QStringLiteral("/conversations/demo-conversation")), requests);
    }

    void demoRowsUseTheirViews()
    {
        auto body = fixture_->open({ .conversationId = QString::fromLatin1(kChatDemoConversationId) });
        QVERIFY(testing_kit::showAt(body.get(), QSize(900, 700)));
        ConversationView* view = body->conversationView();
        QTRY_COMPARE(view->showing(), ConversationView::Showing::rows);
        // A run of three interrupts holding a pending one is one group at its first message.
        QCOMPARE(view->rowOf(QStringLiteral("demo-m115"))->objectName(), QStringLiteral("chatPendingApprovalGroup"));
        QCOMPARE(view->rowOf(QStringLiteral("demo-m116"))->height(), 0);
        QCOMPARE(view->rowOf(QStringLiteral("demo-m117"))->height(), 0);
        QCOMPARE(view->rowOf(QStringLiteral("demo-m113"))->objectName(), QStringLiteral("interruptRetryingRow"));
        QCOMPARE(view->rowOf(QStringLiteral("demo-m118"))->objectName(), QStringLiteral("chatUserBubbleRow"));
        QCOMPARE(view->rowOf(QStringLiteral("demo-m120"))->objectName(), QStringLiteral("chatAnswerBubbleRow"));
        // The progress note of turn 53 takes no room.
        QCOMPARE(view->rowOf(QStringLiteral("demo-m108"))->height(), 0);
    }

    void loadFailuresShowTheirErrorView_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::newRow("server error offers a retry") << QStringLiteral("flaky") << QStringLiteral("I couldn't load this conversation.")
                                                     << QStringLiteral("Try again");
        QTest::newRow("unknown id offers a new chat") << QStringLiteral("no-such-chat")
                                                      << QStringLiteral("This conversation isn't available any more.")
                                                      << QStringLiteral("Start a new chat");
    }
    void loadFailuresShowTheirErrorView()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, action);
        auto calls = std::make_shared<int>(0);
        fixture_->fx.service.route("GET", "/conversations/flaky", [calls](const StandInRequest&, StandInReply& reply) {
            if (++*calls == 1) {
                reply.sendError(500, QStringLiteral("boom"));
                return;
            }
            reply.sendData(QJsonObject { { "id", "flaky" }, { "title", "Flaky" },
                                         { "messages", QJsonArray { QJsonObject { { "id", "f1" }, { "content", "Back again" },
                                                                                  { "role", "assistant" } } } },
                                         { "totalMessages", 1 } });
        });
        auto body = fixture_->open({ .conversationId = id });
        QVERIFY(testing_kit::showAt(body.get(), QSize(800, 600)));
        QTRY_COMPARE(body->conversationView()->showing(), ConversationView::Showing::error);
        QTRY_COMPARE(chatBodyLabelText(body.get(), QStringLiteral("chatErrorTitle")), title);
        QTRY_VERIFY(chatBodyErrorAction(body.get()));
        CleanButton* button = chatBodyErrorAction(body.get());
        QCOMPARE(button->params().text, action);
        if (action == QLatin1String("Try again")) {
            testing_kit::click(button);
            QTRY_COMPARE(body->conversationView()->showing(), ConversationView::Showing::rows);
            QCOMPARE(body->conversationView()->rowIds(), QStringList { QStringLiteral("f1") });
        }
    }

    void newChatFromTheRouteSendsItsQueryAfter100Ms()
    {
        RouteState state;
        state.path = QStringLiteral("/conversation/new");
        state.location = QStringLiteral("/conversation/new?query=Hello");
        state.pathParameters.insert(QStringLiteral("id"), QStringLiteral("new"));
        state.queryItems.append({ QStringLiteral("query"), QStringLiteral("Hello") });
        ChatWidgetConfig config = conversationRouteConfig(state);
        QVERIFY(config.primary);
        QVERIFY(!config.conversationId);
        auto body = fixture_->open(std::move(config));
        QVERIFY(testing_kit::showAt(body.get(), QSize(900, 700)));
        QVERIFY(body->startedNew());

        testing_kit::drainEvents();
        fixture_->fx.clock.advance(99);
        testing_kit::drainEvents();
        QVERIFY(fixture_->fx.service.requestsTo("POST", "/conversation/respond").isEmpty());
        fixture_->fx.clock.advance(1);
        QVERIFY(fixture_->fx.service.waitForRequest("POST", "/conversation/respond"));
        QCOMPARE(fixture_->fx.service.lastRequest("POST", "/conversation/respond")->json().toObject().value("command").toString(),
                 QStringLiteral("Hello"));

        ChatService* chat = body->chatService();
        QTRY_VERIFY(!chat->isStreaming() && !chat->isSending() && chat->messages().size() == 2
                    && chat->messages().last().content.contains(QStringLiteral("“Hello”")));
        QVERIFY(chat->conversationId()->startsWith(QStringLiteral("demo-chat-")));
        QCOMPARE(chat->messages().last().suggestedPrompts().size(), 2);
        QCOMPARE(chat->messages().last().artifacts().size(), 1);
        QCOMPARE(body->conversationView()->showing(), ConversationView::Showing::rows);
        QCOMPARE(body->conversationView()->rowIds().size(), 2);
    }

    void existingConversationSendsItsQueryOnlyWithoutUserMessages_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("sends");
        QTest::newRow("transcript with the user's messages") << QString::fromLatin1(kChatDemoConversationId) << false;
        QTest::newRow("conversation without messages") << QStringLiteral("conv-7") << true;
    }
    void existingConversationSendsItsQueryOnlyWithoutUserMessages()
    {
        QFETCH(QString, id);
        QFETCH(bool, sends);
        auto body = fixture_->open({ .conversationId = id, .initialQuery = QStringLiteral("Summarise this") });
        QSignalSpy ready(body.get(), &ChatWidget::setUpFinished);
        QVERIFY(testing_kit::showAt(body.get(), QSize(800, 600)));
        QVERIFY(ready.count() > 0 || ready.wait(5000));
        testing_kit::drainEvents();
        fixture_->fx.clock.advance(ChatWidget::kAutoSendDelayMs);
        if (sends) {
            QVERIFY(fixture_->fx.service.waitForRequest("POST", "/conversation/respond"));
            QCOMPARE(fixture_->fx.service.lastRequest("POST", "/conversation/respond")->json().toObject().value("conversationId").toString(), id);
        } else {
            testing_kit::drainEvents();
            QVERIFY(fixture_->fx.service.requestsTo("POST", "/conversation/respond").isEmpty());
        }
    }

    void anotherConversationIdMovesTheServiceAndTheComposer()
    {
        FloatingComposerSession composer;
        auto body = fixture_->open({ .conversationId = QStringLiteral("conv-2"), .primary = true, .composerSession = &composer });
        QVERIFY(testing_kit::showAt(body.get(), QSize(900, 700)));
        QTRY_COMPARE(body->conversationView()->rowIds(), QStringList { QStringLiteral("conv-2-m1") });
        QTRY_COMPARE(composer.chatService(), body->chatService());
        QCOMPARE(composer.conversationId(), QStringLiteral("conv-2"));

        body->setConversationId(QString::fromLatin1(kChatDemoConversationId));
        QTRY_COMPARE(body->conversationView()->rowIds().size(), 50);
        QCOMPARE(body->chatService()->conversationId(), QString::fromLatin1(kChatDemoConversationId));
        QCOMPARE(body->conversationView()->rowIds().last(), QStringLiteral("demo-m120"));
        QCOMPARE(composer.conversationId(), QString::fromLatin1(kChatDemoConversationId));
        QCOMPARE(composer.chatService(), body->chatService());
    }

    void refreshRunsEvery30SecondsOnlyNearTheBottom()
    {
        auto body = fixture_->open({ .conversationId = QString::fromLatin1(kChatDemoConversationId) });
        QVERIFY(testing_kit::showAt(body.get(), QSize(900, 700)));
        QTRY_COMPARE(body->conversationView()->showing(), ConversationView::Showing::rows);
        testing_kit::settleAnimations();
        const QString path = QStringLiteral("/conversations/demo-conversation");
        const int loaded = fixture_->requestsFor(path);

        // 9 seconds after the load: too soon.
        fixture_->fx.clock.advance(9000);
        body->refreshNow();
        testing_kit::drainEvents();
        QCOMPARE(fixture_->requestsFor(path), loaded);

        // The 30-second tick refreshes the newest page.
        fixture_->fx.clock.advance(21000);
        QTRY_COMPARE(fixture_->requestsFor(path), loaded + 1);
        QCOMPARE(fixture_->fx.service.lastRequest("GET", path)->queryItem("page"), QStringLiteral("1"));

        // Scrolled 500 px up: the next tick leaves the transcript alone; the one after, back at the bottom, refreshes.
        QScrollBar* bar = body->conversationView()->scrollBar();
        testing_kit::settleAnimations();
        bar->setValue(bar->maximum() - 500);
        testing_kit::drainEvents();
        fixture_->fx.clock.advance(30000);
        testing_kit::drainEvents();
        QCOMPARE(fixture_->requestsFor(path), loaded + 1);
        bar->setValue(bar->maximum());
        fixture_->fx.clock.advance(30000);
        QTRY_COMPARE(fixture_->requestsFor(path), loaded + 2);
    }

private:
    std::unique_ptr<ChatBodyFixture> fixture_;
};

QUENBY_TEST(ChatWidgetTest)
#include "chat_widget_test.moc"
