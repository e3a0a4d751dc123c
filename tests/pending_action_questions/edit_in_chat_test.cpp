#include "test_registry.h"

#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "routed_app_window.h"
#include "seed_pending_detail.h"
#include "seed_questions.h"
#include "widget_helpers.h"

#include "models/pending_action/review_in_chat.h"
#include "pages/pending_action/pending_action_detail_page.h"
#include "widgets/pending_action/pending_action_review_list.h"
#include "state/floating_composer_session.h"
#include "theme/toast.h"
#include "toolkit/app_scope.h"
#include "toolkit/error_hooks.h"
#include "toolkit/fake_clock.h"
#include "utils/json_writer.h"
#include "utils/pending_action_status.h"
#include "widgets/pending_action/edit_in_chat.h"

#include <QTest>

#include <memory>

namespace {

QList<std::pair<QString, std::optional<QString>>> editInChatToasts()
{
    QList<std::pair<QString, std::optional<QString>>> toasts;
    for (const auto& item : ToastQueue::instance().items())
        toasts.append({ item->title, item->message });
    return toasts;
}

} // namespace

class EditInChatTest : public QObject {
    Q_OBJECT

    std::optional<ApiSessionFixture> fx_;
    FakeClock toastClock_;
    std::unique_ptr<QWidget> window_;
    Router* router_ = nullptr;
    FloatingComposerSession* session_ = nullptr;

    // The page the doors sit on.
    QWidget* host() const { return window_->findChild<QWidget*>(QStringLiteral("editInChatHost")); }

    void press(const QString& id, const QString& draft = QStringLiteral("Thanks for your order."), const QString& title = QStringLiteral("Reply to Ana"))
    {
        ErrorHooks::guardDetached(openEditInChat(host(), id, draft, title));
    }

    int threadPosts(const QString& id) const { return int(fx_->service.requestsTo("POST", "/pending-actions/" + id + "/thread").size()); }

private slots:
    void init()
    {
        fx_.emplace(false);
        detail_testing::signIn(*fx_);
        seedQuestions(fx_->service, LocalHost::General);
        detail_testing::holdToasts(toastClock_);
        window_ = std::make_unique<QWidget>();
        auto* scope = new AppScope(window_.get());
        session_ = new FloatingComposerSession;
        scope->setModel<FloatingComposerSession>(session_);
        RouterConfig config;
        config.initialLocation = QStringLiteral("/review");
        config.routes = locationPages({ "/conversation/:id" });
        config.routes.insert(config.routes.begin(), Route::page(QStringLiteral("/review"), [](const RouteState&) -> QWidget* {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("editInChatHost"));
            return page;
        }));
        router_ = showRoutes(*window_, std::move(config), QSize(800, 600));
        QVERIFY(host());
    }
    void cleanup()
    {
        window_.reset();
        clearPendingDetailRows();
        detail_testing::releaseToasts();
        fx_.reset();
    }

    void aDoublePressSendsOnePostAndOpensTheConversation()
    {
        press("pa-q-edit");
        QVERIFY(EditInChat::isInFlight("pa-q-edit"));
        press("pa-q-edit");
        QTRY_COMPARE(router_->location().value(), QStringLiteral("/conversation/conv-q-1"));
        QVERIFY(!EditInChat::isInFlight("pa-q-edit"));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(threadPosts("pa-q-edit"), 1);
        QCOMPARE(fx_->service.lastRequest("POST", "/pending-actions/pa-q-edit/thread")->body, QByteArray());
        QVERIFY(session_->draft().isEmpty());

        // Once the first request is over, the door works again.
        press("pa-q-edit");
        QTRY_COMPARE(threadPosts("pa-q-edit"), 2);
    }

    void aTurnToStartIsHandedToTheConversation()
    {
        press("pa-q-edit-start");
        QTRY_COMPARE(router_->location().value(), QStringLiteral("/conversation/conv%20q%2F1?query=make+it+warmer+%26+shorter"));
    }

    void noConversationSeedsTheComposer_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("seed");
        QTest::newRow("501 with a blank title") << "pa-q-edit-501" << "  "
                                                << QString::fromUtf8("About the draft \"this draft\": \"Thanks for your order.\" — here's what I'd change — ");
        QTest::newRow("404") << "pa-q-edit-404" << "Reply to Ana"
                             << QString::fromUtf8("About the draft \"Reply to Ana\": \"Thanks for your order.\" — here's what I'd change — ");
        QTest::newRow("no answer at all") << "pa-q-edit-dropped" << "Reply to Ana"
                                          << QString::fromUtf8("About the draft \"Reply to Ana\": \"Thanks for your order.\" — here's what I'd change — ");
        QTest::newRow("an answer without a conversation") << "pa-q-edit-empty" << "Reply to Ana"
                                                          << QString::fromUtf8("About the draft \"Reply to Ana\": \"Thanks for your order.\" — here's what I'd change — ");
    }
    void noConversationSeedsTheComposer()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, seed);
        fx_->service.routeWhen("POST", "/pending-actions/:id/thread", [](const QHash<QString, QString>& p) { return p.value("id") == "pa-q-edit-dropped"; },
                               [](const StandInRequest&, StandInReply& reply) { reply.dropConnection(); });
        fx_->service.routeWhen("POST", "/pending-actions/:id/thread", [](const QHash<QString, QString>& p) { return p.value("id") == "pa-q-edit-empty"; },
                               [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject { { "conversationId", "  " } }); });
        const int focusBefore = session_->focusRequests().value();
        press(id, QStringLiteral("  Thanks for your order.  "), title);
        QTRY_COMPARE(session_->draft(), seed);
        QCOMPARE(session_->focusRequests().value(), focusBefore + 1);
        QVERIFY(!EditInChat::isInFlight(id));
        QCOMPARE(router_->location().value(), QStringLiteral("/review"));
        QVERIFY(editInChatToasts().isEmpty());
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void aRefusalShowsOneToast_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a code word is not shown") << "thread_locked" << "Please try again.";
        QTest::newRow("readable words are") << " This reply was already sent. " << "This reply was already sent.";
        QTest::newRow("no words") << "" << "Please try again.";
    }
    void aRefusalShowsOneToast()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        fx_->service.routeWhen("POST", "/pending-actions/:id/thread", [](const QHash<QString, QString>& p) { return p.value("id") == "pa-q-edit-refused"; },
                               [message](const StandInRequest&, StandInReply& reply) { reply.sendError(409, message); });
        press("pa-q-edit-refused");
        QTRY_COMPARE(editInChatToasts().size(), 1);
        QCOMPARE(editInChatToasts()[0].first, QStringLiteral("Couldn't open the conversation"));
        QCOMPARE(editInChatToasts()[0].second, std::optional<QString>(shown));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(editInChatToasts().size(), 1);
        QVERIFY(fx_->sink.notices.isEmpty());
        QVERIFY(session_->draft().isEmpty());
        QVERIFY(!EditInChat::isInFlight("pa-q-edit-refused"));
    }

    void anAnswerAfterTheViewHasGoneChangesNothing()
    {
        auto* door = new QWidget(host());
        testing_kit::AnswerWatch watch(QStringLiteral("/pending-actions/pa-q-edit-refused/thread"));
        ErrorHooks::guardDetached(openEditInChat(door, "pa-q-edit-refused", "Draft", "Title"));
        delete door;
        QVERIFY(watch.wait());
        QVERIFY(editInChatToasts().isEmpty());
        QVERIFY(!EditInChat::isInFlight("pa-q-edit-refused"));

        testing_kit::AnswerWatch seeded(QStringLiteral("/pending-actions/pa-q-edit-501/thread"));
        door = new QWidget(host());
        ErrorHooks::guardDetached(openEditInChat(door, "pa-q-edit-501", "Draft", "Title"));
        delete door;
        QVERIFY(seeded.wait());
        QVERIFY(session_->draft().isEmpty());
        QVERIFY(!EditInChat::isInFlight("pa-q-edit-501"));
    }

    void composerSeedWording_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("seed");
        const QString full200 = QString(200, QLatin1Char('a'));
        QTest::newRow("a draft of exactly 200 is kept whole")
            << "Quote" << full200 << QStringLiteral("About the draft \"Quote\": \"") + full200 + QString::fromUtf8("\" — here's what I'd change — ");
        QTest::newRow("a draft of 201 is cut to 200 and an ellipsis")
            << "Quote" << full200 + QLatin1Char('b') << QStringLiteral("About the draft \"Quote\": \"") + full200 + QString::fromUtf8("…\" — here's what I'd change — ");
        QTest::newRow("no draft") << " Quote " << "   " << QString::fromUtf8("About the draft \"Quote\": here's what I'd change — ");
        QTest::newRow("neither") << "" << "" << QString::fromUtf8("About the draft \"this draft\": here's what I'd change — ");
    }
    void composerSeedWording()
    {
        QFETCH(QString, title);
        QFETCH(QString, draft);
        QFETCH(QString, seed);
        QCOMPARE(EditInChat::composerSeed(title, draft), seed);
    }

    // The detail page's edit door goes through the same entry: with no thread offered, the composer is seeded.
    void theDetailPageEditDoorSeedsTheComposer()
    {
        seedPendingDetail(fx_->service, LocalHost::General);
        addPendingDetailRows({ QJsonObject { { "id", "pa-q-edit-501" }, { "actionType", "SENDER_CHECK" }, { "status", "PENDING" },
                                             { "line", "Check the new sender" }, { "payload", QJsonObject { { "text", "A first message from Bo" } } } } });
        auto* page = new PendingActionDetailPage(QStringLiteral("pa-q-edit-501"), host());
        page->resize(900, 700);
        page->show();
        QTRY_VERIFY(!page->isLoading());
        QWidget* edit = nullptr;
        QTRY_VERIFY((edit = page->findChild<QWidget*>(QStringLiteral("pendingActionEdit"))) && edit->isVisible());
        testing_kit::click(edit);
        QTRY_VERIFY(session_->draft().startsWith(QStringLiteral("About the draft \"Check the new sender\": ")));
        QCOMPARE(threadPosts("pa-q-edit-501"), 1);
        QVERIFY(editInChatToasts().isEmpty());
    }

    // A review list whose host gives no edit handler sends its door through the same entry: two quick
    // presses, one request.
    void theReviewListEditDoorWithoutAHandlerOpensTheChat()
    {
        PendingActionReviewListInputs in;
        in.rows = { QJsonObject { { "id", "pa-q-edit-404" }, { "status", "PENDING" }, { "line", " Reply to Ann " },
                                  { "payload", QJsonObject { { "draftText", "Hi" } } } } };
        auto* list = new PendingActionReviewList(in, host());
        list->resize(600, 800);
        list->show();
        QWidget* door = nullptr;
        QTRY_VERIFY((door = list->findChild<QWidget*>(QStringLiteral("reviewEditDoor"))) && door->isVisible());
        testing_kit::click(door);
        testing_kit::click(door);
        QTRY_VERIFY(session_->draft().startsWith(QStringLiteral("About the draft \"Reply to Ann\": ")));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(threadPosts("pa-q-edit-404"), 1);
    }

    void reviewHandOffRecord()
    {
        const ReviewInChat read = ReviewInChat::fromJson(
            QJsonObject { { "pendingActionId", "pa1" }, { "line", "Orlo is drafting the reply in the chat" }, { "open", QJsonObject { { "kind", "dm" }, { "id", "c1" } } } });
        QCOMPARE(read.conversationId, QStringLiteral("c1"));
        QCOMPARE(read.toJson().toJson(), QByteArray(R"({"pendingActionId":"pa1","line":"Orlo is drafting the reply in the chat","open":{"kind":"chat","id":"c1"}})"));
        QCOMPARE(ReviewInChat::fromJson(QJsonObject { { "pendingActionId", "pa1" }, { "line", "x" } }).conversationId, QString());
        QCOMPARE(ReviewInChat::fromJson(QJsonObject { { "open", "c1" } }).conversationId, QString());

        const PendingActionOutcome outcome = read.outcome();
        QCOMPARE(outcome.result, QStringLiteral("handed_off"));
        QCOMPARE(outcome.line, std::optional<QString>("Orlo is drafting the reply in the chat"));
        QVERIFY(outcome.media.isEmpty() && !outcome.waiting);
        const std::optional<OutcomeOpenTarget> target = outcomeOpenTarget(outcome, QStringLiteral("REVIEW_REPLY"));
        QVERIFY(target);
        QCOMPARE(target->label, QStringLiteral("Open the chat"));
        QCOMPARE(target->route, std::optional<QString>("/conversation/c1"));
    }
};

QUENBY_TEST(EditInChatTest)
#include "edit_in_chat_test.moc"
