#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "routed_app_window.h"
#include "seed_approval_card.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "state/app_lifecycle.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/toast.h"
#include "toolkit/completer.h"
#include "toolkit/fake_clock.h"
#include "view_models/pending_action/approval_card_controller.h"
#include "view_models/pending_action/approval_card_state.h"
#include "view_models/pending_action/approval_edit_hint.h"
#include "widgets/pending_action/approval_card.h"

#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The approval card against the stand-in service, with the HTTP client and the card's timers on a fake
// clock: reading and following the row, the re-read guard before an approve, and the actions' outcomes.
class ApprovalCardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    FakeClock toastClock_;
    QStringList pressed_;
    int settled_ = 0;
    int rowsChanged_ = 0;

    static QString pathOf(const QString& id, const QString& tail = QString())
    {
        return QStringLiteral("/pending-actions/") + id + tail;
    }

    int count(const QByteArray& method, const QString& path) const
    {
        return int(fx_->service.requestsTo(method, path).size());
    }

    static QStringList toastTitles()
    {
        QStringList titles;
        for (const auto& item : ToastQueue::instance().items())
            titles << item->title;
        return titles;
    }

    static std::optional<QString> toastMessage(const QString& title)
    {
        for (const auto& item : ToastQueue::instance().items())
            if (item->title == title)
                return item->message;
        return std::nullopt;
    }

    template <typename T>
    static T finish(QCoro::Task<T>&& task)
    {
        return QCoro::waitFor(std::move(task));
    }

    // A shown card with the test's callbacks, waited on until its first read ended.
    std::unique_ptr<ApprovalCard> openCard(ApprovalCardParams params)
    {
        params.onPressed = [this](const QString& kind, const std::optional<QJsonObject>& body) {
            pressed_ << kind + (body ? QStringLiteral(":body") : QStringLiteral(":none"));
        };
        params.onSettled = [this] { ++settled_; };
        params.onRowChanged = [this](const QJsonObject&) { ++rowsChanged_; };
        auto card = std::make_unique<ApprovalCard>(std::move(params));
        testing_kit::showAt(card.get(), QSize(600, 400));
        ApprovalCard* shown = card.get();
        if (!QTest::qWaitFor([shown] { return !shown->loading(); }, 5000))
            qWarning("the card's first read did not end");
        return card;
    }

    std::unique_ptr<ApprovalCard> openCard(const QString& id)
    {
        ApprovalCardParams params;
        params.id = id;
        return openCard(std::move(params));
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        detail_testing::signIn(*fx_);
        clearApprovalCardRows();
        seedApprovalCard(fx_->service, LocalHost::General);
        detail_testing::holdToasts(toastClock_);
        pressed_.clear();
        settled_ = 0;
        rowsChanged_ = 0;
    }
    void cleanup()
    {
        detail_testing::releaseToasts();
        clearApprovalCardRows();
        fx_.reset();
    }

    void staleGuardRefusesAChangedDraftThenApprovesOnce()
    {
        auto card = openCard(QStringLiteral("pa-card-changes"));
        QCOMPARE(card->view().wordsShown(), QStringLiteral("Hello Ann, the spring menu is 42 euros."));

        finish(card->approve(QStringLiteral("Sent")));
        QCOMPARE(count("POST", pathOf("pa-card-changes", "/approve")), 0);
        QVERIFY(toastTitles().contains(QStringLiteral("Orlo changed this")));
        QCOMPARE(toastMessage(QStringLiteral("Orlo changed this")), std::optional<QString>(QStringLiteral("Read it again before you approve it.")));
        QCOMPARE(card->view().wordsShown(), QStringLiteral("Hello Ann, the spring menu is now 45 euros."));
        QVERIFY(!card->view().busy());

        finish(card->approve(QStringLiteral("Sent")));
        QCOMPARE(count("POST", pathOf("pa-card-changes", "/approve")), 1);
        QCOMPARE(card->view().upperStatus(), QStringLiteral("APPROVED"));
        QCOMPARE(pressed_, QStringList { QStringLiteral("approve:body") });
    }

    void anEditedCardSkipsTheGuardAndSendsOnlyItsEdits()
    {
        auto card = openCard(QStringLiteral("pa-card-changes"));
        const int reads = count("GET", pathOf("pa-card-changes"));
        card->view().setCardEdit(QStringLiteral("subject"), QStringLiteral("Spring menu prices"));
        finish(card->approve(QStringLiteral("Sent")));
        QCOMPARE(count("GET", pathOf("pa-card-changes")), reads + 1); // only the read after the press
        const std::optional<StandInRequest> posted = fx_->service.lastRequest("POST", pathOf("pa-card-changes", "/approve"));
        QVERIFY(posted);
        QCOMPARE(posted->json().toObject(),
                 QJsonObject({ { "edits", QJsonObject { { "subject", "Spring menu prices" } } } }));
    }

    void runAllSendsExactlyRunAll()
    {
        auto card = openCard(QStringLiteral("pa-card-classic"));
        card->view().setCardEdit(QStringLiteral("subject"), QStringLiteral("Changed"));
        finish(card->approveRunAll());
        const std::optional<StandInRequest> posted = fx_->service.lastRequest("POST", pathOf("pa-card-classic", "/approve"));
        QVERIFY(posted);
        QCOMPARE(posted->json().toObject(), QJsonObject({ { "runAll", true } }));
        QVERIFY(toastTitles().contains(QStringLiteral("Working on it")));
    }

    void followReadsBackOffThenStop()
    {
        auto card = openCard(QStringLiteral("pa-card-classic"));
        // The card's action tag names the verb; the card's verb says it sends.
        QCOMPARE(card->view().primaryVerb(QStringLiteral("Send")), QStringLiteral("Send email"));
        QVERIFY(card->view().sends());
        finish(card->approve(QStringLiteral("Sent")));
        QCOMPARE(card->view().upperStatus(), QStringLiteral("APPROVED"));
        QVERIFY(card->followPending());

        const QString path = pathOf("pa-card-classic");
        const qint64 start = fx_->clock.elapsedMs();
        QList<qint64> readsAt;
        QSignalSpy rebuilt(card.get(), &ApprovalCard::rebuilt);
        for (int second = 1; second <= 200; ++second) {
            const int rebuilds = int(rebuilt.count());
            fx_->clock.advance(1000);
            if (card->followPending())
                continue;
            // The timer fired: let its read land before time moves on.
            QTRY_VERIFY(rebuilt.count() > rebuilds);
            readsAt << (fx_->clock.elapsedMs() - start) / 1000;
            if (!card->followPending())
                break;
        }
        const int reads = count("GET", path);
        fx_->clock.advance(600000);
        testing_kit::drainEvents();
        QCOMPARE(count("GET", path), reads);
        QCOMPARE(readsAt, (QList<qint64> { 1, 3, 7, 15, 31, 63, 120 }));
        QVERIFY(!card->followPending());
    }

    void aRowThatGoesAwaySettlesOnce_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("approveFirst");
        QTest::newRow("the first read answers 404") << "pa-card-missing" << false;
        QTest::newRow("approving removes the row") << "pa-card-gone" << true;
    }
    void aRowThatGoesAwaySettlesOnce()
    {
        QFETCH(QString, id);
        QFETCH(bool, approveFirst);
        auto card = openCard(id);
        if (approveFirst) {
            QCOMPARE(settled_, 0);
            finish(card->approve(QStringLiteral("Sent")));
        }
        QCOMPARE(card->view().upperStatus(), QStringLiteral("GONE"));
        QCOMPARE(card->view().row().value("id").toString(), id);
        QVERIFY(!card->readError());
        QTRY_COMPARE(settled_, 1);
        finish(card->load(true));
        testing_kit::drainEvents();
        QCOMPARE(settled_, 1);
        QVERIFY(!card->followPending());
    }

    void onlyTheLastOfTwoReloadsApplies()
    {
        QList<Completer<std::optional<QJsonObject>>> answers;
        ApprovalCardParams params;
        params.id = QStringLiteral("pa-card-host");
        params.initialRow = std::make_shared<const QJsonObject>(approvalCardClassicRow(QStringLiteral("pa-card-host")));
        params.readRow = [&answers]() -> QCoro::Task<std::optional<QJsonObject>> {
            answers.append(Completer<std::optional<QJsonObject>>());
            const Completer<std::optional<QJsonObject>> answer = answers.last();
            std::optional<QJsonObject> row = co_await answer.wait();
            co_return row;
        };
        auto card = openCard(std::move(params));
        QSignalSpy rebuilt(card.get(), &ApprovalCard::rebuilt);
        bool firstDone = false;
        bool secondDone = false;
        QCoro::connect(card->load(), card.get(), [&firstDone] { firstDone = true; });
        QCoro::connect(card->load(), card.get(), [&secondDone] { secondDone = true; });
        QCOMPARE(answers.size(), 2);

        QJsonObject second = approvalCardClassicRow(QStringLiteral("pa-card-host"));
        second.insert("status", "REJECTED");
        answers[1].complete(second);
        QTRY_VERIFY(secondDone);
        QCOMPARE(card->view().upperStatus(), QStringLiteral("REJECTED"));
        const int rebuilds = int(rebuilt.count());
        const int told = rowsChanged_;

        QJsonObject first = approvalCardClassicRow(QStringLiteral("pa-card-host"));
        first.insert("status", "PENDING");
        answers[0].complete(first);
        QTRY_VERIFY(firstDone);
        QCOMPARE(card->view().upperStatus(), QStringLiteral("REJECTED"));
        QCOMPARE(int(rebuilt.count()), rebuilds);
        QCOMPARE(rowsChanged_, told);
    }

    void aHostRebuildDropsTheOldIdsReadAndAdoptsANewRowObject()
    {
        QList<Completer<std::optional<QJsonObject>>> answers;
        auto reader = [&answers]() -> QCoro::Task<std::optional<QJsonObject>> {
            answers.append(Completer<std::optional<QJsonObject>>());
            const Completer<std::optional<QJsonObject>> answer = answers.last();
            std::optional<QJsonObject> row = co_await answer.wait();
            co_return row;
        };
        ApprovalCardParams params;
        params.id = QStringLiteral("pa-card-one");
        params.readRow = reader;
        params.onRowChanged = [this](const QJsonObject&) { ++rowsChanged_; };
        ApprovalCard card(params);
        QCOMPARE(answers.size(), 1);
        QVERIFY(card.loading());

        params.id = QStringLiteral("pa-card-two");
        card.setParams(params);
        QCOMPARE(answers.size(), 2);
        answers[0].complete(approvalCardClassicRow(QStringLiteral("pa-card-one")));
        testing_kit::drainEvents();
        QVERIFY(card.view().row().isEmpty());
        answers[1].complete(approvalCardClassicRow(QStringLiteral("pa-card-two")));
        QTRY_COMPARE(card.view().row().value("id").toString(), QStringLiteral("pa-card-two"));
        QCOMPARE(rowsChanged_, 1);

        // A new row object with the same content is adopted (identity decides) and restarts the follow.
        QJsonObject executing = approvalCardClassicRow(QStringLiteral("pa-card-two"));
        executing.insert("status", "EXECUTING");
        params.initialRow = std::make_shared<const QJsonObject>(executing);
        card.setParams(params);
        QCOMPARE(card.view().upperStatus(), QStringLiteral("EXECUTING"));
        QVERIFY(card.followPending());
        card.setParams(params); // the same object again: nothing to adopt, no read
        params.initialRow = std::make_shared<const QJsonObject>(executing);
        card.view().setCardEdit(QStringLiteral("subject"), QStringLiteral("kept"));
        card.setParams(params);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(card.view().cardEdits().value(QStringLiteral("subject")), std::optional<QString>(QStringLiteral("kept")));
    }

    void whileTheRowWaitsOnTheOperatorItIsReadEveryThirtySeconds()
    {
        QJsonObject waiting = approvalCardClassicRow(QStringLiteral("pa-card-waits"));
        waiting.insert("status", "EXECUTING");
        waiting.insert("outcome", QJsonObject { { "result", "working" }, { "waiting", true } });
        int reads = 0;
        ApprovalCardParams params;
        params.id = QStringLiteral("pa-card-waits");
        params.initialRow = std::make_shared<const QJsonObject>(waiting);
        params.readRow = [&reads, waiting]() -> QCoro::Task<std::optional<QJsonObject>> {
            ++reads;
            co_return waiting;
        };
        ApprovalCard card(params);
        QVERIFY(card.followWaiting());
        QList<qint64> readsAt;
        const qint64 start = fx_->clock.elapsedMs();
        for (int second = 1; second <= 700 && card.followPending(); ++second) {
            const int before = reads;
            fx_->clock.advance(1000);
            if (reads > before) {
                readsAt << (fx_->clock.elapsedMs() - start) / 1000;
                QTRY_VERIFY(card.followPending() || readsAt.size() == 20);
            }
        }
        QCOMPARE(readsAt.size(), 20);
        QCOMPARE(readsAt.first(), 30);
        QCOMPARE(readsAt.last(), 600);
        QVERIFY(!card.followPending());
    }

    void aSettledHostRowIsNotReportedAndABusyCardPutsItsFollowOff()
    {
        QJsonObject approved = approvalCardClassicRow(QStringLiteral("pa-card-host"));
        approved.insert("status", "APPROVED");
        ApprovalCardParams settledParams;
        settledParams.id = QStringLiteral("pa-card-host");
        settledParams.initialRow = std::make_shared<const QJsonObject>(approved);
        auto settled = openCard(settledParams);
        QVERIFY(settled->settledSaid());
        QVERIFY(!settled->followPending());
        testing_kit::drainEvents();
        QCOMPARE(settled_, 0);
        QVERIFY(fx_->service.requests().isEmpty());

        QJsonObject executing = approved;
        executing.insert("status", "EXECUTING");
        int reads = 0;
        ApprovalCardParams params;
        params.id = QStringLiteral("pa-card-host");
        params.initialRow = std::make_shared<const QJsonObject>(executing);
        params.readRow = [&reads, executing]() -> QCoro::Task<std::optional<QJsonObject>> {
            ++reads;
            co_return executing;
        };
        ApprovalCard card(params);
        QVERIFY(card.followPending());
        card.view().setBusy(true);
        fx_->clock.advance(1000);
        QCOMPARE(reads, 0);
        QVERIFY(card.followPending()); // put off to the next step (2 s), not dropped
        card.view().setBusy(false);
        fx_->clock.advance(1000);
        QCOMPARE(reads, 0);
        fx_->clock.advance(1000);
        QTRY_COMPARE(reads, 1);
    }

    void typedWordsGoAsTheDraftAndGiveWayToANewServerDraft()
    {
        const QString id = QStringLiteral("pa-card-plain");
        QJsonObject row { { "id", id }, { "actionType", "DM_REPLY" }, { "status", "PENDING" },
                          { "payload", QJsonObject { { "text", "Server words" } } } };
        addApprovalCardRows({ row });
        ApprovalCardController controller;
        ApprovalCardParams params;
        params.id = id;
        params.controller = &controller;
        auto card = openCard(std::move(params));
        controller.setBody(QStringLiteral("  My own words  "));
        QCOMPARE(card->typedWords(), QStringLiteral("  My own words  "));

        // The server wrote new words under the operator's: the typed words are set aside, once.
        row.insert("payload", QJsonObject { { "text", "Newer server words" } });
        addApprovalCardRows({ row });
        QCoro::waitFor(controller.reload());
        QVERIFY(card->typedWords().isEmpty());
        QTRY_COMPARE(toastTitles().count(QStringLiteral("Orlo wrote a new draft")), 1);

        controller.setBody(QStringLiteral("  Mine again  "));
        const int reads = count("GET", pathOf(id));
        finish(card->approve(QStringLiteral("Sent")));
        QCOMPARE(count("GET", pathOf(id)), reads + 1); // no guard read: only the read after the press
        const std::optional<StandInRequest> posted = fx_->service.lastRequest("POST", pathOf(id, "/approve"));
        QCOMPARE(posted->json().toObject(), QJsonObject({ { "draftText", "Mine again" } }));
    }

    void aHeldApproveSaysStillWorkingAndFollows()
    {
        auto card = openCard(QStringLiteral("pa-card-held"));
        bool done = false;
        QCoro::connect(card->approve(QStringLiteral("Sent")), card.get(), [&done] { done = true; });
        QVERIFY(fx_->service.waitForRequest("POST", pathOf("pa-card-held", "/approve")));
        testing_kit::drainEvents();
        QVERIFY(!done);
        QVERIFY(card->view().busy());

        fx_->clock.advance(ApprovalCard::kApproveTimeoutMs + 1000);
        QTRY_VERIFY(done);
        QVERIFY(toastTitles().contains(QStringLiteral("Still working on it")));
        QCOMPARE(toastMessage(QStringLiteral("Still working on it")),
                 std::optional<QString>(QStringLiteral("Orlo is carrying this out. It will show here when it lands.")));
        QCOMPARE(pressed_, QStringList { QStringLiteral("approve:none") });
        QCOMPARE(card->view().upperStatus(), QStringLiteral("APPROVED"));
        QVERIFY(card->followPending());
        QVERIFY(!card->view().busy());
    }

    void aFailedReadAfterAPressOffersCheckAgainAndFollowsQuietly()
    {
        auto card = openCard(QStringLiteral("pa-card-flaky"));
        finish(card->approve(QStringLiteral("Sent")));
        QVERIFY(toastTitles().contains(QStringLiteral("Couldn't refresh this")));
        QVERIFY(card->staleAfterPress());
        QVERIFY(card->readStalled());
        QVERIFY(card->followPending());
        QCOMPARE(card->view().upperStatus(), QStringLiteral("PENDING")); // the old row stays

        const int notices = int(fx_->sink.notices.size());
        const int reads = count("GET", pathOf("pa-card-flaky"));
        fx_->clock.advance(1000);
        QTRY_COMPARE(count("GET", pathOf("pa-card-flaky")), reads + 1);
        QTRY_VERIFY(card->followPending());
        QCOMPARE(int(fx_->sink.notices.size()), notices); // follow reads ask for no global toast
        QCOMPARE(toastTitles().count(QStringLiteral("Couldn't refresh this")), 1);
    }

    void anEnvelopeThatIsNotSuccessIsAFailure()
    {
        auto card = openCard(QStringLiteral("pa-card-refused"));
        finish(card->approve(QStringLiteral("Sent")));
        QVERIFY(!toastTitles().contains(QStringLiteral("Sent")));
        QCOMPARE(toastMessage(QStringLiteral("Couldn't approve this")), std::optional<QString>(QStringLiteral("Sending is paused for this mailbox.")));
        QVERIFY(pressed_.isEmpty());
        QVERIFY(!card->view().busy());
    }

    void approveFailuresAreWordedByWhatTheServerSaid_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("may have gone out") << 500 << QByteArray(R"({"status":"error","outcome":"send_outcome_unknown"})")
                                           << "Check before you send it again" << "It may already have gone out.";
        QTest::newRow("501 with the operator's words") << 501 << QByteArray(R"({"status":"error","operatorMessage":" Posting there is off "})")
                                                       << "Can't post there" << "Posting there is off";
        QTest::newRow("501 otherwise") << 501 << QByteArray(R"({"status":"error"})") << "Not ready to send yet"
                                       << "We are still wiring this up. Your draft is saved.";
        QTest::newRow("the card changed") << 409 << QByteArray(R"({"status":"error","outcome":"card_changed"})") << "Orlo changed this"
                                          << "Read it again before you approve it.";
        QTest::newRow("an edit the server refuses") << 422 << QByteArray(R"({"status":"error","outcome":"invalid_edit","message":"No date in the past"})")
                                                    << "That change can't be sent" << "No date in the past";
        QTest::newRow("an outcome line wins") << 500 << QByteArray(R"({"status":"error","outcome":{"line":"The mailbox is full"},"message":"x"})")
                                              << "Couldn't approve this" << "The mailbox is full";
        QTest::newRow("nothing said") << 500 << QByteArray(R"({"status":"error"})") << "Couldn't approve this" << "Please try again.";
    }
    void approveFailuresAreWordedByWhatTheServerSaid()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, message);
        addApprovalCardRows({ approvalCardClassicRow(QStringLiteral("pa-card-err")) });
        fx_->service.routeWhen(
            "POST", "/pending-actions/:id/approve", [](const QHash<QString, QString>& params) { return params.value("id") == "pa-card-err"; },
            [status, body](const StandInRequest&, StandInReply& reply) { reply.send(status, body, "application/json"); });
        auto card = openCard(QStringLiteral("pa-card-err"));
        const int reads = count("GET", pathOf("pa-card-err"));
        finish(card->approve(QStringLiteral("Sent")));
        QCOMPARE(toastMessage(title), std::optional<QString>(message));
        QVERIFY(pressed_.isEmpty());
        QVERIFY(!card->view().busy());
        QTRY_COMPARE(count("GET", pathOf("pa-card-err")), reads + 2); // the guard's read, then the refresh
    }

    void answersGoOutUnderAnswer_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("toast");
        QTest::newRow("accepted") << "pa-card-classic" << true << "Answer sent";
        QTest::newRow("refused inside a 2xx") << "pa-card-refused" << false << "Couldn't send your answer";
    }
    void answersGoOutUnderAnswer()
    {
        QFETCH(QString, id);
        QFETCH(bool, sent);
        QFETCH(QString, toast);
        auto card = openCard(id);
        const QJsonObject answer { { "answers", QJsonObject { { "when", QJsonObject { { "values", QJsonArray { "friday" } } } } } } };
        QCOMPARE(finish(card->postAnswer(answer)), sent);
        const std::optional<StandInRequest> posted = fx_->service.lastRequest("POST", pathOf(id, "/approve"));
        QVERIFY(posted);
        QCOMPARE(posted->json().toObject(), QJsonObject({ { "answer", answer } }));
        QVERIFY(toastTitles().contains(toast));
        QCOMPARE(pressed_, sent ? QStringList { QStringLiteral("answer:body") } : QStringList());
    }

    void declineWordsItsToast_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("retrying");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain decline") << false << false << "Declined";
        QTest::newRow("skip on decline") << true << false << "Skipped";
        QTest::newRow("a retrying row is dismissed") << false << true << "Dismissed";
    }
    void declineWordsItsToast()
    {
        QFETCH(bool, skip);
        QFETCH(bool, retrying);
        QFETCH(QString, title);
        QJsonObject row = approvalCardClassicRow(QStringLiteral("pa-card-decline"));
        if (retrying) {
            row.insert("status", "FAILED");
            row.insert("canRetry", true);
        }
        addApprovalCardRows({ row });
        ApprovalCardParams params;
        params.id = QStringLiteral("pa-card-decline");
        params.skipOnDecline = skip;
        auto card = openCard(std::move(params));
        // No dialog without confirmDecline: the decline goes straight out.
        finish(card->showRejectDialog());
        QCOMPARE(count("POST", pathOf("pa-card-decline", "/reject")), 1);
        QCOMPARE(toastTitles().last(), title);
        QCOMPARE(pressed_, QStringList { QStringLiteral("reject:body") });
        QCOMPARE(card->view().upperStatus(), QStringLiteral("REJECTED"));
    }

    void declineAsksFirstWhenTheHostOrTheRowCallsForIt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("confirmLabel");
        QTest::addColumn<QString>("toast");
        QTest::newRow("a reason goes with the decline") << "EMAIL_REPLY" << "ElegantConfirmButton" << "Decline this draft" << "Decline" << "Declined";
        QTest::newRow("cancelled: nothing is sent") << "EMAIL_REPLY" << "ElegantConfirmCancel" << "Decline this draft" << "Decline" << "";
        QTest::newRow("a sender filed as spam") << "SENDER_CHECK" << "ElegantConfirmButton" << "File this sender as spam?" << "Junk it" << "Filed as spam";
    }
    void declineAsksFirstWhenTheHostOrTheRowCallsForIt()
    {
        QFETCH(QString, type);
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, confirmLabel);
        QFETCH(QString, toast);
        QJsonObject row = approvalCardClassicRow(QStringLiteral("pa-card-ask"));
        row.insert("actionType", type);
        if (type == QLatin1String("SENDER_CHECK"))
            row.insert("payload", QJsonObject { { "choices", QJsonObject { { "decline", " Junk it " } } } });
        addApprovalCardRows({ row });
        ApprovalCardParams params;
        params.id = QStringLiteral("pa-card-ask");
        params.confirmDecline = type != QLatin1String("SENDER_CHECK"); // a sender check asks on its own
        auto card = openCard(std::move(params));

        bool done = false;
        QCoro::connect(card->showRejectDialog(), card.get(), [&done] { done = true; });
        QTRY_VERIFY(card->window()->findChild<ElegantConfirmDialog*>());
        auto* dialog = card->window()->findChild<ElegantConfirmDialog*>();
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("ElegantConfirmTitle"))->text(), title);
        QCOMPARE(dialog->findChild<PrimaryButton*>()->params().text, confirmLabel);
        if (auto* reason = card->findChild<TextEditingController*>(QStringLiteral("approvalCardDeclineReasonText")))
            reason->setText(QStringLiteral("  Ann already called  "));
        QVERIFY(testing_kit::clickChild(dialog, button));
        QTRY_VERIFY(done);

        const QList<StandInRequest> posts = fx_->service.requestsTo("POST", pathOf("pa-card-ask", "/reject"));
        QCOMPARE(posts.size(), toast.isEmpty() ? 0 : 1);
        if (toast.isEmpty())
            return;
        QCOMPARE(toastTitles().last(), toast);
        const QJsonObject sent = posts.first().json().toObject();
        QCOMPARE(sent, type == QLatin1String("SENDER_CHECK") ? QJsonObject() : QJsonObject({ { "reason", "Ann already called" } }));
    }

    void regenerateReplacesTheDraftAndRefusesWhileBusy()
    {
        auto card = openCard(QStringLiteral("pa-card-classic"));
        QVERIFY(finish(card->regenerate(QStringLiteral("  mention the terrace  "))));
        const std::optional<StandInRequest> posted = fx_->service.lastRequest("POST", pathOf("pa-card-classic", "/regenerate-draft"));
        QCOMPARE(posted->json().toObject(), QJsonObject({ { "guidance", "mention the terrace" } }));
        QCOMPARE(card->view().wordsShown(), QStringLiteral("Hi Ann, mention the terrace"));
        QVERIFY(toastTitles().contains(QStringLiteral("Draft updated")));

        bool done = false;
        addApprovalCardRows({ approvalCardClassicRow(QStringLiteral("pa-card-held")) });
        auto held = openCard(QStringLiteral("pa-card-held"));
        held->view().setCardEdit(QStringLiteral("subject"), QStringLiteral("x"));
        QCoro::connect(held->approve(QStringLiteral("Sent")), held.get(), [&done] { done = true; });
        QVERIFY(fx_->service.waitForRequest("POST", pathOf("pa-card-held", "/approve")));
        QVERIFY(!finish(held->regenerate(std::nullopt)));
        held->setBodyText(QStringLiteral("ignored while busy"));
        QVERIFY(!held->view().cardEdits().contains(QStringLiteral("body")));
        QCOMPARE(count("POST", pathOf("pa-card-held", "/regenerate-draft")), 0);
        fx_->clock.advance(ApprovalCard::kApproveTimeoutMs + 1000);
        QTRY_VERIFY(done);
    }

    void quietWriteWhileWritingReadsNowAndEightSecondsLater()
    {
        ApprovalCardController controller;
        ApprovalCardParams params;
        params.id = QStringLiteral("pa-card-writing");
        params.controller = &controller;
        auto card = openCard(std::move(params));
        const QString path = pathOf("pa-card-writing");
        const int reads = count("GET", path);
        QVERIFY(finish(controller.writeTakeAndWait()));
        QTRY_COMPARE(count("GET", path), reads + 1);
        QVERIFY(!toastTitles().contains(QStringLiteral("Orlo is writing this already")));
        QVERIFY(!card->view().writing());

        fx_->clock.advance(ApprovalCard::kWritingRereadMs - 1000);
        testing_kit::drainEvents();
        QCOMPARE(count("GET", path), reads + 1);
        fx_->clock.advance(1000);
        QTRY_COMPARE(count("GET", path), reads + 2);

        card.reset();
        QVERIFY(!finish(controller.writeTakeAndWait()));
        QVERIFY(!controller.body());
    }

    void controllerReadsTheBodyAndTakesTheComposersWords()
    {
        ApprovalCardController controller;
        ApprovalCardParams params;
        params.id = QStringLiteral("pa-card-classic");
        params.controller = &controller;
        auto card = openCard(std::move(params));
        QCOMPARE(controller.body(), std::optional<QString>(QStringLiteral("Hello Ann, the spring menu is 42 euros.")));
        controller.setBody(QStringLiteral("Hi Ann, 42 euros it is."));
        QCOMPARE(controller.body(), std::optional<QString>(QStringLiteral("Hi Ann, 42 euros it is.")));
        ApprovalEditHint::resetForTests();
        finish(card->approve(QStringLiteral("Sent")));
        // The "tap the words" hint has done its job once changed words went out.
        QVERIFY(ApprovalEditHint::done());
        const std::optional<StandInRequest> posted = fx_->service.lastRequest("POST", pathOf("pa-card-classic", "/approve"));
        QCOMPARE(posted->json().toObject().value("edits").toObject().value("body").toString(), QStringLiteral("Hi Ann, 42 euros it is."));
        QVERIFY(!posted->json().toObject().contains("draftText"));
    }

    void handledOutsideNotesItAndReads()
    {
        auto card = openCard(QStringLiteral("pa-card-classic"));
        finish(card->handledOutside());
        QCOMPARE(count("POST", pathOf("pa-card-classic", "/handled-outside")), 1);
        QVERIFY(toastTitles().contains(QStringLiteral("Noted as handled by you")));
        QCOMPARE(card->view().upperStatus(), QStringLiteral("RESOLVED"));
        QVERIFY(pressed_.isEmpty());
    }

    void idsGoIntoThePathAsOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("rawPath");
        QTest::newRow("a space is encoded") << "pa-card-a b" << QByteArray("/pending-actions/pa-card-a%20b");
        QTest::newRow("a slash is refused") << "pa-card-a/../../auth/me" << QByteArray();
    }
    void idsGoIntoThePathAsOneSegment()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, rawPath);
        addApprovalCardRows({ approvalCardClassicRow(id) });
        auto card = openCard(id);
        if (rawPath.isEmpty()) {
            QVERIFY(fx_->service.requests().isEmpty());
            QCOMPARE(card->readError(), std::optional<QString>(QStringLiteral("Couldn't read this. Reopen it to try again.")));
            return;
        }
        QCOMPARE(fx_->service.requests().size(), 1);
        QCOMPARE(fx_->service.requests().first().rawPath, rawPath);
        QCOMPARE(card->view().row().value("id").toString(), id);
    }

    void resumingReadsAtOnceWhileFollowing()
    {
        auto card = openCard(QStringLiteral("pa-card-classic"));
        finish(card->approve(QStringLiteral("Sent")));
        QVERIFY(card->followPending());
        const int reads = count("GET", pathOf("pa-card-classic"));
        AppLifecycle::instance().report(AppLifecycleState::resumed);
        QTRY_COMPARE(count("GET", pathOf("pa-card-classic")), reads + 1);
    }

    void aDoorOpensOnlyAnAllowedPageTheRouterKnows_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("location");
        QTest::newRow("a task page") << "/tasks/t-1" << "/tasks/t-1";
        QTest::newRow("the sign-in page is not a door") << "/login" << "/start";
        QTest::newRow("an allowed prefix without a page") << "/notes/n-1" << "/start";
    }
    void aDoorOpensOnlyAnAllowedPageTheRouterKnows()
    {
        QFETCH(QString, route);
        QFETCH(QString, location);
        QWidget window;
        RouterConfig config;
        config.initialLocation = QStringLiteral("/start");
        config.routes = locationPages({ "/start", "/tasks/:id", "/login" });
        Router* router = showRoutes(window, std::move(config), QSize(700, 500));
        QJsonObject row = approvalCardClassicRow(QStringLiteral("pa-card-door"));
        QJsonObject payload = row.value("payload").toObject();
        QJsonObject card = payload.value("card").toObject();
        card.insert("bodyKind", "door");
        card.insert("door", QJsonObject { { "route", route }, { "word", "Open it" } });
        payload.insert("card", card);
        row.insert("payload", payload);
        ApprovalCardParams params;
        params.id = QStringLiteral("pa-card-door");
        params.initialRow = std::make_shared<const QJsonObject>(row);
        params.readRow = [row]() -> QCoro::Task<std::optional<QJsonObject>> { co_return row; };
        auto* shown = new ApprovalCard(params, &window);
        shown->show();
        shown->run(shown->openDoor());
        testing_kit::drainEvents();
        QTRY_COMPARE(router->location().value(), location);
    }

    void doorsFollowOnlyAllowedPagesAndHttps_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("a task page") << "/tasks/t-1" << true;
        QTest::newRow("the conversation list") << "/conversation" << true;
        QTest::newRow("an https page") << "https://shop.example.com/orders/7" << true;
        QTest::newRow("plain http") << "http://shop.example.com" << false;
        QTest::newRow("a script") << "javascript:alert(1)" << false;
        QTest::newRow("another host without scheme") << "//evil.example.com/x" << false;
        QTest::newRow("the sign-in page") << "/login" << false;
        QTest::newRow("an encoded climb stays one id") << "/tasks/..%2F..%2Fdelete-account" << true;
        QTest::newRow("a deeper path") << "/tasks/a/b" << false;
        QTest::newRow("a dot segment") << "/tasks/../delete-account" << false;
        QTest::newRow("a control character") << "/tasks/a\nb" << false;
    }
    void doorsFollowOnlyAllowedPagesAndHttps()
    {
        QFETCH(QString, route);
        QFETCH(bool, allowed);
        QCOMPARE(ApprovalCard::isFollowableRoute(route), allowed);
    }
};

QUENBY_TEST(ApprovalCardTest)

#include "approval_card_test.moc"
