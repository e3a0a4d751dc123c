#include "test_registry.h"

#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "event_helpers.h"
#include "routed_app_window.h"
#include "seed_decisions.h"
#include "widget_helpers.h"

#include "pages/decisions/decision_detail_page.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "toolkit/router.h"
#include "widgets/questions/inline_question_answers.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

// The open questions of a rule on its page, answered through their own answer path.
class RuleQuestionAnswersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    FakeClock toastClock_;
    std::unique_ptr<QWidget> window_;
    Router* router_ = nullptr;

    static constexpr const char* kAnswerPath = "/decisions/rule-001/questions/rule-077/answer";

    DecisionDetailPage* openPage()
    {
        window_ = std::make_unique<QWidget>();
        RouterConfig config;
        config.initialLocation = QStringLiteral("/decisions/rule-001");
        config.routes = locationPages({ "/decisions" });
        Clock* clock = &fx_->clock;
        config.routes.push_back(Route::page(QStringLiteral("/decisions/:id"), [clock](const RouteState& s) -> QWidget* {
            return new DecisionDetailPage(s.param(QStringLiteral("id")), clock);
        }));
        router_ = showRoutes(*window_, std::move(config), QSize(1100, 900));
        return window_->findChild<DecisionDetailPage*>();
    }

    int ruleReads() const { return int(fx_->service.requestsTo("GET", "/decisions/rule-001").size()); }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->clock.setNow(QDateTime::currentDateTimeUtc());
        detail_testing::signIn(*fx_);
        detail_testing::holdToasts(toastClock_);
        QList<QJsonObject> rules = seed_decisions::rules(QDateTime::currentDateTimeUtc());
        rules[0].insert("decisions", QJsonArray { QJsonObject {
                                         { "kind", "rule_overlap" }, { "withId", "rule-077" }, { "title", "These two overlap" },
                                         { "answerPath", kAnswerPath },
                                         { "options", QJsonArray { QJsonObject { { "id", "keep" }, { "label", "Keep both" } },
                                                                   QJsonObject { { "id", "cover" }, { "label", "The wider one covers it" } },
                                                                   QJsonObject { { "id", "merge" }, { "label", "Merge them" } } } } } });
        seed_decisions::serve(fx_->service, rules);
        fx_->service.route("POST", kAnswerPath, [](const StandInRequest& request, StandInReply& reply) {
            const QString answer = request.json()["answer"].toString();
            if (answer == QLatin1String("merge"))
                reply.sendError(409, "Someone answered this first.", { { "reason", "already_closed" } });
            else
                reply.sendData(QJsonObject { { "message", answer == QLatin1String("keep") ? "Both stay." : "Only the wider one stays." } });
        });
    }
    void cleanup()
    {
        window_.reset();
        detail_testing::releaseToasts();
        fx_.reset();
    }

    void answersCarryTheOtherRuleAndReadTheRuleAgain_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("writes");
        QTest::newRow("accepted") << "Keep both" << "keep" << "Both stay." << int(ToastVariant::success) << "/decisions/rule-001" << 1;
        QTest::newRow("refused") << "Merge them" << "merge" << "Someone answered this first." << int(ToastVariant::info) << "/decisions/rule-001" << 0;
        QTest::newRow("cover goes back to the list") << "The wider one covers it" << "cover" << "Only the wider one stays." << int(ToastVariant::success)
                                                     << "/decisions" << 0;
    }
    void answersCarryTheOtherRuleAndReadTheRuleAgain()
    {
        QFETCH(QString, label);
        QFETCH(QString, sent);
        QFETCH(QString, toast);
        QFETCH(int, variant);
        QFETCH(QString, location);
        QFETCH(int, writes);
        DecisionDetailPage* page = openPage();
        QVERIFY(page);
        QTRY_COMPARE(page->stateName(), QStringLiteral("shown"));
        QWidget* card = page->findChild<QWidget*>(QStringLiteral("rule-question-rule-077"));
        QVERIFY(card);
        auto* answers = card->findChild<InlineQuestionAnswers*>();
        QVERIFY(answers);
        ElegantRowAction* pressed = nullptr;
        for (ElegantRowAction* button : answers->buttons())
            if (button->params().label == label)
                pressed = button;
        QVERIFY(pressed);
        const int reads = ruleReads();

        testing_kit::click(pressed);
        QTRY_COMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(ToastQueue::instance().items()[0]->title, toast);
        QCOMPARE(int(ToastQueue::instance().items()[0]->variant), variant);
        QCOMPARE(fx_->service.lastRequest("POST", kAnswerPath)->json(), (QJsonObject { { "answer", sent }, { "withId", "rule-077" } }));
        QTRY_COMPARE(router_->location().value(), location);
        if (location != QLatin1String("/decisions")) {
            QCOMPARE(page->writeCounter(), quint64(writes));
            QTRY_VERIFY(ruleReads() > reads);
        }
    }
};

QUENBY_TEST(RuleQuestionAnswersTest)
#include "rule_question_answers_test.moc"
