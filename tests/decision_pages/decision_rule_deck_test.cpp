#include "api_session_fixture.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/decision.h"
#include "theme/toast.h"
#include "toolkit/error_hooks.h"
#include "theme/ui/elegant/surfaces/command_deck.h"
#include "widgets/decisions/decision_edit_state.h"
#include "widgets/decisions/decision_rule_deck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QApplication>
#include <QSlider>
#include <QTest>

namespace {

QJsonObject deckRule(const char* extra = "{}")
{
    QJsonObject rule { { "id", "d1" }, { "condition", "A lead asks for prices" }, { "status", "ACTIVE" }, { "relevanceScore", 6 },
                       { "triggerCount", 1 },
                       { "actions", QJsonArray { QJsonObject { { "id", "a1" }, { "prose", "Reply" }, { "sortOrder", 0 } } } } };
    const QJsonObject more = QJsonDocument::fromJson(QByteArray(extra)).object();
    for (auto it = more.begin(); it != more.end(); ++it)
        rule.insert(it.key(), it.value());
    return rule;
}

QStringList statLabels(const DecisionRuleDeck& deck)
{
    QStringList out;
    for (const DeckStat& stat : deck.deck()->params().stats)
        out.append(stat.value + QStringLiteral("/") + stat.label);
    return out;
}

} // namespace

// The rule deck: its figures and place chip, pause and turn on, importance writes where only the newest
// answer counts, and what users who cannot manage decisions get.
class DecisionRuleDeckTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void figuresAndPlaces();
    void statusTogglesOneAtATime();
    void importanceNewestWriteWins();
    void importanceFailureRestores();
    void floorPopupWritesOnRelease();
    void readOnlyDeckChangesNothing();

private:
    std::unique_ptr<DecisionRuleDeck> open(const QJsonObject& rule, bool canManage = true);

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<DecisionEditState> state_;
    QJsonObject stored_;
    int putStatus_ = 200;
    int slowScore_ = 0;
    int puts_ = 0;
};

void DecisionRuleDeckTest::init()
{
    fx_ = std::make_unique<ApiSessionFixture>();
    fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 24 * 3600 * 1000LL);
    ToastQueue::instance().reset();
    putStatus_ = 200;
    slowScore_ = 0;
    puts_ = 0;
    fx_->service.route("GET", "/decisions/:id", [this](const StandInRequest&, StandInReply& reply) { reply.sendData(stored_); });
    fx_->service.route("PUT", "/decisions/:id", [this](const StandInRequest& request, StandInReply& reply) {
        ++puts_;
        if (putStatus_ != 200)
            return reply.sendError(putStatus_, QStringLiteral("Broken"));
        const QJsonObject body = request.json().toObject();
        QJsonObject answer = stored_;
        for (auto it = body.begin(); it != body.end(); ++it)
            answer.insert(it.key(), it.value());
        stored_ = answer;
        if (body.value("relevanceScore").toInt() == slowScore_ && slowScore_ != 0)
            return reply.sendLater(300, [answer](StandInReply& later) { later.sendData(answer); });
        reply.sendData(answer);
    });
}

void DecisionRuleDeckTest::cleanup()
{
    state_.reset();
    fx_.reset();
    ToastQueue::instance().reset();
}

std::unique_ptr<DecisionRuleDeck> DecisionRuleDeckTest::open(const QJsonObject& rule, bool canManage)
{
    stored_ = rule;
    state_ = std::make_unique<DecisionEditState>(QStringLiteral("d1"));
    state_->setDecision(Decision::fromJson(rule));
    auto deck = std::make_unique<DecisionRuleDeck>(state_.get(), canManage);
    state_->setToastContext(deck.get());
    if (!testing_kit::showAt(deck.get(), QSize(1000, 300)))
        return nullptr;
    return deck;
}

void DecisionRuleDeckTest::figuresAndPlaces()
{
    {
        DecisionEditState empty(QStringLiteral("d1"));
        DecisionRuleDeck loading(&empty, true);
        QCOMPARE(statLabels(loading), (QStringList { "…/Things I do", "…/Times fired", "…/Importance" }));
    }
    auto deck = open(deckRule(R"({"status":"ARCHIVED","boundToLabels":["Inbox","Calendar","Shop"]})"));
    QVERIFY(deck);
    QCOMPARE(statLabels(*deck), (QStringList { "Archived/Not running", "1/Thing I do", "1/Time fired", "Medium/Importance" }));
    auto* where = deck->findChild<QWidget*>(QStringLiteral("ruleDeckWhere"));
    QVERIFY(where);
    QCOMPARE(where->toolTip(), QStringLiteral("Inbox, Calendar, Shop\nChange where this decision applies"));
    QCOMPARE(DecisionRuleDeck::placesOf(*Decision::fromJson(deckRule())), QStringList { QStringLiteral("Everywhere") });
    QVERIFY(deck->findChild<QWidget*>(QStringLiteral("ruleDeckTell")));
    QCOMPARE(deck->tellTooltip(), QStringLiteral("Not telling you about these — tap to be told right away"));

    auto filter = open(deckRule(R"({"filtersOut":true})"));
    QVERIFY(filter);
    QCOMPARE(statLabels(*filter), (QStringList { "1/Thing I do", "1/Time fired" }));
    QVERIFY(!filter->findChild<QWidget*>(QStringLiteral("ruleDeckTell")));
}

void DecisionRuleDeckTest::statusTogglesOneAtATime()
{
    auto deck = open(deckRule(R"({"status":"PAUSED"})"));
    QVERIFY(deck);
    fx_->run(deck->toggleStatus());
    QCOMPARE(fx_->service.lastRequest("PUT", "/decisions/d1")->json()["status"].toString(), QStringLiteral("ACTIVE"));
    QCOMPARE(state_->decision()->status, DecisionStatus::ACTIVE);
    QVERIFY(std::any_of(ToastQueue::instance().items().cbegin(), ToastQueue::instance().items().cend(),
                        [](const auto& item) { return item->title == QStringLiteral("Decision turned on"); }));

    ToastQueue::instance().reset();
    fx_->run(deck->toggleStatus());
    QCOMPARE(state_->decision()->status, DecisionStatus::PAUSED);
    QVERIFY(std::any_of(ToastQueue::instance().items().cbegin(), ToastQueue::instance().items().cend(),
                        [](const auto& item) { return item->title == QStringLiteral("Decision paused"); }));

    putStatus_ = 500;
    const int before = puts_;
    fx_->run(deck->toggleStatus());
    QCOMPARE(puts_, before + 1);
    QCOMPARE(state_->decision()->status, DecisionStatus::PAUSED);
    QVERIFY(!deck->isStatusWriting());
    QVERIFY(std::any_of(ToastQueue::instance().items().cbegin(), ToastQueue::instance().items().cend(),
                        [](const auto& item) { return item->title == QStringLiteral("Couldn't update this decision"); }));
}

void DecisionRuleDeckTest::importanceNewestWriteWins()
{
    auto deck = open(deckRule());
    QVERIFY(deck);
    fx_->run(deck->setRelevanceScore(6));
    QCOMPARE(puts_, 0);
    slowScore_ = 9;
    bool slowDone = false;
    ErrorHooks::guardDetached([](QCoro::Task<> inner, bool* flag) -> QCoro::Task<> {
        co_await std::move(inner);
        *flag = true;
    }(deck->setRelevanceScore(9), &slowDone));
    QCOMPARE(state_->decision()->relevanceScore, 9);
    fx_->run(deck->setRelevanceScore(3));
    QCOMPARE(state_->decision()->relevanceScore, 3);
    QTRY_VERIFY(slowDone);
    QCOMPARE(state_->decision()->relevanceScore, 3);
    QCOMPARE(statLabels(*deck).last(), QStringLiteral("Low/Importance"));
}

void DecisionRuleDeckTest::importanceFailureRestores()
{
    auto deck = open(deckRule());
    QVERIFY(deck);
    putStatus_ = 500;
    fx_->run(deck->setRelevanceScore(10));
    QCOMPARE(state_->decision()->relevanceScore, 6);
    QVERIFY(std::any_of(ToastQueue::instance().items().cbegin(), ToastQueue::instance().items().cend(),
                        [](const auto& item) { return item->title == QStringLiteral("Couldn't save"); }));
}

void DecisionRuleDeckTest::floorPopupWritesOnRelease()
{
    auto deck = open(deckRule(R"({"relevanceScore":12})"));
    QVERIFY(deck);
    deck->openFloorPopup();
    QSlider* slider = nullptr;
    QTRY_VERIFY((slider = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = top->findChild<QSlider*>(QStringLiteral("ruleDeckFloorSlider")))
                return found;
        return static_cast<QSlider*>(nullptr);
    }()));
    QCOMPARE(slider->value(), 10);
    slider->setValue(3);
    QCOMPARE(puts_, 0);
    emit slider->sliderReleased();
    QTRY_COMPARE(puts_, 1);
    QCOMPARE(fx_->service.lastRequest("PUT", "/decisions/d1")->json()["relevanceScore"].toInt(), 3);
    QTRY_COMPARE(state_->decision()->relevanceScore, 3);
}

void DecisionRuleDeckTest::readOnlyDeckChangesNothing()
{
    auto deck = open(deckRule(), false);
    QVERIFY(deck);
    QVERIFY(!deck->findChild<QWidget*>(QStringLiteral("ruleDeckStatus")));
    QVERIFY(!deck->findChild<QWidget*>(QStringLiteral("ruleDeckDelete")));
    QVERIFY(deck->findChild<QWidget*>(QStringLiteral("ruleDeckTell")));
    QCOMPARE(deck->findChild<QWidget*>(QStringLiteral("ruleDeckWhere"))->toolTip(), QString());
    fx_->run(deck->setRelevanceScore(9));
    fx_->run(deck->toggleStatus());
    QCOMPARE(puts_, 0);
    QCOMPARE(deck->deck()->params().stats.last().onTap, nullptr);
}

QUENBY_TEST(DecisionRuleDeckTest)

#include "decision_rule_deck_test.moc"
