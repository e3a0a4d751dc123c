#include "test_registry.h"

#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "local_service_seeds.h"
#include "seed_action_queue.h"
#include "widget_helpers.h"

#include "services/questions/question_answer_api.h"
#include "theme/pressable_widget.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "widgets/home_v2/action_queue_card.h"
#include "widgets/home_v2/action_queue_row.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace testing_kit;
using action_queue::ItemPhase;

namespace {

ActionQueue cardQueue(const char* text)
{
    QString error;
    auto queue = ActionQueue::fromJson(QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object(), &error);
    if (!queue)
        qFatal("bad fixture: %s", qPrintable(error));
    return *queue;
}

// Four drafted replies and one client operator.
const char* kFourDrafts = R"({'items': [
    {'id': 'aq-1', 'source': 'Ana', 'draft': 'Hi Ana'}, {'id': 'aq-2', 'source': 'Ben', 'draft': 'Hi Ben'},
    {'id': 'aq-3', 'source': 'Cy', 'draft': 'Hi Cy'}, {'id': 'aq-4', 'source': 'Di', 'draft': 'Hi Di'}],
  'bulkOperators': [{'id': 'ready', 'label': 'Send all ready'}]})";

QStringList toastTexts(std::optional<ToastVariant> variant = std::nullopt)
{
    QStringList texts;
    for (const auto& item : ToastQueue::instance().items())
        if (!variant || item->variant == *variant)
            texts << item->title + QLatin1Char('|') + item->message.value_or(QString());
    return texts;
}

ElegantConfirmDialog* confirmDialog(QWidget* card)
{
    return card->window()->findChild<ElegantConfirmDialog*>();
}

QString dialogLabel(ElegantConfirmDialog* dialog, const char* name)
{
    auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

bool answerDialog(QWidget* card, bool yes)
{
    ElegantConfirmDialog* dialog = confirmDialog(card);
    return dialog && clickChild(dialog, yes ? QStringLiteral("ElegantConfirmButton") : QStringLiteral("ElegantConfirmCancel"));
}

QStringList rowIds(const ActionQueueCard& card)
{
    QStringList ids;
    for (ActionQueueRow* row : card.rows())
        ids << row->params().item.id;
    return ids;
}

QStringList shownTexts(QWidget* root)
{
    drainEvents();
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            texts << label->text();
    return texts;
}

} // namespace

class ActionQueueCardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    QStringList routes_;
    int queueChanged_ = 0;

    std::unique_ptr<ActionQueueCard> show(ActionQueue queue, std::optional<int> maxItems = std::nullopt, bool showMore = false,
                                          bool withRoutes = true)
    {
        ActionQueueCardParams params;
        params.queue = std::move(queue);
        params.accent = QColor(0xD9, 0x75, 0x48);
        params.maxItems = maxItems;
        params.showMore = showMore;
        params.clock = &fx_->clock;
        params.onQueueChanged = [this] { ++queueChanged_; };
        if (withRoutes)
            params.onOpenRoute = [this](const QString& route) { routes_ << route; };
        auto card = std::make_unique<ActionQueueCard>(std::move(params));
        showAt(card.get(), QSize(520, 640));
        return card;
    }
    QList<StandInRequest> bulkSends() const { return fx_->service.requestsTo("POST", QStringLiteral("/pending-actions/bulk-approve")); }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        detail_testing::signIn(*fx_);
        seedActionQueue(fx_->service, LocalHost::General);
        seedActionQueueBulk(fx_->service);
        routes_.clear();
        queueChanged_ = 0;
        resetToastQueue();
        detail_testing::holdToasts(fx_->clock);
    }
    void cleanup()
    {
        detail_testing::releaseToasts();
        fx_.reset();
    }

    // Four picked, two approved: a warning toast, two rows with the error line, the two sent rows hidden
    // 700 ms later; a second tap while the send runs sends nothing, and a later tap picks only the rest.
    void bulkSendOfHalfApproved()
    {
        // The answer takes a moment, so that the card can be tapped while the send runs.
        fx_->service.route("POST", "/pending-actions/bulk-approve", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(200, [](StandInReply& later) {
                later.sendData(QJsonObject{{"approvedActionIds", QJsonArray{"aq-1", "aq-3"}}});
            });
        });
        auto card = show(cardQueue(kFourDrafts));
        PressableWidget* link = card->operatorLink(QStringLiteral("ready"));
        QVERIFY(link);
        click(link);
        QTRY_VERIFY(confirmDialog(card.get()));
        QCOMPARE(dialogLabel(confirmDialog(card.get()), "ElegantConfirmTitle"), QStringLiteral("Send all ready"));
        QCOMPARE(dialogLabel(confirmDialog(card.get()), "ElegantConfirmBody"), QStringLiteral("4 drafts ready to send."));
        QVERIFY(answerDialog(card.get(), true));
        QTRY_COMPARE(card->phaseOf(QStringLiteral("aq-2")), ItemPhase::sending);
        card->runOperator(QStringLiteral("ready")); // a second tap while the send runs
        QVERIFY(!card->operatorLink(QStringLiteral("ready"))->canPress());

        QTRY_VERIFY(toastTexts(ToastVariant::warning).contains(QStringLiteral("2 replies sent, 2 could not be sent|")));
        QCOMPARE(bulkSends().size(), 1);
        QCOMPARE(bulkSends().first().json()["pendingActionIds"].toVariant().toStringList(),
                 (QStringList{"aq-1", "aq-2", "aq-3", "aq-4"}));
        QCOMPARE(card->phaseOf(QStringLiteral("aq-1")), ItemPhase::sent);
        QCOMPARE(card->phaseOf(QStringLiteral("aq-3")), ItemPhase::sent);
        for (const QString id : {QStringLiteral("aq-2"), QStringLiteral("aq-4")}) {
            QCOMPARE(card->phaseOf(id), ItemPhase::idle);
            QCOMPARE(card->errorOf(id), QStringLiteral("Could not send. Please try again."));
        }
        // The sent ones are never picked again, even before they hide.
        QCOMPARE(card->pickCountFor(card->queue().bulkOperators.first()), 2);

        fx_->clock.advance(699);
        QCOMPARE(rowIds(*card).size(), 4);
        fx_->clock.advance(1);
        QCOMPARE(rowIds(*card), (QStringList{"aq-2", "aq-4"}));

        // The same content handed again stays hidden; changed content comes back.
        ActionQueue again = cardQueue(kFourDrafts);
        again.items[2].draft = QStringLiteral("Hi Cy, again");
        card->setQueue(again);
        QCOMPARE(rowIds(*card), (QStringList{"aq-2", "aq-3", "aq-4"}));
        QCOMPARE(card->phaseOf(QStringLiteral("aq-3")), ItemPhase::idle);
    }

    void bulkSendThatFailsKeepsEveryRow()
    {
        fx_->service.route("POST", "/pending-actions/bulk-approve", [](const StandInRequest&, StandInReply& reply) { reply.send(502, "{}"); });
        auto card = show(cardQueue(kFourDrafts));
        click(card->operatorLink(QStringLiteral("ready")));
        QTRY_VERIFY(confirmDialog(card.get()));
        QVERIFY(answerDialog(card.get(), true));
        QTRY_VERIFY(toastTexts(ToastVariant::error).contains(QStringLiteral("Could not send those replies|Please try again.")));
        QCOMPARE(rowIds(*card).size(), 4);
        QCOMPARE(card->errorOf(QStringLiteral("aq-1")), QStringLiteral("Could not send. Please try again."));
        QVERIFY(!card->isClientSendRunning());
        QVERIFY(card->operatorLink(QStringLiteral("ready"))->canPress());
    }

    void singleSend_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("error"); // empty: sent
        QTest::newRow("accepted") << "aq-ok" << "";
        QTest::newRow("501") << "aq-501-a" << "Not ready to send yet. Your draft is saved.";
        QTest::newRow("server's message, trimmed") << "aq-refused-a" << "Contact has opted out";
        QTest::newRow("no message") << "aq-down-a" << "Could not send. Please try again.";
        QTest::newRow("no answer") << "aq-drop-a" << "Could not send. Please try again.";
    }
    void singleSend()
    {
        QFETCH(QString, id);
        QFETCH(QString, error);
        ActionQueue queue;
        ActionItem item;
        item.id = id;
        item.source = QStringLiteral("Ana");
        item.draft = QStringLiteral("Hi");
        queue.items = {item};
        auto card = show(queue);
        card->toggle(id);
        ActionQueueRow* row = card->rowFor(id);
        QVERIFY(row && row->accentAction());
        click(row->accentAction());
        QCOMPARE(card->phaseOf(id), ItemPhase::sending);
        card->approve(id); // a second press while it is in flight
        if (error.isEmpty()) {
            QTRY_COMPARE(card->phaseOf(id), ItemPhase::sent);
            QVERIFY(!card->rowFor(id)->expansion());
            fx_->clock.advance(899);
            QVERIFY(card->rowFor(id));
            fx_->clock.advance(1);
            QVERIFY(!card->rowFor(id));
        } else {
            QTRY_COMPARE(card->errorOf(id), error);
            QCOMPARE(card->phaseOf(id), ItemPhase::idle);
            QVERIFY(shownTexts(card.get()).contains(error));
        }
        // One send from the card (the network layer itself may send again over a fresh connection after a
        // dropped one).
        if (!id.startsWith(QLatin1String("aq-drop-")))
            QCOMPARE(fx_->service.requestsTo("POST", QStringLiteral("/pending-actions/") + id + QStringLiteral("/approve")).size(), 1);
    }

    void tokenSend()
    {
        const char* json = R"({'items': [{'id': 'aq-1', 'source': 'Ana'}],
            'bulkOperators': [{'id': 'prep', 'label': 'Send the 3 follow-ups', 'count': 3, 'bulkToken': 'aq-tok-1'},
                              {'id': 'other', 'label': 'Send reminders', 'count': 2, 'bulkToken': 'aq-tok-2'}]})";
        auto card = show(cardQueue(json));
        click(card->operatorLink(QStringLiteral("prep")));
        QTRY_VERIFY(confirmDialog(card.get()));
        QCOMPARE(dialogLabel(confirmDialog(card.get()), "ElegantConfirmBody"), QStringLiteral("3 drafts ready to send."));
        QVERIFY(card->isBulkBusy());
        card->runOperator(QStringLiteral("other")); // ignored while the first one's dialog is open
        QCOMPARE(card->window()->findChildren<ElegantConfirmDialog*>().size(), 1);
        QVERIFY(answerDialog(card.get(), true));
        QTRY_VERIFY(toastTexts(ToastVariant::success).contains(QStringLiteral("Sent 3|1 couldn't be sent.")));
        QCOMPARE(bulkSends().size(), 1);
        QCOMPARE(bulkSends().first().json()["bulkToken"].toString(), QStringLiteral("aq-tok-1"));
        QVERIFY(!card->isBulkBusy());
        QVERIFY(!card->operatorLink(QStringLiteral("prep")));
        QCOMPARE(card->phaseOf(QStringLiteral("aq-1")), ItemPhase::idle); // a token send changes no row

        card->setQueue(cardQueue(json)); // same count: stays hidden
        QVERIFY(!card->operatorLink(QStringLiteral("prep")));
        ActionQueue more = cardQueue(json);
        more.bulkOperators[0].count = 4;
        card->setQueue(more);
        QVERIFY(card->operatorLink(QStringLiteral("prep")));

        // The server spent the token already: the list has changed and the host reloads.
        click(card->operatorLink(QStringLiteral("prep")));
        QTRY_VERIFY(confirmDialog(card.get()));
        QVERIFY(answerDialog(card.get(), true));
        QTRY_VERIFY(toastTexts(ToastVariant::info).contains(QStringLiteral("This list has changed|Have another look, then send them all again.")));
        QCOMPARE(queueChanged_, 1);
        QVERIFY(!card->isBulkBusy());
    }

    void tokenSendRefused_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("message");
        QTest::newRow("403") << "aq-token-403" << "This send isn't valid any more. Open the card again.";
        QTest::newRow("server's message, trimmed") << "aq-token-busy" << "Another send is running";
        QTest::newRow("no answer") << "aq-token-drop" << "Please try again.";
    }
    void tokenSendRefused()
    {
        QFETCH(QString, token);
        QFETCH(QString, message);
        ActionQueue queue;
        queue.bulkOperators = {BulkOperator{QStringLiteral("op"), QStringLiteral("Send"), 2, BulkOperatorScope::All, token}};
        auto card = show(queue);
        click(card->operatorLink(QStringLiteral("op")));
        QTRY_VERIFY(confirmDialog(card.get()));
        QVERIFY(answerDialog(card.get(), true));
        QTRY_VERIFY(toastTexts(ToastVariant::error).contains(QStringLiteral("Couldn't send|") + message));
        QVERIFY(card->operatorLink(QStringLiteral("op"))); // not spent
        QCOMPARE(queueChanged_, 0);
    }

    void cancelledConfirmationSendsNothing()
    {
        auto card = show(cardQueue(kFourDrafts));
        click(card->operatorLink(QStringLiteral("ready")));
        QTRY_VERIFY(confirmDialog(card.get()));
        QVERIFY(answerDialog(card.get(), false));
        QTRY_VERIFY(!card->isClientSendRunning());
        drainEvents();
        QVERIFY(bulkSends().isEmpty());
        QCOMPARE(card->phaseOf(QStringLiteral("aq-1")), ItemPhase::idle);
    }

    // The card goes away while its send is in flight: nothing is applied and no timer is left.
    void cardGoneWhileSending()
    {
        auto answered = std::make_shared<bool>(false);
        fx_->service.routeWhen("POST", "/pending-actions/:id/approve", [](const auto&) { return true; },
                               [answered](const StandInRequest&, StandInReply& reply) {
                                   reply.sendLater(20, [answered](StandInReply& r) {
                                       r.sendData(QJsonObject{});
                                       *answered = true;
                                   });
                               });
        auto card = show(cardQueue(R"({'items': [{'id': 'aq-slow'}]})"));
        card->approve(QStringLiteral("aq-slow"));
        card.reset();
        QTRY_VERIFY(*answered);
        drainEvents();
        QCOMPARE(fx_->clock.pendingTimerCount(), 0);
    }

    void whatTheCardShows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("maxItems"); // 0: no limit
        QTest::addColumn<bool>("showMore");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("texts");    // must be shown
        QTest::addColumn<QStringList>("notTexts"); // must not be shown
        QTest::addColumn<int>("links");
        QTest::newRow("window closed, sentence instead")
            << QByteArray("{'items': [{'id': 'a', 'payload': {'messageMode': 'window-closed'}}], 'synthesisOnEmpty': ' All caught up '}")
            << 0 << false << QStringList{} << QStringList{" All caught up "} << QStringList{} << 0;
        QTest::newRow("notice equal to the sentence, nothing visible")
            << QByteArray("{'degradedNotice': 'Mail is slow', 'synthesisOnEmpty': ' Mail is slow '}")
            << 0 << false << QStringList{} << QStringList{" Mail is slow "} << QStringList{"Mail is slow"} << 0;
        QTest::newRow("notice and a row, no sentence")
            << QByteArray("{'items': [{'id': 'a'}], 'degradedNotice': 'Mail is slow', 'synthesisOnEmpty': 'Mail is slow'}")
            << 0 << false << QStringList{"a"} << QStringList{"Mail is slow"} << QStringList{} << 0;
        QTest::newRow("cut off, with a link to the rest")
            << QByteArray("{'items': [{'id': 'a'}, {'id': 'b'}, {'id': 'c'}, {'id': 'd'}, {'id': 'e'}, {'id': 'f'}], 'bulkOperators': [{'id': 'op', 'label': 'Send all'}]}")
            << 3 << true << QStringList{"a", "b", "c"} << QStringList{} << QStringList{"6 in all"} << 0;
        QTest::newRow("cut off, plain count")
            << QByteArray("{'items': [{'id': 'a'}, {'id': 'b'}, {'id': 'c'}, {'id': 'd'}, {'id': 'e'}, {'id': 'f'}], 'bulkOperators': [{'id': 'op', 'label': 'Send all'}]}")
            << 3 << false << QStringList{"a", "b", "c"} << QStringList{"6 in all"} << QStringList{} << 0;
        QTest::newRow("all shown, a client link")
            << QByteArray("{'items': [{'id': 'a'}, {'id': 'b', 'contextStatus': 'insufficient'}], 'bulkOperators': [{'id': 'op', 'label': 'Send all'}, {'id': 't', 'count': 0, 'bulkToken': 'x'}]}")
            << 0 << false << QStringList{"a", "b"} << QStringList{} << QStringList{} << 1;
    }
    void whatTheCardShows()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, maxItems);
        QFETCH(bool, showMore);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, notTexts);
        QFETCH(int, links);
        auto card = show(cardQueue(json.constData()), maxItems > 0 ? std::optional<int>(maxItems) : std::nullopt, showMore);
        QCOMPARE(rowIds(*card), rows);
        const QStringList shown = shownTexts(card.get());
        for (const QString& text : texts)
            QVERIFY2(shown.contains(text), qPrintable(shown.join(" / ")));
        for (const QString& text : notTexts)
            QVERIFY2(!shown.contains(text), qPrintable(shown.join(" / ")));
        QCOMPARE(card->operatorLinks().size(), links);
        QCOMPARE(card->moreLink() != nullptr, showMore);
    }

    void linksOpenRoutes()
    {
        auto card = show(cardQueue(R"({'items': [{'id': 'aq-1', 'node': 'sales.leads.new'}, {'id': 'aq-2', 'node': 'ops&x=1.b'},
                                                 {'id': 'aq 3', 'primaryAction': {'label': 'Open'}}]})"),
                         1, true);
        click(card->moreLink());
        QCOMPARE(routes_, (QStringList{"/approvals"})); // one of the rest has no node
        routes_.clear();

        auto nodes = show(cardQueue(R"({'items': [{'id': 'aq-1', 'node': 'sales.leads.new'}, {'id': 'aq-2', 'node': 'ops&x=1.b'}]})"), 1, true);
        click(nodes->moreLink());
        QCOMPARE(routes_, (QStringList{"/approvals?node=ops%26x%3D1.b,sales.leads"}));
        routes_.clear();

        // "Open" opens the item's page from the send button and sends nothing.
        auto open = show(cardQueue(R"({'items': [{'id': 'aq 3', 'primaryAction': {'label': 'Open'}}]})"));
        open->toggle(QStringLiteral("aq 3"));
        click(open->rowFor(QStringLiteral("aq 3"))->accentAction());
        QCOMPARE(routes_, (QStringList{"/pending-action/aq%203"}));
        drainEvents();
        QVERIFY(fx_->service.requests().isEmpty());

        // Without a route callback nothing opens: "Edit" rests.
        auto closed = show(cardQueue(R"({'items': [{'id': 'aq-1'}]})"), std::nullopt, false, false);
        closed->toggle(QStringLiteral("aq-1"));
        QVERIFY(!closed->rowFor(QStringLiteral("aq-1"))->editAction()->canPress());
    }

    void rowsOpenOnlyWhileIdle()
    {
        auto card = show(cardQueue(kFourDrafts));
        ActionQueueRow* row = card->rowFor(QStringLiteral("aq-1"));
        click(row->line());
        QVERIFY(card->isExpanded(QStringLiteral("aq-1")));
        QVERIFY(card->rowFor(QStringLiteral("aq-1"))->expansion());
        pressKey(card->rowFor(QStringLiteral("aq-1"))->line(), Qt::Key_Space);
        QVERIFY(!card->isExpanded(QStringLiteral("aq-1")));

        card->toggle(QStringLiteral("aq-2"));
        card->approve(QStringLiteral("aq-2"));
        ActionQueueRow* sending = card->rowFor(QStringLiteral("aq-2"));
        QVERIFY(!sending->expansion());
        QVERIFY(!sending->line()->canPress());
        card->toggle(QStringLiteral("aq-2"));
        QVERIFY(card->isExpanded(QStringLiteral("aq-2"))); // still listed as open, not shown
        QTRY_COMPARE(card->phaseOf(QStringLiteral("aq-2")), ItemPhase::sent);
        QVERIFY(!card->rowFor(QStringLiteral("aq-2"))->expansion());
    }

    void answeredQuestions()
    {
        auto card = show(cardQueue(R"({'items': [{'id': 'aq-q1', 'payload': {'answerPath': '/q/1/answer', 'options': [{'id': 'yes', 'label': 'Yes'}]}},
                                                 {'id': 'aq-q2'}, {'id': 'aq-q3'}]})"));
        card->toggle(QStringLiteral("aq-q1"));
        ActionQueueRow* row = card->rowFor(QStringLiteral("aq-q1"));
        QVERIFY(row->answers());
        QVERIFY(!row->accentAction() && !row->editAction());

        const ActionQueue& queue = card->queue();
        card->questionAnswered(queue.items[0], QuestionAnswerResult{true, QStringLiteral("Noted"), false, true});
        QVERIFY(!card->isExpanded(QStringLiteral("aq-q1")));
        QCOMPARE(card->phaseOf(QStringLiteral("aq-q1")), ItemPhase::idle);

        card->questionAnswered(queue.items[1], QuestionAnswerResult{true, QStringLiteral("Sent")});
        QCOMPARE(card->phaseOf(QStringLiteral("aq-q2")), ItemPhase::sent);
        card->questionAnswered(queue.items[2], QuestionAnswerResult{false, QStringLiteral("Already closed"), false, false, true});
        QCOMPARE(rowIds(*card), (QStringList{"aq-q1", "aq-q2"}));
        fx_->clock.advance(900);
        QCOMPARE(rowIds(*card), (QStringList{"aq-q1"}));
        card->questionAnswered(queue.items[0], QuestionAnswerResult{false, QStringLiteral("Try again")});
        QCOMPARE(card->errorOf(QStringLiteral("aq-q1")), QStringLiteral("Try again"));
        QCOMPARE(toastTexts(), (QStringList{"Noted|", "Sent|", "Already closed|"}));
    }

    void rowBadgesAndHints_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("badges");
        QTest::addColumn<QString>("hint");
        QTest::newRow("vip template, blocked")
            << QByteArray("{'draft': 'Hi', 'blocked': true, 'payload': {'vip': true, 'messageMode': 'template-required'}}")
            << QStringList{"VIP", "Template"} << "They last wrote over a day ago, so WhatsApp only allows a pre-approved message.";
        QTest::newRow("drafted") << QByteArray("{'draft': 'Hi'}") << QStringList{"Reply drafted"} << "";
        QTest::newRow("blocked cold start") << QByteArray("{'draft': 'Hi', 'blocked': true, 'contextStatus': 'coldStart'}") << QStringList{} << "";
        QTest::newRow("cold start") << QByteArray("{'contextStatus': 'cold-start'}") << QStringList{} << "New contact. Say hello in your own words.";
        QTest::newRow("thin history") << QByteArray("{'draft': 'Hi', 'contextStatus': 'insufficient'}") << QStringList{}
                                      << "We don't have enough history on this thread.";
    }
    void rowBadgesAndHints()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, badges);
        QFETCH(QString, hint);
        const auto item = ActionItem::fromJson(QJsonDocument::fromJson(json.replace('\'', '"')).object());
        QVERIFY(item);
        QCOMPARE(ActionQueueRow::badgesFor(*item), badges);
        QCOMPARE(ActionQueueRow::hintFor(*item).value_or(QString()), hint);
    }

    void prepareFailureLine()
    {
        auto card = show(cardQueue(R"({'items': [{'id': 'a', 'payload': {'prepareFailureLine': '  No phone number  '}},
                                                 {'id': 'b', 'payload': {'prepareFailureLine': '   '}}]})"));
        QVERIFY(card->rowFor(QStringLiteral("a"))->findChild<QWidget*>(QStringLiteral("queueRowPrepareFailure")));
        QVERIFY(shownTexts(card->rowFor(QStringLiteral("a"))).contains(QStringLiteral("No phone number")));
        QVERIFY(!card->rowFor(QStringLiteral("b"))->findChild<QWidget*>(QStringLiteral("queueRowPrepareFailure")));
    }
};

QUENBY_TEST(ActionQueueCardTest)
#include "action_queue_card_test.moc"
