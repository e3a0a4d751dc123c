#include "api_session_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/decisions/decision_edit_state.h"
#include "widgets/decisions/how_orlo_reads_this.h"
#include "widgets/decisions/rule_action_card.h"
#include "widgets/decisions/rule_actions_section.h"
#include "widgets/decisions/rule_autonomy_controls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

// The rule's back end: one decision, its whole-list and step writes, answered as each test sets.
struct RuleStandIn {
    QJsonObject decision;
    int putStatus = 200;
    QString putCode;
    int patchStatus = 200;
    int getStatus = 200;
    int created = 0;

    void install(StandInService& service)
    {
        service.route("GET", "/decisions/:id", [this](const StandInRequest&, StandInReply& reply) {
            if (getStatus != 200)
                reply.sendError(getStatus, QStringLiteral("Not now"));
            else
                reply.sendData(decision);
        });
        service.route("PUT", "/decisions/:id", [this](const StandInRequest& request, StandInReply& reply) {
            if (putStatus != 200) {
                reply.sendError(putStatus, QStringLiteral("Only the owner of this decision can change that."),
                                QJsonObject { { "code", putCode } });
                return;
            }
            QJsonArray actions;
            for (const QJsonValue& sent : request.json().toObject().value("actions").toArray()) {
                QJsonObject action = sent.toObject();
                action.remove("reconfirm");
                if (!action.contains("id")) {
                    action.insert("id", QStringLiteral("new-") + QString::number(++created));
                    action.insert("pairsPending", true);
                } else {
                    for (const QJsonValue& old : decision.value("actions").toArray()) {
                        if (old.toObject().value("id") == action.value("id") && old.toObject().contains("pairs"))
                            action.insert("pairs", old.toObject().value("pairs"));
                    }
                }
                actions.append(action);
            }
            decision.insert("actions", actions);
            reply.sendData(decision);
        });
        service.route("PATCH", "/decisions/:id/actions/:actionId/pairs", [this](const StandInRequest& request, StandInReply& reply) {
            if (patchStatus == 409) {
                reply.sendError(409, QStringLiteral("Changed"));
                return;
            }
            if (patchStatus != 200) {
                reply.sendError(patchStatus, QStringLiteral("verb not allowed here"));
                return;
            }
            reply.sendData(QJsonObject { { "id", request.param("actionId") }, { "prose", "Tell me" },
                                         { "pairs", request.json().toObject().value("pairs") }, { "pairsSource", "operator" } });
        });
    }
};

const char* const kRuleDecision = R"({"id":"d1","condition":"A lead asks for prices","relevanceScore":14,
  "updatedAt":"2030-03-10T08:00:00Z","createdAt":"2030-03-01T08:00:00Z","actions":[
  {"id":"a1","prose":"Reply with the price list","sortOrder":0,"requiresApproval":false,"goAheadVoided":true,
   "autoSendMinConfidence":80,"pairs":[{"verb":"send","thing":"email"}]},
  {"id":"a2","prose":"Add them as a lead","sortOrder":1,"requiresApproval":true,"pairs":[{"verb":"create","thing":"lead"}]},
  {"id":"a3","prose":"Tell me","sortOrder":2,"kind":"quiet","pairs":[{"verb":"notify","thing":"operator","input":{"when":"list"}}]}]})";

QStringList ruleIds(const std::optional<Decision>& decision)
{
    QStringList ids;
    if (decision) {
        for (const DecisionAction& action : decision->actions)
            ids.append(action.id.value_or(QStringLiteral("-")));
    }
    return ids;
}

QStringList ruleToastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles.append(item->title + (item->message ? QStringLiteral(" / ") + *item->message : QString()));
    return titles;
}

} // namespace

// The actions section and its writes: whole-list writes with roll-back, step writes, autonomy, telling.
class RuleActionsSectionTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void moveSendsTheWholeListInOrder();
    void staleAnswerRollsBackAndReloads();
    void voidedGoAheadIsReconfirmedOnItsOwn();
    void refusalShowsBesideTheControls();
    void refusedStepsLeaveTheScreenEvenWhenTheReloadFails();
    void rejectedStepWordsItsOwnMessage();
    void tellingRightAwayAddsAnActionWhenNothingTells();
    void tellingRightAwaySwitchesListedTellSteps();
    void failedNewActionKeepsTheRowAndItsText();
    void emptyAndFilterOutStates();

private:
    QCoro::Task<> run(QCoro::Task<> task) { co_await std::move(task); }
    void load(const char* json = kRuleDecision);

    std::unique_ptr<ApiSessionFixture> fx_;
    RuleStandIn standIn_;
    std::unique_ptr<DecisionEditState> state_;
    std::unique_ptr<RuleActionsSection> section_;
};

void RuleActionsSectionTest::init()
{
    fx_ = std::make_unique<ApiSessionFixture>();
    fx_->clock.setNow(QDateTime(QDate(2030, 3, 10), QTime(9, 0), Qt::UTC));
    fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 24 * 3600 * 1000LL);
    ToastQueue::instance().reset();
    standIn_ = RuleStandIn {};
    load();
}

void RuleActionsSectionTest::cleanup()
{
    section_.reset();
    state_.reset();
    ToastQueue::instance().reset();
    fx_.reset();
}

void RuleActionsSectionTest::load(const char* json)
{
    standIn_.decision = QJsonDocument::fromJson(QByteArray(json)).object();
    standIn_.install(fx_->service);
    section_.reset();
    state_ = std::make_unique<DecisionEditState>(QStringLiteral("d1"), &fx_->clock);
    state_->setDecision(Decision::fromJson(standIn_.decision));
    section_ = std::make_unique<RuleActionsSection>(state_.get(), true);
    QVERIFY(testing_kit::showAt(section_.get(), QSize(900, 900)));
}

void RuleActionsSectionTest::moveSendsTheWholeListInOrder()
{
    QCOMPARE(section_->cards().size(), 3);
    RuleActionCard* second = section_->card(QStringLiteral("a2"));
    second->setExpanded(true);
    fx_->run(run(state_->reorderAction(1, 0)));
    const QJsonArray sent = fx_->service.lastRequest("PUT", "/decisions/d1")->json().toObject().value("actions").toArray();
    QCOMPARE(sent.size(), 3);
    QStringList order;
    for (int i = 0; i < sent.size(); ++i) {
        order.append(sent[i].toObject().value("id").toString());
        QCOMPARE(sent[i].toObject().value("sortOrder").toInt(), i);
        QVERIFY(!sent[i].toObject().contains("reconfirm"));
    }
    QCOMPARE(order, QStringList({ "a2", "a1", "a3" }));
    QCOMPARE(ruleIds(state_->decision()), QStringList({ "a2", "a1", "a3" }));
    QVERIFY(ruleToastTitles().contains(QStringLiteral("Saved")));
    // The card kept its own state through the move.
    QCOMPARE(section_->card(QStringLiteral("a2")), second);
    QVERIFY(second->isExpanded());
    QCOMPARE(section_->cards().first(), second);
}

void RuleActionsSectionTest::staleAnswerRollsBackAndReloads()
{
    standIn_.putStatus = 409;
    standIn_.putCode = QStringLiteral("stale");
    fx_->run(run(state_->deleteAction(0)));
    QCOMPARE(ruleIds(state_->decision()), QStringList({ "a1", "a2", "a3" }));
    QCOMPARE(ruleToastTitles(), QStringList({ "This changed elsewhere — reloaded" }));
    QCOMPARE(fx_->service.requestsTo("GET", "/decisions/d1").size(), 1);
}

void RuleActionsSectionTest::voidedGoAheadIsReconfirmedOnItsOwn()
{
    // The same autonomy again: only the voided go-ahead makes it a write, with reconfirm on that action.
    fx_->run(run(state_->setActionAutonomy(0, false, 80)));
    const QJsonArray sent = fx_->service.lastRequest("PUT", "/decisions/d1")->json().toObject().value("actions").toArray();
    QCOMPARE(sent[0].toObject().value("reconfirm"), QJsonValue(true));
    QVERIFY(!sent[1].toObject().contains("reconfirm"));
    QVERIFY(!sent[2].toObject().contains("reconfirm"));
    QVERIFY(!ruleToastTitles().contains(QStringLiteral("Saved")));

    // Asking first sends no bar; the same choice again sends nothing.
    fx_->service.clearRequests();
    fx_->run(run(state_->setActionAutonomy(1, false, 90)));
    QCOMPARE(fx_->service.lastRequest("PUT", "/decisions/d1")->json().toObject().value("actions").toArray()[1]
                 .toObject().value("autoSendMinConfidence"), QJsonValue(90));
    fx_->service.clearRequests();
    fx_->run(run(state_->setActionAutonomy(1, false, 90)));
    QVERIFY(fx_->service.requestsTo("PUT", "/decisions/d1").isEmpty());
    fx_->run(run(state_->setActionAutonomy(1, true, 90)));
    QCOMPARE(fx_->service.lastRequest("PUT", "/decisions/d1")->json().toObject().value("actions").toArray()[1]
                 .toObject().value("autoSendMinConfidence"), QJsonValue(QJsonValue::Null));
}

void RuleActionsSectionTest::refusalShowsBesideTheControls()
{
    standIn_.putStatus = 403;
    standIn_.putCode = QStringLiteral("owner_only");
    RuleActionCard* card = section_->card(QStringLiteral("a2"));
    card->setExpanded(true);
    fx_->run(run(state_->setActionAutonomy(1, false, 70)));
    QCOMPARE(state_->refusals.value(QStringLiteral("a2")), QStringLiteral("Only the owner of this decision can change that."));
    QCOMPARE(state_->decision()->actions[1].requiresApproval, std::optional<bool>(true));
    QCOMPARE(card->readsBlock()->autonomyControls()->params().error,
             std::optional<QString>(QStringLiteral("Only the owner of this decision can change that.")));
    QCOMPARE(fx_->service.requestsTo("GET", "/decisions/d1").size(), 1);
}

void RuleActionsSectionTest::refusedStepsLeaveTheScreenEvenWhenTheReloadFails()
{
    standIn_.patchStatus = 409;
    standIn_.getStatus = 500;
    const DecisionAction action = state_->decision()->actions[1];
    fx_->run(run(state_->setActionSteps(action, { *RuleActionStep::fromKey(QStringLiteral("reply:item")) })));
    const QJsonObject sent = fx_->service.lastRequest("PATCH", "/decisions/d1/actions/a2/pairs")->json().toObject();
    QCOMPARE(sent.value("expect").toObject().value("prose").toString(), QStringLiteral("Add them as a lead"));
    QCOMPARE(state_->decision()->actions[1].steps->first().key(), QStringLiteral("create:lead"));
    QCOMPARE(state_->decision()->actions[1].stepsSource, RuleStepsSource::orlo);
    QVERIFY(ruleToastTitles().contains(QStringLiteral("This changed elsewhere — reloaded")));
    QVERIFY(state_->busy.isEmpty());
}

void RuleActionsSectionTest::rejectedStepWordsItsOwnMessage()
{
    standIn_.patchStatus = 400;
    fx_->run(run(state_->setActionSteps(state_->decision()->actions[1], {})));
    QCOMPARE(ruleToastTitles(), QStringList({ "Couldn't save that step / That step can't be added to this decision." }));
    QCOMPARE(state_->decision()->actions[1].steps->size(), 1);
    standIn_.patchStatus = 500;
    fx_->run(run(state_->setActionSteps(state_->decision()->actions[1], {})));
    QVERIFY(ruleToastTitles().contains(QStringLiteral("Couldn't save that step / Please try again.")));
}

void RuleActionsSectionTest::tellingRightAwayAddsAnActionWhenNothingTells()
{
    load(R"({"id":"d1","condition":"x","relevanceScore":0,"actions":[
      {"id":"a1","prose":"Reply","kind":"quiet","pairs":[{"verb":"reply","thing":"item"}]}]})");
    QVERIFY(!state_->decision()->hasTell());
    fx_->run(run(state_->setTellsNow(true)));
    const QJsonArray sent = fx_->service.lastRequest("PUT", "/decisions/d1")->json().toObject().value("actions").toArray();
    QCOMPARE(sent.size(), 2);
    const QJsonObject added = sent[1].toObject();
    QCOMPARE(added.value("prose").toString(), QStringLiteral("Tell me right away."));
    QCOMPARE(added.value("requiresApproval"), QJsonValue(true));
    QCOMPARE(added.value("sortOrder").toInt(), 1);
    QCOMPARE(added.value("relevanceScore").toInt(), 1);
    QVERIFY(!added.contains("id"));
    QVERIFY(!state_->tellWriting);
    QVERIFY(fx_->service.requestsTo("PATCH", "/decisions/d1/actions/a1/pairs").isEmpty());
}

void RuleActionsSectionTest::tellingRightAwaySwitchesListedTellSteps()
{
    QVERIFY(!state_->decision()->tellsNow());
    fx_->run(run(state_->setTellsNow(true)));
    const auto patches = fx_->service.requestsTo("PATCH", "/decisions/d1/actions/a3/pairs");
    QCOMPARE(patches.size(), 1);
    const QJsonArray pairs = patches.first().json().toObject().value("pairs").toArray();
    QCOMPARE(pairs.size(), 1);
    QCOMPARE(pairs[0].toObject().value("input").toObject().value("when").toString(), QStringLiteral("now"));
    QVERIFY(state_->decision()->tellsNow());
}

void RuleActionsSectionTest::failedNewActionKeepsTheRowAndItsText()
{
    standIn_.putStatus = 500;
    state_->setNewActionOpen(true);
    RuleActionCard* draft = section_->card(QStringLiteral("draft"));
    QVERIFY(draft);
    draft->controller()->setText(QStringLiteral("Book a call"));
    fx_->run(run(state_->addAction(QStringLiteral("Book a call"))));
    QVERIFY(state_->newActionOpen);
    QCOMPARE(section_->card(QStringLiteral("draft")), draft);
    QCOMPARE(draft->sentence(), QStringLiteral("Book a call"));
    QCOMPARE(ruleIds(state_->decision()), QStringList({ "a1", "a2", "a3" }));
    QVERIFY(ruleToastTitles().contains(QStringLiteral("Couldn't save / Please try again.")));
    QVERIFY(fx_->service.requestsTo("GET", "/decisions/d1").isEmpty());

    standIn_.putStatus = 200;
    fx_->run(run(state_->addAction(QStringLiteral("Book a call"))));
    QVERIFY(!state_->newActionOpen);
    QCOMPARE(ruleIds(state_->decision()), QStringList({ "a1", "a2", "a3", "new-1" }));
    // The new action's steps are being picked: it reads for 48 s.
    QVERIFY(state_->isReading(state_->decision()->actions[3]));
    fx_->clock.advance(DecisionEditState::kWrittenReadingMs + 1);
    QVERIFY(!state_->isReading(state_->decision()->actions[3]));
}

void RuleActionsSectionTest::emptyAndFilterOutStates()
{
    load(R"({"id":"d1","condition":"x","actions":[]})");
    QVERIFY(section_->findChild<QLabel*>(QStringLiteral("actionsEmpty")));
    QVERIFY(section_->findChild<QWidget*>(QStringLiteral("actionsAddPrimary")));
    load(R"({"id":"d1","condition":"x","filtersOut":true,"actions":[]})");
    QVERIFY(section_->findChild<QLabel*>(QStringLiteral("actionsFilterOut")));
    QVERIFY(!section_->findChild<QWidget*>(QStringLiteral("actionsAddPrimary")));
}

QUENBY_TEST(RuleActionsSectionTest)

#include "rule_actions_section_test.moc"
