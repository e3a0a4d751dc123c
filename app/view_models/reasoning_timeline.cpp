#include "view_models/reasoning_timeline.h"

#include "utils/step_summary.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace {

const QString& reasoningDot()
{
    static const QString dot = QStringLiteral(" · ");
    return dot;
}

QString reasoningCount(qsizetype n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

SummaryReceiptStatus reasoningReceiptStatus(ExecutionReceiptStatus status)
{
    switch (status) {
    case ExecutionReceiptStatus::executed:
        return SummaryReceiptStatus::executed;
    case ExecutionReceiptStatus::declined:
        return SummaryReceiptStatus::declined;
    case ExecutionReceiptStatus::failed:
        return SummaryReceiptStatus::failed;
    case ExecutionReceiptStatus::unknown:
        break;
    }
    return SummaryReceiptStatus::unknown;
}

bool reasoningRoundHasContent(const ThinkingRound& round)
{
    return (round.reasoning && !round.reasoning->trimmed().isEmpty()) || !round.steps.isEmpty();
}

} // namespace

ReasoningViewInputs ReasoningViewInputs::of(const Message& message, bool running, const std::optional<QString>& statusMessage)
{
    ReasoningViewInputs inputs;
    inputs.rounds = message.thinkingRounds();
    inputs.toolProgressSources = message.toolProgressSources();
    inputs.statusMessage = statusMessage;
    inputs.thinkingDurationLabel = message.thinkingDurationLabel();
    inputs.running = running;
    inputs.hasAnswerText = !message.content.isEmpty();
    inputs.receipts = message.executionReceipts().value_or(QList<ExecutionReceipt>());
    inputs.messageId = message.id;
    return inputs;
}

bool ReasoningViewInputs::hasRounds() const
{
    for (const ThinkingRound& round : rounds) {
        if (reasoningRoundHasContent(round))
            return true;
    }
    return false;
}

namespace reasoning {

bool stepIsInFlight(const ThinkingStep& step) { return !step.status || *step.status == QLatin1String("executing"); }

bool stepHasDigest(const ThinkingStep& step)
{
    return (step.argsDigest && !step.argsDigest->isEmpty()) || (step.resultDigest && !step.resultDigest->isEmpty())
        || step.durationMs.has_value() || !step.progressSources.isEmpty();
}

QString formatDurationMs(qint64 ms)
{
    if (ms < 1000)
        return QString::number(ms) + QStringLiteral("ms");
    const double s = double(ms) / 1000.0;
    if (s < 10)
        return QString::number(s, 'f', 1) + QLatin1Char('s');
    if (s < 60)
        return QString::number(qint64(std::llround(s))) + QLatin1Char('s');
    const qint64 whole = std::llround(s);
    const qint64 m = whole / 60;
    const qint64 r = whole % 60;
    if (r == 0)
        return QString::number(m) + QLatin1Char('m');
    return QStringLiteral("%1m %2s").arg(m).arg(r);
}

bool batchIsSourceSearch(const QList<ThinkingStep>& steps)
{
    static const QStringList words { QStringLiteral("search"), QStringLiteral("news"), QStringLiteral("fetch"), QStringLiteral("read") };
    for (const ThinkingStep& step : steps) {
        const QString name = step.toolName.value_or(step.message).toLower();
        for (const QString& word : words) {
            if (name.contains(word))
                return true;
        }
    }
    return false;
}

QString liveBatchLabel(const QList<ThinkingStep>& steps)
{
    const bool search = batchIsSourceSearch(steps);
    const qsizetype n = steps.size();
    qsizetype done = 0;
    for (const ThinkingStep& step : steps) {
        if (!stepIsInFlight(step))
            ++done;
    }
    return QLatin1String(search ? "Checking " : "Working on ") + reasoningCount(n, search ? "source" : "task", search ? "sources" : "tasks")
        + reasoningDot() + QStringLiteral("%1/%2").arg(done).arg(n);
}

QString settledBatchLabel(const QList<ThinkingStep>& steps)
{
    const bool search = batchIsSourceSearch(steps);
    QString label = QLatin1String(search ? "Searched " : "Ran ")
        + reasoningCount(steps.size(), search ? "source" : "task", search ? "sources" : "tasks");
    qint64 total = 0;
    for (const ThinkingStep& step : steps)
        total += step.durationMs.value_or(0);
    if (total > 0)
        label += reasoningDot() + formatDurationMs(total);
    return label;
}

QString firstLine(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype feed = trimmed.indexOf(QLatin1Char('\n'));
    return feed < 0 ? trimmed : trimmed.left(feed).trimmed();
}

std::optional<QString> sourceText(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

std::optional<qsizetype> latestSourceEntry(const QList<QJsonObject>& sources)
{
    if (sources.isEmpty())
        return std::nullopt;
    qsizetype chosen = 0;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QJsonValue ts = sources.at(i).value(QStringLiteral("ts"));
        if (!ts.isString())
            continue;
        const QJsonValue current = sources.at(chosen).value(QStringLiteral("ts"));
        if (!current.isString() || ts.toString() >= current.toString())
            chosen = i;
    }
    return chosen;
}

std::optional<QString> latestSourceMessage(const QList<QJsonObject>& sources)
{
    const std::optional<qsizetype> latest = latestSourceEntry(sources);
    if (!latest)
        return std::nullopt;
    return sourceText(sources.at(*latest).value(QStringLiteral("message")));
}

QString liveStatusText(const ReasoningViewInputs& inputs)
{
    if (!inputs.rounds.isEmpty() && reasoningRoundHasContent(inputs.rounds.last())) {
        const ThinkingRound& round = inputs.rounds.last();
        if (round.steps.isEmpty())
            return firstLine(round.reasoning.value_or(QString()));
        if (round.steps.size() == 1)
            return round.steps.first().message;
        for (const ThinkingStep& step : round.steps) {
            if (stepIsInFlight(step))
                return liveBatchLabel(round.steps);
        }
        return settledBatchLabel(round.steps);
    }
    if (const std::optional<QString> latest = latestSourceMessage(inputs.toolProgressSources))
        return *latest;
    if (inputs.hasStatus())
        return *inputs.statusMessage;
    return QStringLiteral("Thinking");
}

QString settledLine(const ReasoningViewInputs& inputs)
{
    QList<SummaryStep> summarySteps;
    qsizetype stepCount = 0;
    for (const ThinkingRound& round : inputs.rounds) {
        for (const ThinkingStep& step : round.steps) {
            summarySteps.append(SummaryStep { step.type, step.toolName, step.status });
            ++stepCount;
        }
    }
    std::optional<QList<SummaryReceiptStatus>> receipts;
    if (!inputs.receipts.isEmpty()) {
        receipts.emplace();
        for (const ExecutionReceipt& receipt : inputs.receipts)
            receipts->append(reasoningReceiptStatus(receipt.status));
    }
    if (const std::optional<QString> summary = composeStepSummaryLine(receipts, summarySteps, inputs.thinkingDurationLabel))
        return *summary;
    QStringList parts;
    if (inputs.thinkingDurationLabel)
        parts << *inputs.thinkingDurationLabel;
    if (stepCount > 0) {
        parts << reasoningCount(stepCount, "step", "steps");
        if (inputs.hasSources())
            parts << reasoningCount(inputs.toolProgressSources.size(), "source", "sources");
    }
    return parts.isEmpty() ? QStringLiteral("Thought for a moment") : parts.join(reasoningDot());
}

QString withElapsed(const QString& line, std::optional<qint64> elapsedMs)
{
    if (!elapsedMs)
        return line;
    const qint64 seconds = std::max<qint64>(0, *elapsedMs) / 1000;
    if (seconds < 3)
        return line;
    if (seconds < 60)
        return line + reasoningDot() + QString::number(seconds) + QLatin1Char('s');
    return line + reasoningDot() + QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

BoxShape boxShape(const ReasoningViewInputs& inputs)
{
    const bool rounds = inputs.hasRounds();
    const bool sources = inputs.hasSources();
    const bool status = inputs.hasStatus();
    if (!inputs.isLive() && !inputs.thinkingDurationLabel && !rounds && !sources && !status)
        return BoxShape::nothing;
    if (!rounds && !sources && status)
        return BoxShape::minimal;
    return BoxShape::quiet;
}

QString boxLine(const ReasoningViewInputs& inputs, std::optional<qint64> elapsedMs)
{
    switch (boxShape(inputs)) {
    case BoxShape::nothing:
        return QString();
    case BoxShape::minimal:
        if (inputs.isLive())
            return withElapsed(*inputs.statusMessage, elapsedMs);
        return inputs.thinkingDurationLabel.value_or(QStringLiteral("Thought for a moment"));
    case BoxShape::quiet:
        break;
    }
    return inputs.isLive() ? withElapsed(liveStatusText(inputs), elapsedMs) : settledLine(inputs);
}

bool lineOpens(const ReasoningViewInputs& inputs)
{
    return boxShape(inputs) == BoxShape::quiet && (inputs.hasRounds() || inputs.hasSources());
}

QString stepIconKey(const ThinkingStep& step) { return step.icon.value_or(QStringLiteral("settings")); }

QList<TimelineRow> timelineRows(const ReasoningViewInputs& inputs)
{
    const bool live = inputs.isLive();
    QList<TimelineRow> rows;
    const auto stepRow = [live](const ThinkingRound& round, const ThinkingStep& step) {
        TimelineRow row;
        row.kind = EntryKind::soloStep;
        row.roundIndex = round.roundIndex;
        row.key = QStringLiteral("round_%1_step_").arg(round.roundIndex) + step.toolCallId.value_or(step.message);
        row.iconKey = stepIconKey(step);
        row.opens = stepHasDigest(step);
        row.animatesIn = live && (stepIsInFlight(step) || step.durationMs.value_or(0) >= 800);
        row.step = step;
        return row;
    };
    for (const ThinkingRound& round : inputs.rounds) {
        const QString text = round.reasoning.value_or(QString()).trimmed();
        if (!text.isEmpty()) {
            TimelineRow row;
            row.kind = EntryKind::reasoning;
            row.roundIndex = round.roundIndex;
            row.key = QStringLiteral("round_%1_reasoning").arg(round.roundIndex);
            row.iconKey = QStringLiteral("thinking");
            row.opens = true;
            row.animatesIn = live;
            row.text = text;
            rows.append(row);
        }
        if (inputs.rounds.size() > 1 && round.steps.size() >= 2) {
            TimelineRow row;
            row.kind = EntryKind::batch;
            row.roundIndex = round.roundIndex;
            row.key = QStringLiteral("round_%1_batch").arg(round.roundIndex);
            row.iconKey = QStringLiteral("settings");
            row.opens = true;
            row.animatesIn = live;
            row.steps = round.steps;
            rows.append(row);
        } else {
            for (const ThinkingStep& step : round.steps)
                rows.append(stepRow(round, step));
        }
    }
    if (rows.isEmpty()) {
        const std::optional<qsizetype> latest = latestSourceEntry(inputs.toolProgressSources);
        const QJsonValue latestKey = latest ? inputs.toolProgressSources.at(*latest).value(QStringLiteral("key")) : QJsonValue();
        for (qsizetype i = 0; i < inputs.toolProgressSources.size(); ++i) {
            const QJsonObject& source = inputs.toolProgressSources.at(i);
            const QJsonValue key = source.value(QStringLiteral("key"));
            TimelineRow row;
            row.kind = EntryKind::sourceLog;
            row.key = QStringLiteral("source_log_")
                + (key.isString() ? key.toString() : key.isDouble() ? QString::number(key.toDouble()) : QString::number(i));
            row.iconKey = QStringLiteral("settings");
            row.text = sourceText(source.value(QStringLiteral("message")))
                           .value_or(sourceText(source.value(QStringLiteral("label"))).value_or(QStringLiteral("Working…")));
            row.shimmer = live && !key.isUndefined() && key == latestKey;
            row.animatesIn = row.shimmer;
            rows.append(row);
        }
    }
    // Keys stay unique so that each row keeps its own open state.
    QHash<QString, int> seen;
    for (TimelineRow& row : rows) {
        const int count = ++seen[row.key];
        if (count > 1)
            row.key += QStringLiteral("#%1").arg(count);
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].connector = i + 1 < rows.size();
    return rows;
}

SourceState sourceState(const QJsonObject& source)
{
    const QJsonValue value = source.value(QStringLiteral("state"));
    const QString state = value.isString() ? value.toString() : QStringLiteral("fetching");
    static const QStringList inProgress { QStringLiteral("fetching"), QStringLiteral("querying"), QStringLiteral("planning"),
                                          QStringLiteral("sending"), QStringLiteral("analyzing") };
    if (inProgress.contains(state))
        return SourceState::inProgress;
    if (state == QLatin1String("failed"))
        return SourceState::failed;
    return SourceState::done;
}

QString sourceLineText(const QJsonObject& source)
{
    QString line = source.value(QStringLiteral("label")).isString() ? source.value(QStringLiteral("label")).toString() : QString();
    if (const std::optional<QString> title = sourceText(source.value(QStringLiteral("title"))))
        line += QLatin1Char(' ') + *title;
    return line;
}

} // namespace reasoning
