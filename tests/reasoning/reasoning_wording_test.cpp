#include "test_registry.h"

#include "view_models/reasoning_timeline.h"

#include <QJsonArray>
#include <QTest>

Q_DECLARE_METATYPE(ThinkingStep)
Q_DECLARE_METATYPE(ReasoningViewInputs)

// The words and rows of the reasoning timeline, decided without widgets.
class ReasoningWordingTest : public QObject {
    Q_OBJECT
private slots:
    void durations_data();
    void durations();
    void batchLabels_data();
    void batchLabels();
    void elapsedSuffix_data();
    void elapsedSuffix();
    void latestSourceTiesGoToTheLaterEntry();
    void boxLine_data();
    void boxLine();
    void rowsFollowTheRoundCount();
    void rowFlagsAndKeys();
    void sourceLogOnlyWithoutRounds();
};

namespace {

ThinkingStep rStep(const QString& message, std::optional<QString> status = QStringLiteral("ok"), std::optional<qint64> durationMs = std::nullopt,
                   std::optional<QString> toolName = std::nullopt)
{
    ThinkingStep step;
    step.message = message;
    step.status = std::move(status);
    step.durationMs = durationMs;
    step.toolName = std::move(toolName);
    return step;
}

ThinkingRound rRound(qint64 index, std::optional<QString> reasoning, QList<ThinkingStep> steps = {})
{
    return ThinkingRound { index, std::move(reasoning), std::move(steps) };
}

QList<ThinkingStep> rSteps(int n, const QString& prefix = QStringLiteral("Step "))
{
    QList<ThinkingStep> steps;
    for (int i = 0; i < n; ++i)
        steps << rStep(prefix + QString::number(i));
    return steps;
}

QJsonObject rSource(const QString& key, const QJsonValue& ts, const QString& message = {})
{
    QJsonObject source { { QStringLiteral("key"), key } };
    if (!ts.isUndefined())
        source.insert(QStringLiteral("ts"), ts);
    if (!message.isEmpty())
        source.insert(QStringLiteral("message"), message);
    return source;
}

ReasoningViewInputs rLive()
{
    ReasoningViewInputs inputs;
    inputs.running = true;
    return inputs;
}

} // namespace

void ReasoningWordingTest::durations_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("expected");
    QTest::newRow("850") << qint64(850) << "850ms";
    QTest::newRow("999") << qint64(999) << "999ms";
    QTest::newRow("1000") << qint64(1000) << "1.0s";
    QTest::newRow("1200") << qint64(1200) << "1.2s";
    QTest::newRow("12400") << qint64(12400) << "12s";
    QTest::newRow("59600") << qint64(59600) << "60s";
    QTest::newRow("60000") << qint64(60000) << "1m";
    QTest::newRow("61000") << qint64(61000) << "1m 1s";
    QTest::newRow("90000") << qint64(90000) << "1m 30s";
    QTest::newRow("119600") << qint64(119600) << "2m";
}

void ReasoningWordingTest::durations()
{
    QFETCH(qint64, ms);
    QFETCH(QString, expected);
    QCOMPARE(reasoning::formatDurationMs(ms), expected);
}

void ReasoningWordingTest::batchLabels_data()
{
    QTest::addColumn<QList<ThinkingStep>>("steps");
    QTest::addColumn<QString>("live");
    QTest::addColumn<QString>("settled");
    QTest::newRow("tasks with durations") << QList<ThinkingStep> { rStep("a", "ok", 600), rStep("b", "ok", 800) } << "Working on 2 tasks · 2/2"
                                          << "Ran 2 tasks · 1.4s";
    QTest::newRow("a search by tool name")
        << QList<ThinkingStep> { rStep("a", "ok", std::nullopt, "web_search"), rStep("b", "executing"), rStep("c", std::nullopt) }
        << "Checking 3 sources · 1/3" << "Searched 3 sources";
    QTest::newRow("message stands in for a missing tool name")
        << QList<ThinkingStep> { rStep("Reading the brief", "ok", 12000) } << "Checking 1 source · 1/1" << "Searched 1 source · 12s";
    QTest::newRow("a tool name hides the message")
        << QList<ThinkingStep> { rStep("Reading the brief", "ok", std::nullopt, "calendar") } << "Working on 1 task · 1/1" << "Ran 1 task";
    QTest::newRow("news and fetch count as sources")
        << QList<ThinkingStep> { rStep("x", "error", std::nullopt, "NEWS_lookup"), rStep("y", "ok", std::nullopt, "url_fetch") }
        << "Checking 2 sources · 2/2" << "Searched 2 sources";
}

void ReasoningWordingTest::batchLabels()
{
    QFETCH(QList<ThinkingStep>, steps);
    QFETCH(QString, live);
    QFETCH(QString, settled);
    QCOMPARE(reasoning::liveBatchLabel(steps), live);
    QCOMPARE(reasoning::settledBatchLabel(steps), settled);
}

void ReasoningWordingTest::elapsedSuffix_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("under 3 s") << qint64(2999) << "Thinking";
    QTest::newRow("3 s") << qint64(3000) << "Thinking · 3s";
    QTest::newRow("7.9 s truncates") << qint64(7900) << "Thinking · 7s";
    QTest::newRow("59 s") << qint64(59999) << "Thinking · 59s";
    QTest::newRow("1:00") << qint64(60000) << "Thinking · 1:00";
    QTest::newRow("1:05") << qint64(65000) << "Thinking · 1:05";
    QTest::newRow("12:40") << qint64(760000) << "Thinking · 12:40";
}

void ReasoningWordingTest::elapsedSuffix()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);
    QCOMPARE(reasoning::withElapsed(QStringLiteral("Thinking"), elapsedMs), expected);
    QCOMPARE(reasoning::withElapsed(QStringLiteral("Thinking"), std::nullopt), QStringLiteral("Thinking"));
}

void ReasoningWordingTest::latestSourceTiesGoToTheLaterEntry()
{
    const QList<QJsonObject> sources { rSource("a", QStringLiteral("2026-01-01T10:00:00Z"), "first"),
                                       rSource("b", QStringLiteral("2026-01-01T10:00:00Z"), "second"), rSource("c", QJsonValue(), "no time"),
                                       rSource("d", 42, "number time") };
    QCOMPARE(reasoning::latestSourceEntry(sources), std::optional<qsizetype>(1));
    QCOMPARE(reasoning::latestSourceMessage(sources), std::optional<QString>(QStringLiteral("second")));
    QVERIFY(!reasoning::latestSourceEntry({}));
    // Without any text time stamp the first entry stays; a message that is no text counts as none.
    QCOMPARE(reasoning::latestSourceEntry({ rSource("x", QJsonValue()), rSource("y", QJsonValue()) }), std::optional<qsizetype>(0));
    QJsonObject wrong = rSource("z", QStringLiteral("1"));
    wrong.insert(QStringLiteral("message"), 7);
    QVERIFY(!reasoning::latestSourceMessage({ wrong }));
}

void ReasoningWordingTest::boxLine_data()
{
    QTest::addColumn<ReasoningViewInputs>("inputs");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("opens");

    ReasoningViewInputs status = rLive();
    status.statusMessage = QStringLiteral("Reading your calendar");
    QTest::newRow("status only, live") << status << qint64(7000) << int(reasoning::BoxShape::minimal) << "Reading your calendar · 7s" << false;
    ReasoningViewInputs answered = status;
    answered.hasAnswerText = true;
    QTest::newRow("answer started") << answered << qint64(7000) << int(reasoning::BoxShape::minimal) << "Thought for a moment" << false;
    ReasoningViewInputs labelled = answered;
    labelled.thinkingDurationLabel = QStringLiteral("Thought for 4s");
    QTest::newRow("status with a label") << labelled << qint64(0) << int(reasoning::BoxShape::minimal) << "Thought for 4s" << false;

    ReasoningViewInputs settledEmpty;
    QTest::newRow("settled, nothing") << settledEmpty << qint64(0) << int(reasoning::BoxShape::nothing) << "" << false;
    ReasoningViewInputs labelOnly;
    labelOnly.thinkingDurationLabel = QStringLiteral("Thought for 12s");
    QTest::newRow("label only") << labelOnly << qint64(0) << int(reasoning::BoxShape::quiet) << "Thought for 12s" << false;
    QTest::newRow("live, nothing yet") << rLive() << qint64(4000) << int(reasoning::BoxShape::quiet) << "Thinking · 4s" << false;

    ReasoningViewInputs twoLines = rLive();
    twoLines.rounds = { rRound(0, QStringLiteral("Plan the week\nthen check the calendar"), rSteps(2)),
                        rRound(1, QStringLiteral("  Looking at Tuesday  \n  and Wednesday")) };
    QTest::newRow("only the last round, first line") << twoLines << qint64(0) << int(reasoning::BoxShape::quiet) << "Looking at Tuesday" << true;
    ReasoningViewInputs oneStep = rLive();
    oneStep.rounds = { rRound(0, std::nullopt, { rStep("Opening the deck", "executing") }) };
    QTest::newRow("one step") << oneStep << qint64(0) << int(reasoning::BoxShape::quiet) << "Opening the deck" << true;
    ReasoningViewInputs batch = rLive();
    batch.rounds = { rRound(0, std::nullopt, { rStep("a", "ok", std::nullopt, "news_search"), rStep("b", "executing"), rStep("c", "executing") }) };
    QTest::newRow("live batch") << batch << qint64(0) << int(reasoning::BoxShape::quiet) << "Checking 3 sources · 1/3" << true;
    ReasoningViewInputs sourcesLive = rLive();
    sourcesLive.statusMessage = QStringLiteral("Working");
    sourcesLive.toolProgressSources = { rSource("a", QStringLiteral("1"), "Reading example.com") };
    QTest::newRow("latest source message") << sourcesLive << qint64(0) << int(reasoning::BoxShape::quiet) << "Reading example.com" << true;

    ReasoningViewInputs settled;
    settled.thinkingDurationLabel = QStringLiteral("Thought for 3s");
    settled.rounds = { rRound(0, std::nullopt, rSteps(4)) };
    settled.toolProgressSources = { rSource("a", QJsonValue()), rSource("b", QJsonValue()) };
    QTest::newRow("settled counts") << settled << qint64(0) << int(reasoning::BoxShape::quiet) << "Thought for 3s · 4 steps · 2 sources" << true;
    ReasoningViewInputs stepsOnly;
    stepsOnly.rounds = { rRound(0, std::nullopt, rSteps(2)) };
    QTest::newRow("steps only") << stepsOnly << qint64(0) << int(reasoning::BoxShape::quiet) << "2 steps" << true;
    ReasoningViewInputs reasoningOnly;
    reasoningOnly.rounds = { rRound(0, QStringLiteral("Thinking it over")) };
    reasoningOnly.toolProgressSources = { rSource("a", QJsonValue()) };
    QTest::newRow("sources count only after steps") << reasoningOnly << qint64(0) << int(reasoning::BoxShape::quiet) << "Thought for a moment" << true;
    ReasoningViewInputs tools;
    tools.thinkingDurationLabel = QStringLiteral("Thought for 3s");
    ThinkingStep search = rStep("Searching", "ok", std::nullopt, "google_search");
    search.type = QStringLiteral("tool_execution");
    tools.rounds = { rRound(0, std::nullopt, { search }) };
    QTest::newRow("finished tools give the category summary") << tools << qint64(0) << int(reasoning::BoxShape::quiet)
                                                              << "Searched 1 place · Thought for 3s" << true;
}

void ReasoningWordingTest::boxLine()
{
    QFETCH(ReasoningViewInputs, inputs);
    QFETCH(qint64, elapsedMs);
    QFETCH(int, shape);
    QFETCH(QString, line);
    QFETCH(bool, opens);
    QCOMPARE(int(reasoning::boxShape(inputs)), shape);
    QCOMPARE(reasoning::boxLine(inputs, inputs.isLive() ? std::optional<qint64>(elapsedMs) : std::nullopt), line);
    QCOMPARE(reasoning::lineOpens(inputs), opens);
}

void ReasoningWordingTest::rowsFollowTheRoundCount()
{
    const auto kinds = [](const ReasoningViewInputs& inputs) {
        QList<int> out;
        for (const reasoning::TimelineRow& row : reasoning::timelineRows(inputs))
            out << int(row.kind);
        return out;
    };
    const int step = int(reasoning::EntryKind::soloStep);
    const int batch = int(reasoning::EntryKind::batch);
    const int thought = int(reasoning::EntryKind::reasoning);
    ReasoningViewInputs one;
    one.rounds = { rRound(0, std::nullopt, rSteps(5)) };
    QCOMPARE(kinds(one), (QList<int> { step, step, step, step, step }));
    ReasoningViewInputs two;
    two.rounds = { rRound(0, std::nullopt, rSteps(5, "A")), rRound(1, std::nullopt, rSteps(5, "B")) };
    QCOMPARE(kinds(two), (QList<int> { batch, batch }));
    ReasoningViewInputs mixed;
    mixed.rounds = { rRound(0, QStringLiteral("First"), rSteps(2)), rRound(1, QStringLiteral("  "), rSteps(1)), rRound(2, std::nullopt) };
    QCOMPARE(kinds(mixed), (QList<int> { thought, batch, step }));
}

void ReasoningWordingTest::rowFlagsAndKeys()
{
    ThinkingStep slow = rStep("Slow", "ok", 800);
    slow.toolCallId = QStringLiteral("call-1");
    slow.icon = QStringLiteral("calendar");
    ThinkingStep quick = rStep("Quick", "ok", 799);
    ThinkingStep running = rStep("Running", "executing");
    ThinkingStep twin = rStep("Quick", "ok");
    ReasoningViewInputs inputs = rLive();
    inputs.rounds = { rRound(3, QStringLiteral(" Why "), { slow, quick, running, twin }) };
    const QList<reasoning::TimelineRow> rows = reasoning::timelineRows(inputs);
    QCOMPARE(rows.size(), 5);
    QStringList keys;
    for (const auto& row : rows)
        keys << row.key;
    QCOMPARE(keys, (QStringList { "round_3_reasoning", "round_3_step_call-1", "round_3_step_Quick", "round_3_step_Running", "round_3_step_Quick#2" }));
    QCOMPARE(rows[0].text, QStringLiteral("Why"));
    QCOMPARE(rows[0].iconKey, QStringLiteral("thinking"));
    QCOMPARE(rows[1].iconKey, QStringLiteral("calendar"));
    QCOMPARE(rows[2].iconKey, QStringLiteral("settings"));
    // Animates in while live: reasoning always, steps when in flight or slow.
    QCOMPARE((QList<bool> { rows[0].animatesIn, rows[1].animatesIn, rows[2].animatesIn, rows[3].animatesIn, rows[4].animatesIn }),
             (QList<bool> { true, true, false, true, false }));
    // Steps open only with a digest; every row but the last has a connector.
    QCOMPARE((QList<bool> { rows[1].opens, rows[2].opens, rows[3].opens, rows[4].opens }), (QList<bool> { true, true, false, false }));
    QCOMPARE((QList<bool> { rows[0].connector, rows[3].connector, rows[4].connector }), (QList<bool> { true, true, false }));

    inputs.running = false;
    for (const auto& row : reasoning::timelineRows(inputs))
        QVERIFY2(!row.animatesIn, qPrintable(row.key));
}

void ReasoningWordingTest::sourceLogOnlyWithoutRounds()
{
    QJsonObject labelled = rSource("b", QStringLiteral("2"));
    labelled.insert(QStringLiteral("label"), QStringLiteral("example.com"));
    QJsonObject bare { { QStringLiteral("message"), 3 } };
    ReasoningViewInputs inputs = rLive();
    inputs.toolProgressSources = { rSource("a", QStringLiteral("1"), "Reading a"), labelled, bare };
    const QList<reasoning::TimelineRow> rows = reasoning::timelineRows(inputs);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].key, QStringLiteral("source_log_a"));
    QCOMPARE(rows[2].key, QStringLiteral("source_log_2"));
    QCOMPARE((QStringList { rows[0].text, rows[1].text, rows[2].text }), (QStringList { "Reading a", "example.com", "Working…" }));
    QCOMPARE((QList<bool> { rows[0].shimmer, rows[1].shimmer, rows[2].shimmer }), (QList<bool> { false, true, false }));

    inputs.running = false;
    for (const auto& row : reasoning::timelineRows(inputs))
        QVERIFY(!row.shimmer && !row.animatesIn);
    // A round with content hides the log.
    inputs.rounds = { rRound(0, QStringLiteral("Thinking")) };
    QCOMPARE(reasoning::timelineRows(inputs).size(), 1);
}

QUENBY_TEST(ReasoningWordingTest)
#include "reasoning_wording_test.moc"
