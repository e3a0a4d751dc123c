#include "api_session_fixture.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/decisions/decision_action_page.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/decisions/rule_autonomy_controls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

const char* const kActionPageDecision = R"({"id":"d1","condition":"A lead asks for prices","actions":[
  {"id":"a1","prose":"Reply with the price list","sortOrder":0,"relevanceScore":7,"requiresApproval":false,
   "goAheadVoided":true,"autoSendMinConfidence":40,"pairs":[{"verb":"send","thing":"email"}]},
  {"id":"a2","prose":"Add them as a lead","sortOrder":1,"requiresApproval":false,"autoSendMinConfidence":85,"pairs":[]},
  {"id":"a3","prose":"Tell me","sortOrder":2,"onlyTellsOrIgnores":true,"pairs":[]}]})";

} // namespace

// The action page: loading, add and edit saves, re-confirmation, the bar limits and a missing action.
class DecisionActionPageTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { fx_.reset(); ToastQueue::instance().reset(); }
    void addingSendsTheListWithTheNewActionLast();
    void voidedGoAheadOpensAskingAndReconfirms();
    void importanceOnlyKeepsTheAutonomy();
    void barsAreHeldWithinTheirLimits();
    void missingActionShowsTheLine();
    void staleSaveReloadsAndKeepsTheEdits();

private:
    std::unique_ptr<DecisionActionPage> open(const QString& actionId);
    QJsonArray saved();

    std::unique_ptr<ApiSessionFixture> fx_;
    int putStatus_ = 200;
};

void DecisionActionPageTest::init()
{
    fx_ = std::make_unique<ApiSessionFixture>();
    fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 24 * 3600 * 1000LL);
    putStatus_ = 200;
    ToastQueue::instance().reset();
    const QJsonObject decision = QJsonDocument::fromJson(QByteArray(kActionPageDecision)).object();
    fx_->service.route("GET", "/decisions/:id", [decision](const StandInRequest&, StandInReply& reply) { reply.sendData(decision); });
    fx_->service.route("PUT", "/decisions/:id", [this, decision](const StandInRequest&, StandInReply& reply) {
        if (putStatus_ == 409)
            reply.sendError(409, QStringLiteral("Changed"), QJsonObject { { "code", "stale" } });
        else
            reply.sendData(decision);
    });
}

std::unique_ptr<DecisionActionPage> DecisionActionPageTest::open(const QString& actionId)
{
    auto page = std::make_unique<DecisionActionPage>(QStringLiteral("d1"), actionId);
    if (!testing_kit::showAt(page.get(), QSize(900, 900)))
        return nullptr;
    if (!QTest::qWaitFor([&] { return !page->isLoading(); }, 5000))
        return nullptr;
    return page;
}

QJsonArray DecisionActionPageTest::saved()
{
    const auto request = fx_->service.lastRequest("PUT", "/decisions/d1");
    return request ? request->json().toObject().value("actions").toArray() : QJsonArray {};
}

void DecisionActionPageTest::addingSendsTheListWithTheNewActionLast()
{
    auto page = open(QStringLiteral("new"));
    QVERIFY(page);
    QVERIFY(!page->canSave());
    page->prose()->setText(QStringLiteral("   "));
    QVERIFY(!page->canSave());
    page->prose()->setText(QStringLiteral("  Book a call  "));
    QVERIFY(page->canSave());
    fx_->run(page->save());
    const QJsonArray actions = saved();
    QCOMPARE(actions.size(), 4);
    const QJsonObject added = actions[3].toObject();
    QVERIFY(!added.contains("id"));
    QCOMPARE(added.value("prose").toString(), QStringLiteral("Book a call"));
    QCOMPARE(added.value("sortOrder").toInt(), 3);
    QCOMPARE(added.value("relevanceScore").toInt(), 6);
    QCOMPARE(added.value("requiresApproval"), QJsonValue(true));
    QCOMPARE(ToastQueue::instance().items().last()->title, QStringLiteral("Saved"));
}

void DecisionActionPageTest::voidedGoAheadOpensAskingAndReconfirms()
{
    auto page = open(QStringLiteral("a1"));
    QVERIFY(page);
    QVERIFY(page->asksFirst());
    QCOMPARE(page->autonomyControls()->params().reasonLine,
             std::optional<QString>(QStringLiteral("Your go-ahead was for the old words. Turn this off again to confirm it.")));
    page->autonomyControls()->params().onChanged(false, 50);
    QVERIFY(!page->asksFirst());
    QCOMPARE(page->autonomyControls()->params().reasonLine, std::nullopt);
    fx_->run(page->save());
    const QJsonArray actions = saved();
    QCOMPARE(actions[0].toObject().value("reconfirm"), QJsonValue(true));
    QCOMPARE(actions[0].toObject().value("requiresApproval"), QJsonValue(false));
    QCOMPARE(actions[0].toObject().value("autoSendMinConfidence"), QJsonValue(50));
    QVERIFY(!actions[1].toObject().contains("reconfirm"));
}

void DecisionActionPageTest::importanceOnlyKeepsTheAutonomy()
{
    auto page = open(QStringLiteral("a2"));
    QVERIFY(page);
    QCOMPARE(DecisionActionPage::importanceWord(6), QStringLiteral("Routine"));
    QCOMPARE(DecisionActionPage::importanceWord(8), QStringLiteral("Important"));
    QCOMPARE(DecisionActionPage::importanceWord(9), QStringLiteral("Critical"));
    page->setImportance(9);
    fx_->run(page->save());
    const QJsonObject action = saved()[1].toObject();
    QCOMPARE(action.value("relevanceScore").toInt(), 9);
    QCOMPARE(action.value("requiresApproval"), QJsonValue(false));
    QCOMPARE(action.value("autoSendMinConfidence"), QJsonValue(85));
}

void DecisionActionPageTest::barsAreHeldWithinTheirLimits()
{
    auto page = open(QStringLiteral("a2"));
    QVERIFY(page);
    auto* chips = page->autonomyControls()->findChild<ElegantChoiceChips<int>*>(QStringLiteral("autonomyBars"));
    QVERIFY(chips);
    QList<int> values;
    for (const auto& option : chips->params().options)
        values.append(option.value);
    QCOMPARE(values, QList<int>({ 60, 70, 85, 90, 95 }));
    // A stored 40 shows as 50 once the action may run alone.
    auto voided = open(QStringLiteral("a1"));
    QVERIFY(voided);
    QCOMPARE(voided->bar(), std::optional<int>(50));
    // Asking first clears the bar; running alone again brings none back.
    page->autonomyControls()->params().onChanged(true, std::nullopt);
    page->autonomyControls()->params().onChanged(false, std::nullopt);
    QCOMPARE(page->bar(), std::nullopt);
    fx_->run(page->save());
    QCOMPARE(saved()[1].toObject().value("autoSendMinConfidence"), QJsonValue(QJsonValue::Null));
}

void DecisionActionPageTest::missingActionShowsTheLine()
{
    auto page = open(QStringLiteral("zz"));
    QVERIFY(page);
    auto* line = page->findChild<QLabel*>(QStringLiteral("actionPageNotFound"));
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("I couldn't find this action just now."));
    auto tells = open(QStringLiteral("a3"));
    QVERIFY(tells);
    QVERIFY(!tells->autonomyControls());
    QCOMPARE(tells->findChild<QLabel*>(QStringLiteral("actionPageTellsOnly"))->text(), QStringLiteral("Only tells you — nothing to approve."));
}

void DecisionActionPageTest::staleSaveReloadsAndKeepsTheEdits()
{
    putStatus_ = 409;
    auto page = open(QStringLiteral("a2"));
    QVERIFY(page);
    page->prose()->setText(QStringLiteral("Add them as a warm lead"));
    page->autonomyControls()->params().onChanged(true, std::nullopt);
    const int reads = int(fx_->service.requestsTo("GET", "/decisions/d1").size());
    fx_->run(page->save());
    QCOMPARE(fx_->service.requestsTo("GET", "/decisions/d1").size(), reads + 1);
    QCOMPARE(page->prose()->text(), QStringLiteral("Add them as a warm lead"));
    QVERIFY(page->asksFirst());
    QVERIFY(!page->isSaving());
    QCOMPARE(ToastQueue::instance().items().last()->title, QStringLiteral("This changed elsewhere — reloaded"));
}

QUENBY_TEST(DecisionActionPageTest)

#include "decision_action_page_test.moc"
