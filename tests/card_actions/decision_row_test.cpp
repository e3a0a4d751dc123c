#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_card_actions.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/decision_ref.h"
#include "services/http/api_http_client.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "widgets/home_v2/decision_row.h"
#include "widgets/pending_action/approval_card_hook.h"
#include "widgets/pending_action/decision_expansion_scope.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

// Throws inside the request chain for paths naming "card-act-throw" (a failure that is not an HTTP one),
// and counts the answers to "card-act-late".
class DecisionRowTestHook : public HttpInterceptor {
public:
    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request, HttpClient&) override
    {
        if (request.path.contains(QLatin1String("card-act-throw")))
            throw std::runtime_error("socket layer exploded");
        co_return std::nullopt;
    }
    QCoro::Task<> onResponse(const HttpResponse& response, HttpClient&) override
    {
        if (response.request.path.contains(QLatin1String("card-act-late")))
            ++lateAnswers;
        co_return;
    }
    static inline int lateAnswers = 0;
};

// What the row handed to the approval card, so that a test can play the card's part.
struct DecisionRowCardSpy {
    QList<ApprovalCardInputs> made;
};

QJsonObject decisionRowAction(const QString& verb, const QJsonObject& target, const QString& label)
{
    return QJsonObject { { "verb", verb }, { "label", label }, { "target", target } };
}

QJsonObject decisionRowPendingTarget(const QString& id)
{
    return QJsonObject { { "kind", "pendingAction" }, { "id", id } };
}

DecisionRef decisionRowDecision(const QString& id, const QString& route, const QJsonArray& actions = {},
                                const QJsonObject& extra = {})
{
    QJsonObject json { { "pendingActionId", id }, { "label", "Reply to Acme about the quote" }, { "route", route },
                       { "actions", actions } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    const std::optional<DecisionRef> decision = DecisionRef::tryParse(json);
    return decision.value_or(DecisionRef {});
}

QStringList decisionRowButtonLabels(const DecisionRow& row)
{
    QStringList labels;
    for (auto* button : row.findChildren<ElegantRowAction*>(QStringLiteral("decisionRowAction")))
        if (button->isVisible())
            labels.append(button->params().label);
    return labels;
}

QStringList decisionRowToastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles.append(item->title + QStringLiteral(" / ") + item->message.value_or(QString()));
    return titles;
}

} // namespace

// The decision row: its pure helpers, unfolding in place, the action strip, and the actions it runs against
// the stand-in service with their toasts.
class DecisionRowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    std::shared_ptr<DecisionRowCardSpy> spy_;
    ApprovalCardHook::Factory savedFactory_;

    std::unique_ptr<DecisionRow> shownRow(DecisionRowParams params)
    {
        auto row = std::make_unique<DecisionRow>(std::move(params));
        if (!testing_kit::showAt(row.get(), QSize(520, 200)))
            return nullptr;
        return row;
    }

private slots:
    void initTestCase()
    {
        ApiHttpClient::http().addInterceptor(std::make_shared<DecisionRowTestHook>());
    }
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(true);
        detail_testing::signIn(*fx_);
        detail_testing::holdToasts(fx_->clock);
        seedCardActions(fx_->service, LocalHost::General);
        spy_ = std::make_shared<DecisionRowCardSpy>();
        savedFactory_ = ApprovalCardHook::factory();
        ApprovalCardHook::factory() = [spy = spy_](const ApprovalCardInputs& inputs) -> QWidget* {
            spy->made.append(inputs);
            auto* card = new QLabel(QStringLiteral("approval card"));
            card->setMinimumHeight(80);
            return card;
        };
    }
    void cleanup()
    {
        ApprovalCardHook::factory() = savedFactory_;
        detail_testing::releaseToasts();
        fx_.reset();
    }

    void mentionAtFindsWholeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("at");
        QTest::newRow("case-insensitive word") << "Reply to acme today" << "Acme" << 9;
        QTest::newRow("no boundary after") << "Reply to Acmeco" << "Acme" << -1;
        QTest::newRow("no boundary before, later match") << "XAcme and Acme" << "Acme" << 10;
        QTest::newRow("empty name") << "Reply to Acme" << "" << -1;
        QTest::newRow("name longer than text") << "Acme" << "Acme Ltd" << -1;
        QTest::newRow("punctuation bounds") << "(Acme)" << "acme" << 1;
        QTest::newRow("other script letter bounds") << "Привет" << "ривет" << -1;
        QTest::newRow("digit bounds") << "Acme2" << "Acme" << -1;
    }
    void mentionAtFindsWholeWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, at);
        QCOMPARE(mentionAt(text, name), at);
    }

    void secondLineAndWhyLine()
    {
        DecisionRef decision;
        QCOMPARE(decisionSecondLine(decision, QStringLiteral("  ")), QString());
        QCOMPARE(decisionSecondLine(decision, QStringLiteral(" today ")), QStringLiteral("today"));
        decision.actionProse = QStringLiteral(" Send the quote ");
        QCOMPARE(decisionSecondLine(decision, QString()), QStringLiteral("Send the quote"));
        QCOMPARE(decisionSecondLine(decision, QStringLiteral("today")), QStringLiteral("Send the quote · today"));

        int taps = 0;
        PickWhyLine marked(QStringLiteral("They asked about ACME pricing"), DecisionMention { QStringLiteral(" Acme "), [&] { ++taps; } });
        QCOMPARE(marked.shownText(), QStringLiteral("They asked about ACME pricing"));
        QCOMPARE(marked.markStart(), 17);
        QCOMPARE(marked.markLength(), 4);
        QVERIFY(marked.isTappable());
        QVERIFY(testing_kit::showAt(&marked, QSize(400, 40)));
        testing_kit::pressKey(&marked, Qt::Key_Return);
        QCOMPARE(taps, 1);
        QCOMPARE(marked.focusPolicy(), Qt::TabFocus);

        const PickWhyLine appended(QStringLiteral("They asked for pricing"), DecisionMention { QStringLiteral("Acme"), {} });
        QCOMPARE(appended.shownText(), QStringLiteral("They asked for pricing Acme"));
        QCOMPARE(appended.markStart(), 23);
        QVERIFY(!appended.isTappable());
        QCOMPARE(appended.focusPolicy(), Qt::NoFocus);

        const PickWhyLine plain(QStringLiteral("They asked"), std::nullopt);
        QCOMPARE(plain.shownText(), QStringLiteral("They asked"));
        QCOMPARE(plain.markStart(), -1);
    }

    void ownRouteUnfoldsInPlace()
    {
        QStringList opened;
        DecisionRowParams params;
        params.decision = decisionRowDecision(QStringLiteral("card-act-1"), QStringLiteral("/pending-action/card-act-1"));
        params.onOpen = [&](const QString& route) { opened.append(route); };
        auto row = shownRow(params);
        QVERIFY(row);
        QVERIFY(row->isInline());
        QVERIFY(row->findChild<QWidget*>(QStringLiteral("decisionRowChevron")));
        row->tapHeader();
        QVERIFY(row->isExpanded());
        QVERIFY(row->inlineCard());
        QCOMPARE(spy_->made.size(), 1);
        QCOMPARE(spy_->made.first().key, QStringLiteral("row-card-card-act-1"));
        row->tapHeader();
        QVERIFY(!row->isExpanded());
        QVERIFY(opened.isEmpty());

        // From the keyboard: the header unfolds on Return and keeps the focus through the rebuild.
        auto* header = row->findChild<QWidget*>(QStringLiteral("decisionRowHeader"));
        header->setFocus(Qt::TabFocusReason);
        testing_kit::pressKey(header, Qt::Key_Return);
        QVERIFY(row->isExpanded());
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String("decisionRowHeader"));
        QVERIFY(row->isAncestorOf(QApplication::focusWidget()));
        testing_kit::pressKey(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!row->isExpanded());

        // In the deck the same tap navigates: a row placed under the deck's editorial scope, and one told so.
        DeckEditorial scope(true, new DecisionRow(params));
        QVERIFY(testing_kit::showAt(&scope, QSize(520, 200)));
        auto* placed = scope.findChild<DecisionRow*>();
        QVERIFY(!placed->isInline());
        QVERIFY(!placed->findChild<QWidget*>(QStringLiteral("decisionRowChevron")));
        placed->tapHeader();
        QCOMPARE(opened, QStringList { "/pending-action/card-act-1" });
        params.deck = true;
        auto deck = shownRow(params);
        QVERIFY(!deck->isInline());
        deck->tapHeader();
        QCOMPARE(opened.size(), 2);

        // An editorial scope that is not the deck keeps the row unfolding in place.
        params.deck = false;
        DeckEditorial rich(false, new DecisionRow(params));
        QVERIFY(testing_kit::showAt(&rich, QSize(520, 200)));
        QVERIFY(rich.findChild<DecisionRow*>()->isInline());
    }

    void otherRoutesNavigateOrDoNothing()
    {
        QStringList opened;
        DecisionRowParams params;
        params.decision = decisionRowDecision(QStringLiteral("card-act-2"), QStringLiteral("/invoices/9"));
        params.onOpen = [&](const QString& route) { opened.append(route); };
        auto row = shownRow(params);
        QVERIFY(!row->isInline());
        QVERIFY(!row->findChild<QWidget*>(QStringLiteral("decisionRowChevron")));
        auto* header = row->findChild<QWidget*>(QStringLiteral("decisionRowHeader"));
        testing_kit::click(header);
        QCOMPARE(opened, QStringList { "/invoices/9" });
        QVERIFY(!row->isExpanded());

        params.onOpen = {};
        auto silent = shownRow(params);
        auto* quiet = qobject_cast<QAbstractButton*>(silent->findChild<QWidget*>(QStringLiteral("decisionRowHeader")));
        QVERIFY(quiet);
        QCOMPARE(quiet->focusPolicy(), Qt::NoFocus);
        silent->tapHeader();
        QCOMPARE(opened.size(), 1);
    }

    void rowsOfOneScopeShareTheUnfoldedId()
    {
        DecisionExpansionValue value(std::nullopt);
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        DecisionRowParams first;
        first.decision = decisionRowDecision(QStringLiteral("card-act-a"), QStringLiteral("/pending-action/card-act-a"));
        DecisionRowParams second;
        second.decision = decisionRowDecision(QStringLiteral("card-act-b"), QStringLiteral("/pending-action/card-act-b"));
        auto* a = new DecisionRow(first);
        auto* b = new DecisionRow(second);
        column->addWidget(a);
        column->addWidget(b);
        DecisionExpansionScope scope(&value, list);
        QVERIFY(testing_kit::showAt(&scope, QSize(520, 400)));

        a->tapHeader();
        QVERIFY(a->isExpanded());
        b->tapHeader();
        QTRY_VERIFY(!a->isExpanded());
        QVERIFY(b->isExpanded());
        a->tapHeader();
        a->tapHeader(); // a folds again; b was closed by a's unfolding
        QVERIFY(!a->isExpanded());
        b->tapHeader();
        QVERIFY(b->isExpanded());
        // Folding a row that is not the open one leaves the open one alone.
        QVERIFY(!a->isExpanded());
        QCOMPARE(value.value(), std::optional<QString>(QStringLiteral("card-act-b")));
    }

    void unfoldedRowsLeaveDecisionButtonsToTheCard()
    {
        const QJsonArray actions {
            decisionRowAction("approve", decisionRowPendingTarget("card-act-3"), "Approve"),
            decisionRowAction("open", QJsonObject { { "kind", "route" }, { "route", "/invoices/3" } }, "See invoice"),
            decisionRowAction("reject", decisionRowPendingTarget("card-act-3"), "Decline"),
        };
        DecisionRowParams params;
        params.decision = decisionRowDecision(QStringLiteral("card-act-3"), QStringLiteral("/pending-action/card-act-3"), actions,
                                              { { "failureLine", "  Last send bounced  " } });
        auto row = shownRow(params);
        QCOMPARE(decisionRowButtonLabels(*row), (QStringList { "Approve", "See invoice", "Decline" }));
        QVERIFY(row->findChild<QWidget*>(QStringLiteral("decisionRowFailureLine")));
        row->tapHeader();
        QTRY_COMPARE(decisionRowButtonLabels(*row), QStringList { "See invoice" });
        row->tapHeader();
        QTRY_COMPARE(decisionRowButtonLabels(*row).size(), 3);

        // Without actions the failure line is not shown.
        DecisionRowParams bare;
        bare.decision = decisionRowDecision(QStringLiteral("card-act-4"), QStringLiteral("/x"), {}, { { "failureLine", "Bounced" } });
        auto quiet = shownRow(bare);
        QVERIFY(!quiet->findChild<QWidget*>(QStringLiteral("decisionRowFailureLine")));
        QVERIFY(!quiet->findChild<QWidget*>(QStringLiteral("decisionRowSecondLine")));
    }

    void actionsReportTheirOutcome_data()
    {
        QTest::addColumn<QJsonObject>("target");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("done");
        QTest::newRow("approve") << decisionRowPendingTarget("card-act-5") << "approve" << "Done / Done." << 1;
        QTest::newRow("server refuses") << decisionRowPendingTarget(QString::fromUtf16(seed_card_actions::kRefusedId)) << "approve"
                                        << "Couldn't do that / " + QString::fromUtf16(seed_card_actions::kRefusedSentence) << 0;
        QTest::newRow("write done")
            << QJsonObject { { "kind", "write" }, { "op", "POST /card-actions/follow-up" }, { "args", QJsonObject { { "contacts", QJsonArray { "a" } } } } }
            << "send" << "Done / Started following up 1. Drafts come back here for your approval when each step is due." << 1;
        QTest::newRow("write refused by the server")
            << QJsonObject { { "kind", "write" }, { "op", "PATCH /card-actions/items/card-act-locked" } } << "update"
            << "Couldn't do that / " + QString::fromUtf16(seed_card_actions::kLockedSentence) << 0;
        QTest::newRow("write not sent") << QJsonObject { { "kind", "write" }, { "op", "DELETE /card-actions/items/1" } } << "remove"
                                        << "Couldn't do that / I couldn't do that from here." << 0;
        QTest::newRow("failure that is not an HTTP one") << decisionRowPendingTarget("card-act-throw") << "approve"
                                                         << "Couldn't do that / That didn't go through. Please try again." << 0;
        QTest::newRow("write failure that is not an HTTP one")
            << QJsonObject { { "kind", "write" }, { "op", "POST /card-act-throw/x" } } << "send"
            << "Couldn't do that / That didn't go through. Please try again." << 0;
    }
    void actionsReportTheirOutcome()
    {
        QFETCH(QJsonObject, target);
        QFETCH(QString, verb);
        QFETCH(QString, toast);
        QFETCH(int, done);
        int doneCalls = 0;
        DecisionRowParams params;
        params.decision = decisionRowDecision(QStringLiteral("card-act-5"), QStringLiteral("/invoices/5"),
                                              { decisionRowAction(verb, target, QStringLiteral("Go")) });
        params.onDone = [&] { ++doneCalls; };
        auto row = shownRow(params);
        row->pressAction(0);
        QTRY_COMPARE(decisionRowToastTitles(), QStringList { toast });
        QVERIFY(!row->busyIndex());
        QCOMPARE(doneCalls, done);
        QCOMPARE(decisionRowButtonLabels(*row), QStringList { "Go" });
        for (auto* button : row->findChildren<ElegantRowAction*>(QStringLiteral("decisionRowAction")))
            QVERIFY(!button->isVisible() || button->isEnabledAction());
    }

    void oneActionRunsAtATime()
    {
        DecisionRowParams params;
        params.decision = decisionRowDecision(QStringLiteral("card-act-6"), QStringLiteral("/x"),
                                              { decisionRowAction("approve", decisionRowPendingTarget("card-act-6"), "Approve"),
                                                decisionRowAction("reject", decisionRowPendingTarget("card-act-6"), "Decline") });
        auto row = shownRow(params);
        row->pressAction(0);
        row->pressAction(1);
        row->pressAction(0);
        for (auto* button : row->findChildren<ElegantRowAction*>(QStringLiteral("decisionRowAction")))
            QVERIFY(!button->isVisible() || !button->isEnabledAction());
        QTRY_COMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(fx_->service.requests().size(), 1);
        QCOMPARE(fx_->service.requests().first().path, QStringLiteral("/pending-actions/card-act-6/approve"));
    }

    void aRowRemovedDuringItsCallDoesNothingAfterwards()
    {
        int doneCalls = 0;
        DecisionRowParams params;
        params.decision = decisionRowDecision(QStringLiteral("card-act-late"), QStringLiteral("/x"),
                                              { decisionRowAction("approve", decisionRowPendingTarget("card-act-late"), "Approve") });
        params.onDone = [&] { ++doneCalls; };
        auto row = shownRow(params);
        const int before = DecisionRowTestHook::lateAnswers;
        row->pressAction(0);
        row.reset();
        QTRY_VERIFY(DecisionRowTestHook::lateAnswers > before);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(ToastQueue::instance().items().isEmpty());
        QCOMPARE(doneCalls, 0);
    }

    void unknownVerbUnfoldsInsteadOfCalling()
    {
        DecisionRowParams params;
        params.decision = decisionRowDecision(QStringLiteral("card-act-7"), QStringLiteral("/pending-action/card-act-7"),
                                              { decisionRowAction("snooze", decisionRowPendingTarget("card-act-7"), "Snooze") });
        auto row = shownRow(params);
        row->pressAction(0);
        QTRY_VERIFY(row->isExpanded());
        QVERIFY(ToastQueue::instance().items().isEmpty());
        QVERIFY(fx_->service.requests().isEmpty());
    }

    void settledElsewhereShowsTheNoteAndReportsDone()
    {
        int doneCalls = 0;
        DecisionRowParams params;
        params.decision = decisionRowDecision(QStringLiteral("card-act-8"), QStringLiteral("/pending-action/card-act-8"),
                                              { decisionRowAction("approve", decisionRowPendingTarget("card-act-8"), "Approve") });
        params.onDone = [&] { ++doneCalls; };
        params.clock = &fx_->clock;
        auto row = shownRow(params);
        row->tapHeader();
        QCOMPARE(spy_->made.size(), 1);
        const ApprovalCardInputs card = spy_->made.first();

        card.rowRead(QJsonObject { { "status", "PENDING" } });
        QVERIFY(!row->isGone());
        card.rowRead(QJsonObject { { "status", "FAILED" }, { "canRetry", true } });
        QVERIFY(!row->isGone());
        card.rowRead(QJsonObject { { "status", "GONE" } });
        QVERIFY(row->isGone());
        QVERIFY(row->findChild<QWidget*>(QStringLiteral("decisionRowGoneNote")));
        QTRY_VERIFY(!row->isExpanded());
        for (auto* button : row->findChildren<ElegantRowAction*>(QStringLiteral("decisionRowAction")))
            QVERIFY(!button->isVisible() || !button->isEnabledAction());
        card.settled();
        QCOMPARE(doneCalls, 1);
        fx_->clock.advance(DecisionRow::kGoneDoneDelayMs - 1);
        QCOMPARE(doneCalls, 1);
        fx_->clock.advance(1);
        QCOMPARE(doneCalls, 2);
    }

    void aPressInsideTheCardTurnsOffTheGoneNote()
    {
        int doneCalls = 0;
        DecisionRowParams params;
        params.decision = decisionRowDecision(QStringLiteral("card-act-9"), QStringLiteral("/pending-action/card-act-9"));
        params.onDone = [&] { ++doneCalls; };
        params.onOpen = [](const QString&) { };
        params.clock = &fx_->clock;
        auto row = shownRow(params);
        row->tapHeader();
        const ApprovalCardInputs card = spy_->made.first();
        QCOMPARE(card.extraActions(false).size(), 1);
        QVERIFY(card.extraActions(true).isEmpty());
        card.pressStart(QStringLiteral("approve"));
        card.rowRead(QJsonObject { { "status", "APPROVED" } });
        QVERIFY(!row->isGone());
        card.settled();
        QVERIFY(!row->isExpanded());
        fx_->clock.advance(DecisionRow::kGoneDoneDelayMs);
        QCOMPARE(doneCalls, 1);
    }
};

QUENBY_TEST(DecisionRowTest)
#include "decision_row_test.moc"
