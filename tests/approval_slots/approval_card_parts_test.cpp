#include "widgets/markdown/unified_markdown_widget.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "platform/url_launcher.h"
#include "shell/artifact_panel_calls.h"
#include "theme/app_icons.h"
#include "theme/clean_button.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card_parts.h"
#include "widgets/pending_action/card_editor_hooks.h"
#include "widgets/pending_action/outcome_media_strip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

QJsonObject partsJson(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The texts of the pressable controls under `root`, in creation order, with a "-" prefix for the disabled.
QStringList partsButtons(QWidget* root)
{
    QStringList texts;
    for (PressableWidget* button : root->findChildren<PressableWidget*>()) {
        const QString name = button->accessibleName().isEmpty() ? PressableWidget::labelText(button) : button->accessibleName();
        texts << (button->canPress() ? name : QStringLiteral("-") + name);
    }
    return texts;
}

QString partsText(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

int partsGlyph(QWidget* root)
{
    auto* glyph = root->findChild<QWidget*>(QStringLiteral("approvalPartsGlyph"));
    return glyph ? glyph->property("glyph").toInt() : -1;
}

const char* const kPartsCardRow = R"j({"id":"pa-1","status":"PENDING","actionType":"EMAIL_REPLY","payload":{"card":{"version":1,
    "headline":"Reply to Ada","summary":"Confirming **Thursday**.","action":{"label":"Send e-mail"},
    "fields":[{"key":"to","kind":"text","label":"To","value":"ada@example.com","readOnly":true},
              {"key":"subject","kind":"text","label":"Subject","value":"Thursday"}],
    "choices":[{"id":"later","label":"Send tomorrow"}]}}})j";

} // namespace

// The shared pieces of the approval card: status words, the lines of a closed action and its outcome,
// the card block, the decision row and the verb and thing pairs.
class ApprovalCardPartsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { UrlLauncher::setHandler({}); }
    void statusWords_data();
    void statusWords();
    void chipHidden_data();
    void chipHidden();
    void closedLines_data();
    void closedLines();
    void outcomeExtras();
    void mediaOpensInTheBrowser();
    void pairs_data();
    void pairs();
    void pairLabels_data();
    void pairLabels();
    void decisionRow_data();
    void decisionRow();
    void decisionRowPresses();
    void cardBlock();
    void batchItems();
};

void ApprovalCardPartsTest::statusWords_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<QString>("word");
    QTest::newRow("pending") << "pending" << true << "Waiting";
    QTest::newRow("executing, sends") << "EXECUTING" << true << "Sending…";
    QTest::newRow("executing, does not send") << "EXECUTING" << false << "In progress…";
    QTest::newRow("executed, sends") << "executed" << true << "Sent";
    QTest::newRow("executed, does not send") << "EXECUTED" << false << "Done";
    QTest::newRow("failed") << "FAILED" << false << "Didn't go through";
    QTest::newRow("gone") << "GONE" << false << "No longer here";
    QTest::newRow("scheduled takes the generic rule") << "SCHEDULED" << true << "Scheduled";
    QTest::newRow("unknown: first letter up, underscores to spaces") << "IN_REVIEW" << false << "In review";
    QTest::newRow("empty") << "" << false << "";
}

void ApprovalCardPartsTest::statusWords()
{
    QFETCH(QString, status);
    QFETCH(bool, sends);
    QFETCH(QString, word);
    QCOMPARE(approvalStatusWord(status, sends), word);
    std::unique_ptr<QWidget> chip(approvalStatusChip(status, sends));
    QCOMPARE(chip->accessibleName(), word);
}

void ApprovalCardPartsTest::chipHidden_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("resolved, handed off") << R"j({"outcome":{"result":"handed_off"}})j" << "resolved" << true;
    QTest::newRow("resolved, handed off in the payload") << R"j({"payload":{"outcome":{"result":"handed_off"}}})j" << "RESOLVED" << true;
    QTest::newRow("resolved, other result") << R"j({"outcome":{"result":"done"}})j" << "RESOLVED" << false;
    QTest::newRow("executed, handed off") << R"j({"outcome":{"result":"handed_off"}})j" << "EXECUTED" << false;
}

void ApprovalCardPartsTest::chipHidden()
{
    QFETCH(QString, row);
    QFETCH(QString, status);
    QFETCH(bool, hidden);
    QCOMPARE(approvalChipHidden(partsJson(row.toUtf8()), status), hidden);
}

void ApprovalCardPartsTest::closedLines_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("glyph");
    const int check = AppIcons::kCheck;
    const int cross = AppIcons::kClose;
    const int warning = AppIcons::kAlert;
    const int clock = AppIcons::forActionIconKey(QStringLiteral("clock")).unicode();
    QTest::newRow("executed with an outcome line")
        << R"j({"status":"EXECUTED","outcome":{"line":"Sent to Ada"}})j" << "Sent to Ada" << check;
    QTest::newRow("executed without a line")
        << R"j({"status":"EXECUTED"})j" << "This action has been completed" << check;
    QTest::newRow("approved ignores the outcome line")
        << R"j({"status":"APPROVED","outcome":{"line":"x"}})j" << "This action has been approved" << check;
    QTest::newRow("resolved and handed off shows the line, no done mark")
        << R"j({"status":"RESOLVED","outcome":{"result":"handed_off","line":"Passed to the desk"}})j" << "Passed to the desk" << clock;
    QTest::newRow("resolved, not handed off")
        << R"j({"status":"RESOLVED","outcome":{"line":"x"}})j" << "This was already handled" << clock;
    QTest::newRow("executing and working shows the line")
        << R"j({"status":"EXECUTING","outcome":{"result":"working","line":"Working on it"}})j" << "Working on it" << clock;
    QTest::newRow("executed with a part-way prepare failure warns")
        << R"j({"status":"EXECUTED","payload":{"prepareFailure":{"line":"Only half went out","partWay":true}}})j"
        << "Only half went out" << warning;
    QTest::newRow("rejected with a prepare failure keeps the cross")
        << R"j({"status":"REJECTED","payload":{"prepareFailure":{"line":"Could not prepare","partWay":true}}})j"
        << "Could not prepare" << cross;
    QTest::newRow("failed without a line") << R"j({"status":"FAILED"})j" << "This action could not be completed" << warning;
    QTest::newRow("superseded") << R"j({"status":"SUPERSEDED"})j" << "No longer needed" << clock;
    QTest::newRow("unknown status") << R"j({"status":"IN_REVIEW"})j" << "This action has expired" << clock;
    QTest::newRow("pending never shows its prepare failure here")
        << R"j({"status":"PENDING","payload":{"prepareFailure":{"line":"Not ready"}}})j" << "This action has expired" << clock;
}

void ApprovalCardPartsTest::closedLines()
{
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(int, glyph);
    const QJsonObject object = partsJson(row.toUtf8());
    std::unique_ptr<QWidget> lines(approvalProcessedLines(object, object.value("status").toString(), true));
    QCOMPARE(partsText(lines.get(), "approvalOutcomeText"), text);
    QCOMPARE(partsGlyph(lines.get()), glyph);
    std::unique_ptr<QWidget> framed(approvalProcessedLines(object, object.value("status").toString(), false));
    QCOMPARE(framed->objectName(), QStringLiteral("approvalProcessedLines"));
}

// The open link, the send-time note and the media strip below the outcome's first line.
void ApprovalCardPartsTest::outcomeExtras()
{
    const QJsonObject linked = partsJson(R"j({"status":"EXECUTED","actionType":"TASK",
        "outcome":{"line":"Made the task","open":{"kind":"task","id":"t-1"}}})j");
    std::unique_ptr<QWidget> withLink(approvalProcessedLines(linked, "EXECUTED", true));
    auto* open = withLink->findChild<ElegantRowAction*>(QStringLiteral("approvalOutcomeOpen"));
    QVERIFY(open);
    QCOMPARE(open->params().label, QStringLiteral("Open the task"));

    const QJsonObject manual = partsJson(R"j({"status":"EXECUTED","actionType":"REVIEW_REPLY",
        "outcome":{"result":"handed_off","line":"Post it yourself","open":{"kind":"url","id":"https://reviews.example/r/1"}},
        "payload":{"manualSendRequired":true}})j");
    std::unique_ptr<QWidget> noLink(approvalProcessedLines(manual, "EXECUTED", true));
    QVERIFY(!noLink->findChild<QWidget*>(QStringLiteral("approvalOutcomeOpen")));

    const QJsonObject scheduled = partsJson(R"j({"status":"SCHEDULED","payload":{"approved":{"renderAtSend":true}}})j");
    std::unique_ptr<QWidget> note(approvalProcessedLines(scheduled, "SCHEDULED", true));
    QCOMPARE(partsText(note.get(), "approvalOutcomeText"), QStringLiteral("Scheduled to send"));
    QCOMPARE(partsText(note.get(), "approvalRenderAtSendNote"), QStringLiteral("The day count updates when it sends"));

    const QJsonObject media = partsJson(R"j({"status":"EXECUTED","outcome":{"line":"Posted","media":[
        {"url":"https://cdn.example/1.png"},{"url":"https://cdn.example/2.mp4","kind":"video"},{"url":"http://cdn.example/x.png"},
        {"url":"https://cdn.example/3.png","alt":"The flyer"},{"url":"https://cdn.example/4.png"},{"url":"https://cdn.example/5.png"}]}})j");
    std::unique_ptr<QWidget> strip(approvalRetryNotice(media));
    auto* shown = strip->findChild<OutcomeMediaStrip*>();
    QVERIFY(shown);
    QCOMPARE(shown->tileCount(), 4);
    QCOMPARE(partsButtons(shown), (QStringList { "Open the picture", "Open the film", "The flyer", "Open the picture" }));
    QCOMPARE(partsText(strip.get(), "approvalOutcomeText"), QStringLiteral("Posted"));
}

void ApprovalCardPartsTest::mediaOpensInTheBrowser()
{
    QList<QUrl> opened;
    UrlLauncher::setHandler([&](const QUrl& url) {
        opened << url;
        return true;
    });
    OutcomeMediaStrip strip(OutcomeMedia::listFrom(QJsonDocument::fromJson(R"j([{"url":"https://cdn.example/a.mp4","kind":"video"}])j").array()), 36);
    QVERIFY(testing_kit::showAt(&strip, QSize(400, 200)));
    auto* tile = strip.findChild<OutcomeMediaTile*>();
    QVERIFY(tile && tile->isVideo());
    testing_kit::click(tile);
    QCOMPARE(opened, (QList<QUrl> { QUrl("https://cdn.example/a.mp4") }));
    QCOMPARE(tile->x(), 36);

    // A medium with an artifact id opens in the artifact panel, titled by its alt text.
    QStringList panel;
    ArtifactPanelCalls::instance().openFromUrl = [&panel](QString url, QString title, std::optional<QString> format,
                                                          std::optional<QString> artifactId, std::optional<QString>) -> QCoro::Task<> {
        panel << url << title << format.value_or("-") << artifactId.value_or("-");
        co_return;
    };
    const auto restore = qScopeGuard([] { ArtifactPanelCalls::reset(); });
    OutcomeMediaStrip artifacts(OutcomeMedia::listFrom(QJsonDocument::fromJson(
                                    R"j([{"url":"https://cdn.example/p.png","alt":"The poster","artifactId":"art-9"},{"url":"https://cdn.example/q.png","artifactId":"art-10"}])j")
                                                           .array()),
                                0);
    artifacts.open(0);
    QTRY_COMPARE(panel, (QStringList { "https://cdn.example/p.png", "The poster", "image", "art-9" }));
    panel.clear();
    artifacts.open(1);
    QTRY_COMPARE(panel, (QStringList { "https://cdn.example/q.png", "", "image", "art-10" }));
    QCOMPARE(opened.size(), 1);
}

void ApprovalCardPartsTest::pairs_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("two good pairs") << R"j({"pairs":[{"verb":"post","thing":"reel","label":" Post the reel "},
        {"verb":"post","thing":"story","label":"Post the story"}]})j" << QStringList { "Post the reel", "Post the story" };
    QTest::newRow("bad entries are skipped") << R"j({"pairs":[1,{"verb":"post","thing":"reel","label":"Reel"},
        {"verb":"","thing":"x","label":"No verb"},{"verb":"post","label":"No thing"},{"verb":"a","thing":"b","label":"  "},
        {"verb":"send","thing":"mail","label":"Mail"}]})j" << QStringList { "Reel", "Mail" };
    QTest::newRow("a single good pair gives none") << R"j({"pairs":[{"verb":"post","thing":"reel","label":"Reel"},{"verb":"x"}]})j"
                                                   << QStringList {};
    QTest::newRow("not a list") << R"j({"pairs":{"verb":"post"}})j" << QStringList {};
}

void ApprovalCardPartsTest::pairs()
{
    QFETCH(QString, payload);
    QFETCH(QStringList, labels);
    QStringList got;
    for (const CardPair& pair : cardPairsOf(partsJson(payload.toUtf8())))
        got << pair.label;
    QCOMPARE(got, labels);
}

void ApprovalCardPartsTest::pairLabels_data()
{
    QTest::addColumn<QString>("credits");
    QTest::addColumn<QString>("label");
    QTest::newRow("whole credits") << "2.0" << "Reel · 2 credits";
    QTest::newRow("a fraction") << "2.5" << "Reel · 2.5 credits";
    QTest::newRow("zero leaves the label") << "0" << "Reel";
    QTest::newRow("a text is passed over for the next entry") << "\"3\"" << "Reel · 7 credits";
    QTest::newRow("null is passed over too") << "null" << "Reel · 7 credits";
}

void ApprovalCardPartsTest::pairLabels()
{
    QFETCH(QString, credits);
    QFETCH(QString, label);
    const QJsonObject payload = partsJson(QStringLiteral(R"j({"pairs":[{"verb":"post","thing":"story","label":"Story","credits":9},
        {"verb":"post","thing":"reel","label":"Reel","credits":%1},{"verb":"post","thing":"reel","label":"Again","credits":7}]})j")
                                              .arg(credits)
                                              .toUtf8());
    const QList<CardPair> pairs = cardPairsOf(payload);
    QCOMPARE(pairs.size(), 3);
    QCOMPARE(cardPairButtonLabel(pairs[1], cardPairCredits(payload, pairs[1])), label);
    QCOMPARE(cardPairButtonLabel(pairs[1], std::nullopt), QStringLiteral("Reel"));
}

// Which controls the decision row offers, their labels and whether they take a press.
void ApprovalCardPartsTest::decisionRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("open card: choices, decline, primary") << kPartsCardRow << ""
                                                          << QStringList { "Send tomorrow", "Decline", "Send" };
    QTest::newRow("open conversation replaces the primary and the decline word")
        << kPartsCardRow << "openConversation" << QStringList { "Send tomorrow", "Dismiss", "Open conversation" };
    QTest::newRow("a draft to write offers no choices")
        << R"j({"status":"PENDING","payload":{"card":{"version":1,"headline":"Reply","fields":[{"key":"body","kind":"longtext","writeOnDemand":true}],
             "choices":[{"id":"later","label":"Later"}]}}})j"
        << "writeTake" << QStringList { "Decline", "Write my take" };
    QTest::newRow("handled and a plain decline") << kPartsCardRow << "handled,plain"
                                                 << QStringList { "Send tomorrow", "I handled this", "Decline", "Send" };
    QTest::newRow("retrying: try again, dismiss, no handled")
        << R"j({"status":"FAILED","canRetry":true,"payload":{}})j" << "handled" << QStringList { "Dismiss", "Try again" };
    QTest::newRow("busy disables every button") << kPartsCardRow << "busy,handled"
                                                << QStringList { "-Send tomorrow", "-I handled this", "-Decline", "-Send" };
    QTest::newRow("held back keeps the decline") << kPartsCardRow << "disabled"
                                                 << QStringList { "-Send tomorrow", "Decline", "-Send" };
    QTest::newRow("an invalid edit blocks the approve") << kPartsCardRow << "invalid"
                                                        << QStringList { "-Send tomorrow", "Decline", "-Send" };
    QTest::newRow("not approvable: no choices, no primary") << kPartsCardRow << "unapprovable" << QStringList { "Decline" };
    QTest::newRow("an override leaves the choices out") << kPartsCardRow << "override" << QStringList { "Decline", "Send" };
}

void ApprovalCardPartsTest::decisionRow()
{
    QFETCH(QString, row);
    QFETCH(QString, setup);
    QFETCH(QStringList, buttons);
    ApprovalCardState state;
    state.setRow(partsJson(row.toUtf8()));
    const QStringList flags = setup.split(',', Qt::SkipEmptyParts);
    ApprovalDecisionRowParams params;
    params.label = QStringLiteral("Send");
    params.approve = [] { };
    params.decline = [] { };
    if (flags.contains("openConversation"))
        params.openConversation = [] { };
    if (flags.contains("writeTake"))
        params.onWriteTake = [] { };
    if (flags.contains("handled"))
        params.onHandled = [] { };
    if (flags.contains("override"))
        params.primaryOverride = [] { };
    params.plainDecline = flags.contains("plain");
    params.approveEnabled = !flags.contains("disabled");
    params.approvable = !flags.contains("unapprovable");
    if (flags.contains("busy"))
        state.setBusy(true);
    if (flags.contains("invalid"))
        state.setCardEdit(QStringLiteral("subject"), std::nullopt);
    std::unique_ptr<QWidget> widget(approvalDecisionRow(state, params));
    QCOMPARE(partsButtons(widget.get()), buttons);
}

// A choice stores its id and approves; the primary approves without a choice; leading views come first.
void ApprovalCardPartsTest::decisionRowPresses()
{
    ApprovalCardState state;
    state.setRow(partsJson(kPartsCardRow));
    int approved = 0;
    int declined = 0;
    ApprovalDecisionRowParams params;
    params.label = QStringLiteral("Send");
    params.approve = [&] { ++approved; };
    params.decline = [&] { ++declined; };
    auto* leading = new QLabel(QStringLiteral("lead"));
    params.leading = { leading };
    std::unique_ptr<QWidget> row(approvalDecisionRow(state, params));
    QVERIFY(testing_kit::showAt(row.get(), QSize(600, 80)));
    QVERIFY(leading->x() < row->findChild<QWidget*>("approvalChoice-later")->x());
    QVERIFY(testing_kit::clickChild(row.get(), QStringLiteral("approvalChoice-later")));
    QCOMPARE(approved, 1);
    QCOMPARE(state.pressedChoice(), std::optional<QString>(QStringLiteral("later")));
    QVERIFY(testing_kit::clickChild(row.get(), QStringLiteral("approvalDecline")));
    QCOMPARE(declined, 1);
    QVERIFY(testing_kit::clickChild(row.get(), QStringLiteral("approvalPrimary")));
    QCOMPARE(approved, 2);
    // Right-aligned: the primary ends at the row's right edge.
    QCOMPARE(row->findChild<QWidget*>("approvalPrimary")->geometry().right(), row->width() - 1);
}

void ApprovalCardPartsTest::cardBlock()
{
    ApprovalCardState state;
    state.setRow(partsJson(kPartsCardRow));
    QStringList keys;
    CardEditorHooks::instance().cardFieldsBlock = [&](const CardFieldsBlockInputs& in) {
        for (const CardFieldV1& field : in.fields)
            keys << field.key;
        return new QWidget;
    };
    const auto restore = qScopeGuard([] { CardEditorHooks::instance().cardFieldsBlock = {}; });
    std::unique_ptr<QWidget> full(approvalCardBlock(state, true, {}, true));
    QVERIFY(full);
    QCOMPARE(partsText(full.get(), "approvalCardHeadline"), QStringLiteral("Reply to Ada"));
    QVERIFY(full->findChild<UnifiedMarkdownWidget*>("approvalCardSummary"));
    QCOMPARE(keys, (QStringList { "to", "subject" }));

    keys.clear();
    std::unique_ptr<QWidget> hidden(approvalCardBlock(state, true, {}, false, { "to", "subject" }, true));
    QVERIFY(hidden);
    QCOMPARE(keys, QStringList { "subject" }); // an editable field is never hidden
    QVERIFY(!hidden->findChild<UnifiedMarkdownWidget*>("approvalCardSummary"));
    QVERIFY(!hidden->findChild<QLabel*>("approvalCardHeadline"));

    ApprovalCardState bare;
    bare.setRow(partsJson(R"j({"status":"PENDING","payload":{"card":{"version":1,"headline":"Note","summary":"Just so you know","fields":[]}}})j"));
    std::unique_ptr<QWidget> summaryOnly(approvalCardBlock(bare, true, {}, false));
    QVERIFY2(summaryOnly, "a card summary alone is shown");
    QVERIFY2(!approvalCardBlock(bare, true, {}, false, {}, true), "the summary goes to the why box instead");
    QVERIFY2(!approvalCardBlock(bare, false, {}, false), "without the card there is nothing");
}

void ApprovalCardPartsTest::batchItems()
{
    ApprovalCardState state;
    state.setRow(partsJson(R"j({"status":"PENDING","payload":{"batchItems":[
        {"id":"a","card":{"version":1,"headline":"First post","action":{"label":"Post"},"fields":[{"key":"caption","kind":"text","value":"Hi"}]}},
        {"id":"b","editableFields":[{"key":"at","label":"When","at":"2026-03-03T09:00:00Z"}]},
        {"id":"c","summary":"Third words"}]}})j"));
    int changes = 0;
    std::unique_ptr<QWidget> block(approvalCardBlock(state, true, [&] { ++changes; }, false));
    QVERIFY(block);
    QStringList titles;
    for (QLabel* label : block->findChildren<QLabel*>("approvalBatchTitle"))
        titles << label->text();
    QCOMPARE(titles, (QStringList { "First post", "Item 2", "Third words" }));
    QCOMPARE(block->findChildren<ElegantDivider*>("approvalBatchDivider").size(), 2);
    QVERIFY(block->findChild<QWidget*>("batch-a") && block->findChild<QWidget*>("batch-c"));
}

QUENBY_TEST(ApprovalCardPartsTest)
#include "approval_card_parts_test.moc"
