#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/pressable_widget.h"
#include "widgets/markdown/unified_markdown_widget.h"
#include "widgets/reasoning/reasoning_box.h"

#include <QLabel>

#include <QTest>

// The reasoning box on screen: its ticking line, its state across rebuilds, and its rows.
class ReasoningBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void liveLineTicksOnTheClockUntilTheAnswerStarts();
    void rebuiltViewsOfOneMessageShareTheirState();
    void stepRowsOpenOnlyWithDetails();
    void statusGlyphs_data();
    void statusGlyphs();
    void batchRowsShowTheirStepsWithoutEntrance();
    void closingFadesTheTimelineAway();
    void reasoningIsPlainWhileLiveAndRenderedOnceSettled();
    void nothingToShowTakesNoSpace();
};

namespace {

ThinkingStep rbtStep(const QString& message, std::optional<QString> status, std::optional<qint64> durationMs = std::nullopt)
{
    ThinkingStep step;
    step.message = message;
    step.status = std::move(status);
    step.durationMs = durationMs;
    return step;
}

ReasoningViewInputs rbtInputs(QList<ThinkingRound> rounds, bool live, const QString& id = QString())
{
    ReasoningViewInputs inputs;
    inputs.rounds = std::move(rounds);
    inputs.running = live;
    inputs.messageId = id;
    return inputs;
}

QWidget* rbtLine(QWidget* root) { return root->findChild<QWidget*>(QStringLiteral("reasoningBoxLine")); }

QWidget* rbtRow(ReasoningBox& box, const QString& key)
{
    for (QWidget* row : box.findChildren<QWidget*>(QStringLiteral("reasoningRow"))) {
        if (row->property("rowKey").toString() == key)
            return row;
    }
    return nullptr;
}

} // namespace

void ReasoningBoxTest::init() { ActiveTheme::instance().setDark(false, false); }

void ReasoningBoxTest::liveLineTicksOnTheClockUntilTheAnswerStarts()
{
    testing_kit::FakeMotion motion;
    ReasoningViewInputs inputs = rbtInputs({}, true);
    inputs.statusMessage = QStringLiteral("Reading your calendar");
    ReasoningBox box(inputs, &motion.clock());
    QVERIFY(testing_kit::showAt(&box, QSize(400, 120)));
    QVERIFY(box.isTicking());
    const auto shown = [&] { return rbtLine(&box)->accessibleName(); };
    QCOMPARE(shown(), QStringLiteral("Reading your calendar"));
    motion.advance(3000);
    QCOMPARE(shown(), QStringLiteral("Reading your calendar · 3s"));
    motion.advance(56000);
    QCOMPARE(shown(), QStringLiteral("Reading your calendar · 59s"));
    motion.advance(1000);
    QCOMPARE(shown(), QStringLiteral("Reading your calendar · 1:00"));
    // The minimal line cannot be opened.
    QVERIFY(!static_cast<PressableWidget*>(rbtLine(&box))->canPress());

    inputs.hasAnswerText = true;
    box.setInputs(inputs);
    QVERIFY(!box.isTicking());
    QCOMPARE(rbtLine(&box)->accessibleName(), QStringLiteral("Thought for a moment"));
    motion.advance(5000);
    QCOMPARE(box.lineText(), QStringLiteral("Thought for a moment"));
}

void ReasoningBoxTest::rebuiltViewsOfOneMessageShareTheirState()
{
    testing_kit::FakeMotion motion;
    const QList<ThinkingRound> rounds { { 0, QStringLiteral("Looking at the week"), {} } };
    auto first = std::make_unique<ReasoningBox>(rbtInputs(rounds, true, QStringLiteral("m-1")), &motion.clock());
    QVERIFY(testing_kit::showAt(first.get(), QSize(400, 200)));
    motion.advance(5000);
    testing_kit::click(rbtLine(first.get()));
    QVERIFY(first->isExpanded());

    // The transcript builds a new view while the old one is still being torn down.
    ReasoningBox second(rbtInputs(rounds, true, QStringLiteral("m-1")), &motion.clock());
    first.reset();
    QVERIFY(testing_kit::showAt(&second, QSize(400, 200)));
    QVERIFY(second.isExpanded());
    QCOMPARE(second.rowKeys(), QStringList { QStringLiteral("round_0_reasoning") });
    motion.advance(2000);
    QCOMPARE(rbtLine(&second)->accessibleName(), QStringLiteral("Looking at the week · 7s"));

    // Settling stops the count and closes the timeline; the user may open it again.
    ReasoningViewInputs settled = rbtInputs(rounds, false, QStringLiteral("m-1"));
    settled.thinkingDurationLabel = QStringLiteral("Thought for 7s");
    ReasoningBox third(settled, &motion.clock());
    QVERIFY(!third.isExpanded());
    QVERIFY(!third.isTicking());
    QCOMPARE(third.lineText(), QStringLiteral("Thought for 7s"));
    QVERIFY(testing_kit::showAt(&third, QSize(400, 200)));
    testing_kit::click(rbtLine(&third));
    QVERIFY(third.isExpanded());
    QVERIFY(third.findChild<QWidget*>(QStringLiteral("reasoningRow"))->property("animatingIn").isNull());
}

void ReasoningBoxTest::stepRowsOpenOnlyWithDetails()
{
    testing_kit::FakeMotion motion;
    ThinkingStep plain = rbtStep(QStringLiteral("Opened the deck"), QStringLiteral("ok"));
    ThinkingStep timed = rbtStep(QStringLiteral("Checked the calendar"), QStringLiteral("ok"), 1200);
    timed.toolCallId = QStringLiteral("c-2");
    ReasoningBox box(rbtInputs({ { 0, std::nullopt, { plain, timed } } }, false, QStringLiteral("m-steps")), &motion.clock());
    QVERIFY(testing_kit::showAt(&box, QSize(420, 300)));
    box.toggleExpanded();
    motion.settle();
    QCOMPARE(box.rowKeys(), (QStringList { QStringLiteral("round_0_step_Opened the deck"), QStringLiteral("round_0_step_c-2") }));

    QWidget* plainRow = rbtRow(box, QStringLiteral("round_0_step_Opened the deck"));
    QVERIFY(!plainRow->findChild<QWidget*>(QStringLiteral("reasoningChevron")));
    testing_kit::click(plainRow->findChild<QWidget*>(QStringLiteral("reasoningLine")));
    motion.settle();
    QVERIFY(!plainRow->findChild<QWidget*>(QStringLiteral("reasoningDigest")));

    QWidget* timedRow = rbtRow(box, QStringLiteral("round_0_step_c-2"));
    testing_kit::click(timedRow->findChild<QWidget*>(QStringLiteral("reasoningLine")));
    motion.settle();
    auto* took = timedRow->findChild<QWidget*>(QStringLiteral("reasoningDigestTook"));
    QVERIFY(took);
    QVERIFY(!timedRow->findChild<QWidget*>(QStringLiteral("reasoningDigestLine")));

    // A newer message state keeps the open row open.
    box.setInputs(rbtInputs({ { 0, std::nullopt, { plain, timed, rbtStep(QStringLiteral("Wrote the summary"), QStringLiteral("ok")) } } }, false,
                            QStringLiteral("m-steps")));
    QCOMPARE(box.rowKeys().size(), 3);
    QVERIFY(rbtRow(box, QStringLiteral("round_0_step_c-2"))->findChild<QWidget*>(QStringLiteral("reasoningDigestTook")));
}

void ReasoningBoxTest::statusGlyphs_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("ok") << "ok" << false << "reasoningStatusDone";
    QTest::newRow("another status") << "partial" << true << "reasoningStatusDone";
    QTest::newRow("error") << "error" << true << "reasoningStatusError";
    QTest::newRow("executing, live") << "executing" << true << "reasoningRing";
    QTest::newRow("executing, settled") << "executing" << false << "reasoningStatusEmpty";
    QTest::newRow("no status, live") << "" << true << "reasoningRing";
}

void ReasoningBoxTest::statusGlyphs()
{
    QFETCH(QString, status);
    QFETCH(bool, live);
    QFETCH(QString, drawn);
    testing_kit::FakeMotion motion;
    ThinkingStep step = rbtStep(QStringLiteral("Step"), status.isEmpty() ? std::nullopt : std::optional<QString>(status));
    ReasoningViewInputs inputs = rbtInputs({ { 0, std::nullopt, { step } } }, live);
    if (!live)
        inputs.hasAnswerText = true;
    ReasoningBox box(inputs, &motion.clock());
    QVERIFY(testing_kit::showAt(&box, QSize(400, 200)));
    box.toggleExpanded();
    motion.settle();
    QWidget* row = box.findChild<QWidget*>(QStringLiteral("reasoningStepRow"));
    QVERIFY(row);
    for (const char* name : { "reasoningStatusDone", "reasoningStatusError", "reasoningRing", "reasoningStatusEmpty" })
        QCOMPARE(row->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, drawn == QLatin1String(name));
}

void ReasoningBoxTest::batchRowsShowTheirStepsWithoutEntrance()
{
    testing_kit::FakeMotion motion;
    const QList<ThinkingStep> done { rbtStep(QStringLiteral("a"), QStringLiteral("ok"), 600), rbtStep(QStringLiteral("b"), QStringLiteral("ok"), 800) };
    const QList<ThinkingStep> running { rbtStep(QStringLiteral("c"), QStringLiteral("ok")), rbtStep(QStringLiteral("d"), QStringLiteral("executing")) };
    ReasoningBox box(rbtInputs({ { 0, std::nullopt, done }, { 1, std::nullopt, running } }, true), &motion.clock());
    QVERIFY(testing_kit::showAt(&box, QSize(420, 400)));
    QCOMPARE(box.lineText(), QStringLiteral("Working on 2 tasks · 1/2"));
    box.toggleExpanded();
    QCOMPARE(box.rowKeys(), (QStringList { QStringLiteral("round_0_batch"), QStringLiteral("round_1_batch") }));
    QWidget* finished = rbtRow(box, QStringLiteral("round_0_batch"));
    QWidget* busy = rbtRow(box, QStringLiteral("round_1_batch"));
    QVERIFY(finished->property("animatingIn").toBool());
    motion.settle();
    // All finished: the settled label and no ring, even while the box is live.
    QCOMPARE(finished->findChild<QWidget*>(QStringLiteral("reasoningLine"))->accessibleName(), QStringLiteral("Ran 2 tasks · 1.4s"));
    QVERIFY(!finished->findChild<QWidget*>(QStringLiteral("reasoningLine"))->findChild<QWidget*>(QStringLiteral("reasoningRing")));
    QCOMPARE(busy->findChild<QWidget*>(QStringLiteral("reasoningLine"))->accessibleName(), QStringLiteral("Working on 2 tasks · 1/2"));
    QVERIFY(busy->findChild<QWidget*>(QStringLiteral("reasoningLine"))->findChild<QWidget*>(QStringLiteral("reasoningRing")));

    testing_kit::click(finished->findChild<QWidget*>(QStringLiteral("reasoningLine")));
    auto* children = finished->findChild<QWidget*>(QStringLiteral("reasoningBatchChildren"));
    QVERIFY(children);
    const QList<QWidget*> rows = children->findChildren<QWidget*>(QStringLiteral("reasoningRow"), Qt::FindDirectChildrenOnly);
    QCOMPARE(rows.size(), 2);
    for (QWidget* row : rows)
        QVERIFY(row->property("animatingIn").isNull());
}

void ReasoningBoxTest::closingFadesTheTimelineAway()
{
    testing_kit::FakeMotion motion;
    ReasoningBox box(rbtInputs({ { 0, QStringLiteral("Weighing the options"), {} } }, false), &motion.clock());
    QVERIFY(testing_kit::showAt(&box, QSize(400, 300)));
    const int closedHeight = box.sizeHint().height();
    testing_kit::click(rbtLine(&box));
    motion.settle();
    const int openHeight = box.sizeHint().height();
    QVERIFY(openHeight > closedHeight);

    testing_kit::click(rbtLine(&box));
    QVERIFY(!box.isExpanded());
    motion.advance(100);
    QVERIFY(box.findChild<QWidget*>(QStringLiteral("reasoningPanel")));
    const int midHeight = box.sizeHint().height();
    QVERIFY2(midHeight < openHeight && midHeight > closedHeight, qPrintable(QStringLiteral("%1").arg(midHeight)));
    motion.advance(150);
    QVERIFY(!box.findChild<QWidget*>(QStringLiteral("reasoningPanel")));
    QCOMPARE(box.sizeHint().height(), closedHeight);
}

void ReasoningBoxTest::nothingToShowTakesNoSpace()
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* box = new ReasoningBox(rbtInputs({}, false));
    column->addWidget(box);
    column->addStretch(1);
    QVERIFY(testing_kit::showAt(&host, QSize(300, 200)));
    QCOMPARE(box->height(), 0);
    QVERIFY(!box->isTicking());
    QCOMPARE(box->lineText(), QString());
}

void ReasoningBoxTest::reasoningIsPlainWhileLiveAndRenderedOnceSettled()
{
    testing_kit::FakeMotion motion;
    const QString text = QStringLiteral("Compare **both** weeks\n\n- Tuesday\n- Wednesday");
    for (const bool live : { true, false }) {
        ReasoningViewInputs inputs = rbtInputs({ { 0, text, {} } }, live);
        inputs.hasAnswerText = !live;
        ReasoningBox box(inputs, &motion.clock());
        QVERIFY(testing_kit::showAt(&box, QSize(420, 300)));
        box.toggleExpanded();
        motion.settle();
        QWidget* row = rbtRow(box, QStringLiteral("round_0_reasoning"));
        QCOMPARE(row->findChild<QWidget*>(QStringLiteral("reasoningLine"))->accessibleName(), QStringLiteral("Compare **both** weeks"));
        testing_kit::click(row->findChild<QWidget*>(QStringLiteral("reasoningLine")));
        motion.settle();
        if (live) {
            auto* plain = row->findChild<QLabel*>(QStringLiteral("reasoningPlainText"));
            QVERIFY(plain);
            QCOMPARE(plain->text(), text);
            QVERIFY(!row->findChild<UnifiedMarkdownWidget*>());
        } else {
            auto* markdown = row->findChild<UnifiedMarkdownWidget*>();
            QVERIFY(markdown);
            QCOMPARE(markdown->options().variant, MarkdownWidgetVariant::reasoning);
            QVERIFY(!markdown->plainText().contains(QLatin1String("**")));
        }
    }
}

QUENBY_TEST(ReasoningBoxTest)
#include "reasoning_box_test.moc"
