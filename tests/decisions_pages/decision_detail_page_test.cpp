#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "routed_app_window.h"
#include "seed_decisions.h"
#include "widget_helpers.h"

#include "pages/decisions/decision_detail_page.h"
#include "services/decisions/decision_repository.h"
#include "toolkit/router.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeZone>

#include <memory>

// One rule's page over the stand-in service: the pending-steps watch and its window, quiet reads that
// overlap a write, a failed first read, and the footer's calendar-day wording.
class DecisionDetailPageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->clock.setNow(QDateTime::currentDateTimeUtc());
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seed_decisions::serve(fx_->service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
    }
    void cleanup()
    {
        window_.reset();
        fx_.reset();
    }

    // The rule whose action was updated 20 s before the page opened is read quietly every 4 s and the
    // watch stops about 40 s after opening, the steps still pending.
    void pendingStepsAreWatchedForTheirWindow()
    {
        DecisionDetailPage* page = openPage(QStringLiteral("rule-pending"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("shown"));
        QVERIFY(page->isWatching());
        QVERIFY(page->isReading(page->decision()->actions.first()));
        int elapsed = 0;
        while (page->isWatching() && elapsed < 80000) {
            const int before = reads(QStringLiteral("rule-pending"));
            fx_->clock.advance(DecisionDetailPage::kWatchMs);
            elapsed += DecisionDetailPage::kWatchMs;
            if (page->isReading(page->decision()->actions.first()) || page->isWatching())
                QTRY_COMPARE(reads(QStringLiteral("rule-pending")), before + 1);
            QTRY_VERIFY(page->isWatching() || !page->isReading(page->decision()->actions.first()));
        }
        QVERIFY2(elapsed >= 36000 && elapsed <= 44000, qPrintable(QString::number(elapsed)));
        QVERIFY(!page->isReading(page->decision()->actions.first()));
        QCOMPARE(page->stateName(), QStringLiteral("shown"));
        const int settled = reads(QStringLiteral("rule-pending"));
        fx_->clock.advance(20000);
        QCOMPARE(reads(QStringLiteral("rule-pending")), settled);
    }

    // A quiet read during which a write started is dropped; the next one applies.
    void quietReadOverlappingAWriteIsDropped()
    {
        DecisionDetailPage* page = openPage(QStringLiteral("rule-001"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("shown"));
        const QString shown = page->decision()->condition;
        DecisionRepository repo;
        DecisionUpdate update;
        update.condition = QStringLiteral("When a refund is asked for twice");
        QVERIFY(fx_->run(repo.updateDecision(QStringLiteral("rule-001"), update)));

        const int before = reads(QStringLiteral("rule-001"));
        page->loadDecision(true);
        page->noteWriteStarting();
        QTRY_COMPARE(reads(QStringLiteral("rule-001")), before + 1);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(page->decision()->condition, shown);

        page->loadDecision(true);
        QTRY_COMPARE(page->decision()->condition, QStringLiteral("When a refund is asked for twice"));
        QCOMPARE(page->conditionField()->toPlainText(), QStringLiteral("When a refund is asked for twice"));
    }

    // Saving sends the trimmed text; a text that differs only in spaces sends nothing.
    void conditionSave()
    {
        DecisionDetailPage* page = openPage(QStringLiteral("rule-001"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("shown"));
        const QString shown = page->decision()->condition;
        page->conditionField()->setPlainText(QStringLiteral("  ") + shown + QStringLiteral("  "));
        page->saveCondition();
        QCOMPARE(page->writeCounter(), quint64(0));
        QCOMPARE(page->conditionField()->toPlainText(), shown);

        page->conditionField()->setPlainText(QStringLiteral("  When a parcel is late "));
        QVERIFY(page->conditionDirty());
        page->saveCondition();
        QCOMPARE(page->writeCounter(), quint64(1));
        QTRY_COMPARE(page->decision()->condition, QStringLiteral("When a parcel is late"));
        QCOMPARE(fx_->service.lastRequest("PUT", "/decisions/rule-001")->json()["condition"].toString(), QStringLiteral("When a parcel is late"));
        QVERIFY(!page->conditionDirty());
    }

    // A failed first read shows the error with a retry (not only "deleted"); the retry reads again.
    void failedFirstReadOffersRetry()
    {
        fx_->service.route("GET", "/decisions/:id", [](const StandInRequest&, StandInReply& reply) { reply.sendError(503, "down"); });
        DecisionDetailPage* page = openPage(QStringLiteral("rule-001"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("error"));
        auto* retry = page->findChild<QWidget*>(QStringLiteral("decisionRetry"));
        QVERIFY(retry);
        seed_decisions::serve(fx_->service, seed_decisions::rules(QDateTime::currentDateTimeUtc()));
        testing_kit::click(retry);
        QTRY_COMPARE(page->stateName(), QStringLiteral("shown"));
    }

    // A rule the server says is not there may have been deleted: no retry, only the way back.
    void missingRuleSaysDeleted()
    {
        DecisionDetailPage* page = openPage(QStringLiteral("rule-gone"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("error"));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("decisionRetry")));
        bool said = false;
        for (QLabel* label : page->findChildren<QLabel*>())
            said = said || label->text() == QStringLiteral("It may have been deleted.");
        QVERIFY(said);
    }

    // The footer tells times in the operator zone and counts calendar days there; a future stamp never
    // reads as "days ago".
    void footerWording_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        const QDateTime now(QDate(2025, 3, 12), QTime(0, 10), Qt::UTC);
        QTest::newRow("yesterday in UTC") << now.addSecs(-40 * 60) << now << 0 << QStringLiteral("yesterday at 23:30");
        QTest::newRow("today two hours east") << now.addSecs(-40 * 60) << now << 7200 << QStringLiteral("today at 01:30");
        QTest::newRow("six days") << now.addDays(-6) << now << 0 << QStringLiteral("6 days ago");
        QTest::newRow("a week") << now.addDays(-7) << now << 0 << QStringLiteral("5/3/2025");
        QTest::newRow("future") << now.addDays(2) << now << 0 << QStringLiteral("14/3/2025");
    }
    void footerWording()
    {
        QFETCH(QDateTime, at);
        QFETCH(QDateTime, now);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        QCOMPARE(DecisionDetailPage::formatDateTime(at, now, QTimeZone(offset)), expected);
    }

    // The page tells the assistant which rule is on screen, an urgent one as "URGENT".
    void screenSnapshot()
    {
        DecisionDetailPage* page = openPage(QStringLiteral("rule-001"));
        QVERIFY(!page->screenContext()->buildSnapshot() || page->stateName() != QLatin1String("loading"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("shown"));
        const std::optional<ScreenSnapshot> snapshot = page->screenContext()->buildSnapshot();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->targetEntityId, std::optional<QString>(QStringLiteral("rule-001")));
        QCOMPARE(snapshot->modules.first().title, QStringLiteral("This decision"));
        Decision urgent = *page->decision();
        urgent.priority = DecisionPriority::CRITICAL;
        QCOMPARE(DecisionDetailPage::serialize(urgent)["priority"].toString(), QStringLiteral("URGENT"));
    }

    // Each question the server attaches to the rule shows as its own card.
    void questionCards()
    {
        QList<QJsonObject> rules = seed_decisions::rules(QDateTime::currentDateTimeUtc());
        rules[0].insert("decisions", QJsonArray { QJsonObject { { "kind", "rule_overlap" }, { "withId", "rule-077" }, { "title", "These two overlap" },
                                                                { "body", "Which one should win?" }, { "withCondition", "When an order is late" },
                                                                { "answerPath", "/decisions/rule-001/answer" }, { "options", QJsonArray { QJsonObject { { "id", "keep" }, { "label", "Keep both" } } } } } });
        seed_decisions::serve(fx_->service, rules);
        DecisionDetailPage* page = openPage(QStringLiteral("rule-001"));
        QTRY_COMPARE(page->stateName(), QStringLiteral("shown"));
        QWidget* card = page->findChild<QWidget*>(QStringLiteral("rule-question-rule-077"));
        QVERIFY(card);
        auto* other = card->findChild<QLabel*>(QStringLiteral("questionOther"));
        QVERIFY(other);
        QCOMPARE(other->text(), QStringLiteral("The other decision: \"When an order is late\""));
    }

    void placeCrumb()
    {
        Decision d;
        d.boundTo = { QStringLiteral("node:email.work.inbox") };
        d.boundToLabels = { QStringLiteral("Work inbox \u00B7 Email") };
        const auto place = DecisionDetailPage::placeOf(d);
        QVERIFY(place);
        QCOMPARE(place->first, QStringLiteral("email.work"));
        QCOMPARE(place->second, QStringLiteral("Work inbox"));
        d.boundTo.append(QStringLiteral("node:market"));
        QVERIFY(!DecisionDetailPage::placeOf(d));
        d.boundTo = { QStringLiteral("stream:x") };
        QVERIFY(!DecisionDetailPage::placeOf(d));
    }

private:
    int reads(const QString& id) const
    {
        int n = 0;
        for (const StandInRequest& r : fx_->service.requests())
            n += r.method == "GET" && r.path == QStringLiteral("/decisions/") + id;
        return n;
    }

    DecisionDetailPage* openPage(const QString& id)
    {
        window_ = std::make_unique<QWidget>();
        RouterConfig config;
        config.initialLocation = QStringLiteral("/decisions/") + id;
        config.routes = locationPages({ "/decisions" });
        Clock* clock = &fx_->clock;
        config.routes.push_back(Route::page(QStringLiteral("/decisions/:id"), [clock](const RouteState& s) -> QWidget* {
            return new DecisionDetailPage(s.param(QStringLiteral("id")), clock);
        }));
        router_ = showRoutes(*window_, std::move(config), QSize(1100, 900));
        DecisionDetailPage* page = window_->findChild<DecisionDetailPage*>();
        Q_ASSERT(page);
        return page;
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;
    Router* router_ = nullptr;
};

QUENBY_TEST(DecisionDetailPageTest)
#include "decision_detail_page_test.moc"
