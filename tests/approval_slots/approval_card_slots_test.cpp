#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_approval_slots.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/pressable_widget.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card.h"
#include "widgets/pending_action/approval_card_d_slots.h"
#include "widgets/pending_action/approval_card_slots.h"
#include "widgets/pending_action/approval_overflow_button.h"
#include "widgets/pending_action/outcome_media_strip.h"

#include <QJsonDocument>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

#include <memory>

namespace {

QJsonObject slotsTestJson(const QString& json)
{
    QJsonParseError error;
    const QJsonObject row = QJsonDocument::fromJson(json.toUtf8(), &error).object();
    if (error.error != QJsonParseError::NoError)
        qWarning() << "bad test row" << error.errorString() << json;
    return row;
}

// Card parameters from a comma-separated list of flags.
ApprovalCardParams slotsTestParams(const QJsonObject& row, const QString& flags, Clock* clock)
{
    ApprovalCardParams params;
    params.id = row.value("id").toString(QStringLiteral("pa-slots-x"));
    params.initialRow = std::make_shared<const QJsonObject>(row);
    params.clock = clock;
    const QStringList set = flags.split(',', Qt::SkipEmptyParts);
    params.compact = set.contains("compact");
    params.showHeadline = set.contains("headline");
    params.onOwnPage = set.contains("ownPage");
    params.flat = set.contains("flat");
    params.showConversationLinks = set.contains("links");
    return params;
}

QString slotsFactValue(const ApprovalCardSlotFacts& f, const QString& key)
{
    const auto yes = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
    if (key == "layout")
        return f.fourSlot ? "four" : "classic";
    if (key == "title")
        return f.title;
    if (key == "words")
        return f.words;
    if (key == "primary")
        return f.primaryLabel;
    if (key == "hint")
        return f.hint.value_or(QString());
    if (key == "unpicked")
        return f.unpickedChoiceLine.value_or(QString());
    if (key == "door")
        return f.ownPageDoor ? f.ownPageDoor->label + " / " + f.ownPageDoor->line : QString();
    if (key == "runAll")
        return yes(f.runAll);
    if (key == "held")
        return yes(f.heldBack);
    if (key == "nothing")
        return yes(f.nothingToSend);
    if (key == "rules")
        return f.rulesLine;
    if (key == "links") {
        QStringList labels;
        for (const ApprovalDecisionLink& link : f.decisionLinks)
            labels << link.id + ":" + link.label;
        return labels.join('|');
    }
    if (key == "chip")
        return yes(f.chipShown);
    if (key == "handleable")
        return yes(f.handleable);
    if (key == "connector")
        return yes(f.connectorReview);
    if (key == "reason")
        return f.blockedReason.value_or(QString());
    if (key == "question")
        return yes(f.questionRow);
    return QStringLiteral("<unknown key>");
}

// The names of the pressable controls under `root` in creation order; "-" marks a disabled one.
QStringList slotsTestButtons(QWidget* root)
{
    QStringList names;
    for (PressableWidget* button : root->findChildren<PressableWidget*>()) {
        if (qobject_cast<ElegantCard*>(button))
            continue;
        const QString name = button->accessibleName().isEmpty() ? PressableWidget::labelText(button) : button->accessibleName();
        if (name.isEmpty())
            continue;
        names << (button->canPress() ? name : QStringLiteral("-") + name);
    }
    return names;
}

QString slotsTestText(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

const char* const kSlotsLetterCard = R"j("card":{"version":1,"headline":"Reply to Ada","bodyKind":"letter",
    "fields":[{"key":"body","kind":"longtext","label":"Reply","value":"Thursday works.","slot":"body"}]})j";

} // namespace

// What the approval card draws for a row: the layout, the words, the labels and enabled states of its
// buttons, and what its presses send.
class ApprovalCardSlotsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

    std::unique_ptr<ApprovalCard> card(const QJsonObject& row, const QString& flags = {})
    {
        return std::make_unique<ApprovalCard>(slotsTestParams(row, flags, &fx_->clock));
    }

private slots:
    void init();
    void cleanup();
    void facts_data();
    void facts();
    void rulesAndTitles();
    void safeRoutes_data();
    void safeRoutes();
    void classicButtons_data();
    void classicButtons();
    void fourSlotButtons();
    void otherDecisionAreas_data();
    void otherDecisionAreas();
    void bodies();
    void overflowMenu();
    void pressesSendTheirPicks();
};

void ApprovalCardSlotsTest::init()
{
    fx_ = std::make_unique<ApiSessionFixture>();
    resetApprovalSlotsRows();
    seedLocalService(fx_->service, LocalHost::General);
}

void ApprovalCardSlotsTest::cleanup()
{
    fx_.reset();
}

void ApprovalCardSlotsTest::facts_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("expect");
    const QString letter = QString::fromUtf8(kSlotsLetterCard);

    QTest::newRow("a card with a body kind takes the four-slot layout")
        << QStringLiteral(R"j({"id":"pa-slots-1","status":"PENDING","actionType":"EMAIL_REPLY","payload":{%1}})j").arg(letter) << ""
        << QStringList { "layout=four", "title=Reply to Ada", "primary=Send", "held=no" };
    QTest::newRow("a card without a body kind stays classic")
        << QString::fromUtf8(QJsonDocument(approvalSlotsRow("pa-slots-open")).toJson(QJsonDocument::Compact)) << "" << QStringList { "layout=classic", "title=Confirm the Thursday delivery", "links=dec-7:Reply to supplier questions", "chip=yes" };
    QTest::newRow("compact drops the decision links and a pending chip")
        << QString::fromUtf8(QJsonDocument(approvalSlotsRow("pa-slots-open")).toJson(QJsonDocument::Compact)) << "compact"
        << QStringList { "links=", "chip=no" };
    QTest::newRow("a sender check stays classic and takes the payload's word")
        << QStringLiteral(R"j({"id":"pa-slots-1","status":"PENDING","actionType":"SENDER_CHECK","payload":{%1,"choices":{"approve":"Let them in"}}})j").arg(letter)
        << "" << QStringList { "layout=classic", "primary=Let them in" };
    QTest::newRow("a sender check without a word")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"SENDER_CHECK","payload":{}})j" << ""
        << QStringList { "primary=They're real" };
    QTest::newRow("an answers card of approve and decline presses is four-slot")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"ASK","payload":{"toolName":"ask_operator","card":{"version":1,"headline":"Keep the booking?",
              "bodyKind":"answers","answers":[{"id":"y","label":"Keep it","press":"approve"},{"id":"n","label":"Cancel it","press":"decline"}],"fields":[]}}})j"
        << "" << QStringList { "layout=four", "question=yes" };
    QTest::newRow("a question whose answers are not presses stays classic")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"ASK","payload":{"toolName":"ask_operator","card":{"version":1,"headline":"Which day?",
              "bodyKind":"answers","answers":[{"id":"mo","label":"Monday"}],"fields":[]}}})j"
        << "" << QStringList { "layout=classic", "title=Which day?" };
    QTest::newRow("a door card is four-slot")
        << QString::fromUtf8(QJsonDocument(approvalSlotsRow("pa-slots-door")).toJson(QJsonDocument::Compact)) << "" << QStringList { "layout=four" };
    QTest::newRow("a batch stays classic")
        << QString::fromUtf8(QJsonDocument(approvalSlotsRow("pa-slots-batch")).toJson(QJsonDocument::Compact)) << ""
        << QStringList { "layout=classic", "runAll=no" };
    QTest::newRow("a settled row shows its row card in the four-slot layout")
        << QStringLiteral(R"j({"id":"pa-slots-1","status":"EXECUTED","actionType":"EMAIL_REPLY","payload":{%1}})j").arg(letter) << ""
        << QStringList { "layout=four", "chip=yes" };
    QTest::newRow("three pairs run all")
        << QString::fromUtf8(QJsonDocument(approvalSlotsRow("pa-slots-pairs")).toJson(QJsonDocument::Compact)) << ""
        << QStringList { "runAll=yes", "primary=Run all", "held=no" };
    QTest::newRow("pairs of a sender check do not")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"SENDER_CHECK","payload":{"pairs":[{"verb":"a","thing":"b","label":"A"},{"verb":"c","thing":"d","label":"C"}]}})j"
        << "" << QStringList { "runAll=no" };
    QTest::newRow("pairs of a retrying row do not")
        << R"j({"id":"pa-slots-1","status":"FAILED","canRetry":true,"actionType":"TASK","payload":{"pairs":[{"verb":"a","thing":"b","label":"A"},{"verb":"c","thing":"d","label":"C"}]}})j"
        << "" << QStringList { "runAll=no" };
    QTest::newRow("blocked without words: nothing to send")
        << QString::fromUtf8(QJsonDocument(approvalSlotsRow("pa-slots-blocked")).toJson(QJsonDocument::Compact)) << ""
        << QStringList { "hint=Orlo didn't write a reply here, so there is nothing to send.", "held=yes",
                         "reason=The customer asked for a refund; that is yours to answer.", "nothing=no" };
    QTest::newRow("blocked with words: held back")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"EMAIL_REPLY","payload":{"blocked":true,"text":"Hello"}})j" << ""
        << QStringList { "hint=Orlo held this one back, so it won't be sent from here. You can still post or reply yourself.", "reason=" };
    QTest::newRow("an unpicked mailbox")
        << QString::fromUtf8(QJsonDocument(approvalSlotsRow("pa-slots-choice")).toJson(QJsonDocument::Compact)) << ""
        << QStringList { "unpicked=Pick a mailbox to send from.", "held=yes" };
    QTest::newRow("another unpicked choice names its label")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"TASK","payload":{"card":{"version":1,"headline":"Tone",
              "fields":[{"key":"tone","kind":"choice","label":"Tone","required":true,"options":[{"value":"w","label":"Warm"}]}]}}})j"
        << "" << QStringList { "unpicked=Pick tone first.", "held=yes" };
    QTest::newRow("an e-mail reply without recipients opens its page")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"EMAIL_REPLY","payload":{"draftText":"Hi",
              "sendingMailbox":{"address":"me@cafe.example","provider":"gmail"},"recipients":{"to":[]}}})j"
        << "" << QStringList { "door=Open to send / Add who it goes to on its page." };
    QTest::newRow("on its own page there is no door")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"GOAL_DECISIONS_REVIEW","payload":{}})j" << "ownPage"
        << QStringList { "door=" };
    QTest::newRow("a goal review opens its page")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"GOAL_DECISIONS_REVIEW","payload":{}})j" << ""
        << QStringList { "door=Open to review / Choose which decisions to keep on its page." };
    QTest::newRow("an ad-hoc task is marked done")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"AD_HOC_TASK","payload":{"text":"Water the plants"}})j" << ""
        << QStringList { "primary=Mark done", "words=Water the plants" };
    QTest::newRow("a reply without words has nothing to send")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"EMAIL_REPLY","payload":{}})j" << ""
        << QStringList { "nothing=yes", "held=yes", "hint=" };
    QTest::newRow("a decision draft with an open channel question")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"DECISION_DRAFT","payload":{"draftText":"x","ambiguity":{"question":"Mail or chat?"}}})j"
        << "" << QStringList { "hint=Pick where this goes first: open it in the conversation.", "held=yes" };
    QTest::newRow("a connector review")
        << R"j({"id":"pa-slots-1","status":"PENDING","actionType":"CONNECTOR_RULES_REVIEW","payload":{%1}})j" << ""
        << QStringList { "connector=yes" };
    QTest::newRow("handleable when open and not a question")
        << R"j({"id":"pa-slots-1","status":"PENDING","handleable":true,"actionType":"TASK","payload":{"text":"x"}})j" << ""
        << QStringList { "handleable=yes" };
    QTest::newRow("a question is not handleable")
        << R"j({"id":"pa-slots-1","status":"PENDING","handleable":true,"actionType":"TASK","payload":{"toolName":"ask_operator"}})j" << ""
        << QStringList { "handleable=no", "question=yes", "title=A question for you" };
    QTest::newRow("the placeholder line gives way to the payload title")
        << R"j({"id":"pa-slots-1","status":"PENDING","line":"Something to review","actionType":"TASK","payload":{"title":" Book the van "}})j" << ""
        << QStringList { "title=Book the van" };
    QTest::newRow("with the headline shown, words equal to it are dropped")
        << R"j({"id":"pa-slots-1","status":"PENDING","line":"Book the van","actionType":"TASK","payload":{"text":"Book the van"}})j" << "headline"
        << QStringList { "words=" };
}

void ApprovalCardSlotsTest::facts()
{
    QFETCH(QString, row);
    QFETCH(QString, flags);
    QFETCH(QStringList, expect);
    row.replace(QStringLiteral("%1"), QString::fromUtf8(kSlotsLetterCard));
    auto shown = card(slotsTestJson(row), flags);
    const ApprovalCardSlotFacts facts = approvalCardSlotFacts(*shown);
    for (const QString& pair : expect) {
        const QString key = pair.section('=', 0, 0);
        QCOMPARE(key + "=" + slotsFactValue(facts, key), pair);
    }
}

void ApprovalCardSlotsTest::rulesAndTitles()
{
    QCOMPARE(approvalRulesLine(slotsTestJson(R"j({"rules":[{"name":"A"},{"name":"B"},7,{"name":" "},{"name":"C"}]})j")),
             std::optional<QString>("From your decisions 'A', 'B' and 'C'"));
    QCOMPARE(approvalRulesLine(slotsTestJson(R"j({"rules":[{"name":" A "}]})j")), std::optional<QString>("From your decision 'A'"));
    QCOMPARE(approvalRulesLine(slotsTestJson(R"j({"rules":{"name":"A"}})j")), std::nullopt);

    const QJsonObject row = slotsTestJson(R"j({"decisionLabels":{"d1":"Alpha","d2":" ","d3":"Gamma"}})j");
    const QJsonObject payload = slotsTestJson(R"j({"decisionId":"d1","contributingDecisionIds":["d2","d1"," d3 ",""]})j");
    QCOMPARE(approvalDecisionLinks(row, payload), (QList<ApprovalDecisionLink> { { "d1", "Alpha" }, { "d3", "Gamma" } }));
    QVERIFY2(approvalDecisionLinks(row, slotsTestJson(R"j({"decisionId":"d1","rules":[]})j")).isEmpty(), "named rules win over links");
    QVERIFY(approvalDecisionLinks(row, slotsTestJson(R"j({"decisionId":"d1","rule":{"name":"x"}})j")).isEmpty());

    QCOMPARE(approvalSuccessTitle("Mark done", true), QStringLiteral("Marked done"));
    QCOMPARE(approvalSuccessTitle("Send", true), QStringLiteral("Sent"));
    QCOMPARE(approvalSuccessTitle("Approve", false), QStringLiteral("Approved"));

    // A rule of the parked question gives the line when the payload names no rules.
    auto shown = card(slotsTestJson(R"j({"id":"pa-slots-1","status":"PENDING","actionType":"TASK","payload":{"text":"x","rule":{"action":"Reply"}}})j"));
    QCOMPARE(approvalCardSlotFacts(*shown).rulesLine, QStringLiteral("Your decision: Reply"));
}

void ApprovalCardSlotsTest::safeRoutes_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("url");
    QTest::newRow("a known page with an id") << "/invoices/inv-7" << "/invoices/inv-7" << "";
    QTest::newRow("an id with a space is encoded") << "/goals/spring 2025" << "/goals/spring%202025" << "";
    QTest::newRow("an encoded id is kept as one segment") << "/goals/spring%202025" << "/goals/spring%202025" << "";
    QTest::newRow("an encoded slash stays inside the segment") << "/tasks/a%2Fb" << "/tasks/a%2Fb" << "";
    QTest::newRow("a plain query is kept") << "/emails/t-1?tab=reply" << "/emails/t-1?tab=reply" << "";
    QTest::newRow("a page without an id") << "/messaging" << "/messaging" << "";
    QTest::newRow("an unknown prefix") << "/debug/logs" << "" << "";
    QTest::newRow("a deeper path") << "/tasks/a/b" << "" << "";
    QTest::newRow("a dot segment") << "/tasks/.." << "" << "";
    QTest::newRow("an encoded dot segment") << "/tasks/%2E%2E" << "" << "";
    QTest::newRow("another host") << "//evil.example/tasks" << "" << "";
    QTest::newRow("https") << "https://social.example/p/42" << "" << "https://social.example/p/42";
    QTest::newRow("plain http") << "http://social.example/p/42" << "" << "";
    QTest::newRow("a script") << "javascript:alert(1)" << "" << "";
    QTest::newRow("a control character") << "/tasks/a\u0007" << "" << "";
}

void ApprovalCardSlotsTest::safeRoutes()
{
    QFETCH(QString, link);
    QFETCH(QString, route);
    QFETCH(QString, url);
    const std::optional<ApprovalRouteTarget> target = approvalSafeRoute(link);
    QCOMPARE(target ? target->route.value_or(QString()) : QString(), route);
    QCOMPARE(target ? target->url.value_or(QString()) : QString(), url);
}

// The classic layout's buttons for the stand-in rows: labels in order, "-" for the disabled.
void ApprovalCardSlotsTest::classicButtons_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("open card with a decision link")
        << "pa-slots-open" << QStringList { "From your decision 'Reply to supplier questions'", "Decline", "Send e-mail" };
    QTest::newRow("three pairs offer Run all")
        << "pa-slots-pairs" << QStringList { "Post the reel · 2 credits", "Post a story · 1.5 credits", "Send the newsletter", "Decline", "Run all" };
    QTest::newRow("an unpicked mailbox holds back the primary and the choices")
        << "pa-slots-choice" << QStringList { "-Send tomorrow", "Decline", "-Send" };
    QTest::newRow("blocked: the decline stays") << "pa-slots-blocked" << QStringList { "Decline", "-Send" };
    QTest::newRow("retrying") << "pa-slots-retry" << QStringList { "Dismiss", "Try again" };
    QTest::newRow("settled: the outcome's media and link") << "pa-slots-settled"
                                                            << QStringList { "The spring reel", "Open the picture", "Open the post" };
}

void ApprovalCardSlotsTest::classicButtons()
{
    QFETCH(QString, id);
    QFETCH(QStringList, buttons);
    auto shown = card(approvalSlotsRow(id));
    QVERIFY(testing_kit::showAt(shown.get(), QSize(720, 600)));
    QCOMPARE(slotsTestButtons(shown.get()), buttons);
}

// Decision areas other than the decision row: question answers, the connector review, the manual post.
void ApprovalCardSlotsTest::otherDecisionAreas_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("a memory conflict is answered in place")
        << R"j({"id":"pa-slots-m","status":"PENDING","actionType":"MEMORY_CONFLICT","payload":{"text":"Which opening time is right?",
              "options":[{"id":"a","label":"Nine"},{"id":"b","label":"Ten"}]}})j"
        << "question-pa-slots-m" << QStringList { "Nine", "Ten" };
    QTest::newRow("a connector review opens the suggestions")
        << R"j({"id":"pa-slots-c","status":"PENDING","actionType":"CONNECTOR_RULES_REVIEW","payload":{"text":"Five new rules","connectionId":"k1"}})j"
        << "approvalPrimary" << QStringList { "Review suggestions" };
    QTest::newRow("a retried connector review says try again")
        << R"j({"id":"pa-slots-c","status":"FAILED","canRetry":true,"actionType":"CONNECTOR_RULES_REVIEW","payload":{"text":"Five new rules"}})j"
        << "approvalRetryNotice" << QStringList { "Try again" };
    QTest::newRow("a reply to post by hand")
        << R"j({"id":"pa-slots-p","status":"EXECUTED","actionType":"REVIEW_REPLY","outcome":{"result":"handed_off","line":"Post this reply yourself",
              "open":{"kind":"url","id":"https://reviews.example/r/1"}},"payload":{"manualSendRequired":true,"replyText":"Thank you!"}})j"
        << "approvalManualPost" << QStringList { "Copy", "Open the review", "Mark as posted" };
}

void ApprovalCardSlotsTest::otherDecisionAreas()
{
    QFETCH(QString, row);
    QFETCH(QString, area);
    QFETCH(QStringList, buttons);
    auto shown = card(slotsTestJson(row));
    QVERIFY(testing_kit::showAt(shown.get(), QSize(720, 500)));
    QVERIFY(shown->findChild<QWidget*>(area));
    QVERIFY(!shown->findChild<QWidget*>("approvalDecisionRow"));
    QCOMPARE(slotsTestButtons(shown.get()), buttons);
}

void ApprovalCardSlotsTest::fourSlotButtons()
{
    // A door card: the door's word opens it; the decline is a plain "Dismiss"; no "Ask Orlo to change it".
    auto door = card(approvalSlotsRow("pa-slots-door"));
    QVERIFY(testing_kit::showAt(door.get(), QSize(720, 500)));
    QVERIFY(door->findChild<ApprovalCardDSlots*>("card-d-pa-slots-door"));
    QStringList buttons = slotsTestButtons(door.get());
    QVERIFY2(buttons.mid(buttons.size() - 2) == QStringList({ "Dismiss", "Open goals" }), qPrintable(buttons.join(", ")));
    auto* overflow = door->findChild<ApprovalOverflowButton*>();
    QVERIFY(overflow);
    QStringList entries;
    for (const ApprovalOverflowItem& item : overflow->items())
        entries << item.label;
    QCOMPARE(entries, QStringList { "Open its page" });

    // An answers card of presses: the answers' words on the primary and the decline.
    const QJsonObject answers = slotsTestJson(R"j({"id":"pa-slots-ans","status":"PENDING","actionType":"ASK","payload":{"card":{"version":1,
        "headline":"Keep the booking?","bodyKind":"answers","fields":[],
        "answers":[{"id":"y","label":"Keep it","press":"approve"},{"id":"n","label":"Cancel it","press":"decline"}]}}})j");
    auto asked = card(answers);
    QVERIFY(testing_kit::showAt(asked.get(), QSize(720, 500)));
    buttons = slotsTestButtons(asked.get());
    QVERIFY2(buttons.mid(buttons.size() - 2) == QStringList({ "Cancel it", "Keep it" }), qPrintable(buttons.join(", ")));

    // The layout keeps its instance across rebuilds of the same row.
    auto letter = card(slotsTestJson(QStringLiteral(R"j({"id":"pa-slots-l","status":"PENDING","actionType":"EMAIL_REPLY","payload":{%1}})j")
                                         .arg(QString::fromUtf8(kSlotsLetterCard))));
    auto* first = letter->findChild<ApprovalCardDSlots*>("card-d-pa-slots-l");
    QVERIFY(first);
    QVERIFY(testing_kit::showAt(letter.get(), QSize(720, 500)));
    letter->rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(letter->findChild<ApprovalCardDSlots*>("card-d-pa-slots-l"), first);
    QTRY_VERIFY(first->isVisible());
}

void ApprovalCardSlotsTest::bodies()
{
    auto blocked = card(approvalSlotsRow("pa-slots-blocked"));
    QCOMPARE(slotsTestText(blocked.get(), "approvalHint"), QStringLiteral("Orlo didn't write a reply here, so there is nothing to send."));
    QCOMPARE(slotsTestText(blocked.get(), "approvalBlockedReason"), QStringLiteral("The customer asked for a refund; that is yours to answer."));

    auto unknown = card(slotsTestJson(R"j({"id":"pa-slots-q","status":"PENDING","actionType":"ASK","payload":{"payloadKind":"question-card-v1",
        "text":"Which supplier?","questionCard":{"kind":"hologram","question":"Which supplier?"}}})j"));
    QCOMPARE(slotsTestText(unknown.get(), "approvalCannotShow"),
             QStringLiteral("This version of the app cannot show this question yet. Please update the app to answer it."));
    QVERIFY2(!unknown->findChild<QWidget*>("approvalDecisionArea"), "a question has no decision area");

    auto elsewhere = card(slotsTestJson(R"j({"id":"pa-slots-q","status":"PENDING","conversationId":"c-1","actionType":"ASK",
        "payload":{"toolName":"ask_operator","text":"Which supplier?"}})j"));
    QCOMPARE(slotsTestText(elsewhere.get(), "approvalChoicesElsewhere"), QStringLiteral("Your choices are in the conversation."));

    auto retry = card(approvalSlotsRow("pa-slots-retry"));
    QVERIFY(retry->findChild<QWidget*>("approvalRetryNotice"));
    QCOMPARE(slotsTestText(retry.get(), "approvalOutcomeText"), QStringLiteral("The mail server refused the message."));

    auto settled = card(approvalSlotsRow("pa-slots-settled"));
    QVERIFY(settled->findChild<OutcomeMediaStrip*>());
    QVERIFY(!settled->findChild<QWidget*>("approvalDecisionRow"));

    auto reason = card(approvalSlotsRow("pa-slots-open"), "headline");
    QCOMPARE(slotsTestText(reason.get(), "approvalTitle"), QStringLiteral("Confirm the Thursday delivery"));
}

void ApprovalCardSlotsTest::overflowMenu()
{
    QJsonObject row = slotsTestJson(QStringLiteral(R"j({"id":"pa-slots-l","status":"PENDING","handleable":true,"conversationId":"c 1",
        "actionType":"EMAIL_REPLY","payload":{"card":{"version":1,"headline":"Reply","bodyKind":"letter",
        "sourceItem":{"label":"The invoice","threadRef":{"route":"/invoices/inv-7"}},
        "fields":[{"key":"body","kind":"longtext","value":"Hi","slot":"body"}]}}})j"));
    auto shown = card(row, "links");
    auto* overflow = shown->findChild<ApprovalOverflowButton*>();
    QVERIFY(overflow);
    QStringList entries;
    for (const ApprovalOverflowItem& item : overflow->items())
        entries << item.label;
    QCOMPARE(entries, (QStringList { "Ask Orlo to change it", "I handled this", "Open the conversation", "Open the invoice", "Open its page" }));
}

// Presses of a real card reach the stand-in with the body each asks for.
void ApprovalCardSlotsTest::pressesSendTheirPicks()
{
    const QString approvePath = QStringLiteral("/pending-actions/pa-slots-pairs/approve");
    auto runAll = card(approvalSlotsRow("pa-slots-pairs"));
    QVERIFY(testing_kit::showAt(runAll.get(), QSize(720, 500)));
    QVERIFY(testing_kit::clickChild(runAll.get(), QStringLiteral("approvalPrimary")));
    QTRY_VERIFY(fx_->service.lastRequest("POST", approvePath).has_value());
    QCOMPARE(fx_->service.lastRequest("POST", approvePath)->json().toObject(), (QJsonObject { { "runAll", true } }));
    QTRY_COMPARE(runAll->view().upperStatus(), QStringLiteral("EXECUTED"));

    resetApprovalSlotsRows();
    fx_->service.clearRequests();
    auto pair = card(approvalSlotsRow("pa-slots-pairs"));
    QVERIFY(testing_kit::showAt(pair.get(), QSize(720, 500)));
    const QList<QWidget*> pairs = pair->findChildren<QWidget*>(QStringLiteral("approvalPair"));
    QCOMPARE(pairs.size(), 3);
    testing_kit::click(pairs[1]);
    QTRY_VERIFY(fx_->service.lastRequest("POST", approvePath).has_value());
    const QJsonObject body = fx_->service.lastRequest("POST", approvePath)->json().toObject();
    QCOMPARE(body.value("pair").toObject(), (QJsonObject { { "verb", "post" }, { "thing", "story" } }));
    QVERIFY2(!body.contains("runAll"), "a pair is no run-all");

    // The decline of a classic card declines the action.
    auto declined = card(approvalSlotsRow("pa-slots-open"));
    QVERIFY(testing_kit::showAt(declined.get(), QSize(720, 600)));
    QVERIFY(testing_kit::clickChild(declined.get(), QStringLiteral("approvalDecline")));
    QVERIFY(fx_->service.waitForRequest("POST", QStringLiteral("/pending-actions/pa-slots-open/reject")));
    QTRY_COMPARE(declined->view().upperStatus(), QStringLiteral("REJECTED"));

    // A one-shot choice travels with the approve once the required mailbox is picked.
    const QString choicePath = QStringLiteral("/pending-actions/pa-slots-choice/approve");
    auto choice = card(approvalSlotsRow("pa-slots-choice"));
    QVERIFY(testing_kit::showAt(choice.get(), QSize(720, 600)));
    choice->view().setCardEdit(QStringLiteral("mailbox"), QStringLiteral("b"));
    choice->rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(slotsTestButtons(choice.get()), (QStringList { "Send tomorrow", "Decline", "Send" }));
    QTRY_VERIFY(choice->findChild<PressableWidget*>(QStringLiteral("approvalChoice-tomorrow"))->isVisible());
    auto* pressed = choice->findChild<PressableWidget*>(QStringLiteral("approvalChoice-tomorrow"));
    QVERIFY(pressed->canPress());
    testing_kit::click(pressed);
    QTRY_VERIFY(fx_->service.lastRequest("POST", choicePath).has_value());
    const QByteArray sent = fx_->service.lastRequest("POST", choicePath)->body;
    QVERIFY2(sent.contains("tomorrow") && sent.contains("mailbox"), sent.constData());
}

QUENBY_TEST(ApprovalCardSlotsTest)
#include "approval_card_slots_test.moc"
