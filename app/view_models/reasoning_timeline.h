// What the reasoning timeline above an assistant answer shows, decided without widgets: whether the box
// is live, which line it shows (the live status with its elapsed time, or the settled summary), and the
// rows of its opened timeline with their keys, glyph keys and flags.
//
// Live: the message streams, has no answer text yet and no thinking-duration label. The box draws
// nothing (settled, no label, no rounds, sources or status), a minimal status line that cannot be opened
// (a status but no rounds and no sources), or the quiet line (everything else; it opens when there are
// rounds or sources).
//
// Live line: the last round only: its first reasoning line, its one step's message, or its batch label;
// else the latest source message; else the status, else "Thinking". Elapsed suffix from 3 s on
// ("Thinking · 7s", "Thinking · 1:05"), counted from when the box became live.
// Settled line: the category summary of finished tool steps (utils/step_summary.h) when there is one,
// else the duration label, the step count and the source count ("Thought for 12s · 3 steps · 1 source"),
// else "Thought for a moment".
//
// Rows: one reasoning row per round with reasoning; with several rounds a round's two or more steps
// make one batch row and a single step a step row; with one round every step is its own row. Without
// any such row the source log is listed instead. Keys stay unique: a key met again gets "#2", "#3"...
//
// Tests: `tests/reasoning/`.
#pragma once

#include "models/chat/execution_receipt.h"
#include "models/chat/message.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What a timeline is given.
struct ReasoningViewInputs {
    QList<ThinkingRound> rounds;
    QList<QJsonObject> toolProgressSources;
    std::optional<QString> statusMessage;
    std::optional<QString> thinkingDurationLabel;
    bool running = false;       // the message is still pending
    bool hasAnswerText = false; // its answer text is not empty
    QList<ExecutionReceipt> receipts;
    QString messageId; // keeps a box's state across rebuilds of the same message

    static ReasoningViewInputs of(const Message& message, bool running, const std::optional<QString>& statusMessage);

    bool isLive() const { return running && !hasAnswerText && !thinkingDurationLabel; }
    bool hasRounds() const;
    bool hasSources() const { return !toolProgressSources.isEmpty(); }
    bool hasStatus() const { return statusMessage && !statusMessage->isEmpty(); }
};

namespace reasoning {

// "executing" or no status.
bool stepIsInFlight(const ThinkingStep& step);
// A request or result digest, a duration or progress sources: the step opens to its details.
bool stepHasDigest(const ThinkingStep& step);
// "850ms", "1.2s", "12s", "2m", "1m 30s".
QString formatDurationMs(qint64 ms);
// Any tool name (else message) naming a search, news, fetch or read.
bool batchIsSourceSearch(const QList<ThinkingStep>& steps);
// "Working on 3 tasks · 1/3", "Checking 4 sources · 2/4".
QString liveBatchLabel(const QList<ThinkingStep>& steps);
// "Ran 2 tasks · 1.4s", "Searched 5 sources · 12s", "Ran 1 task".
QString settledBatchLabel(const QList<ThinkingStep>& steps);
// The trimmed text up to its first line feed, trimmed again.
QString firstLine(const QString& text);
// The value when it is a non-empty text.
std::optional<QString> sourceText(const QJsonValue& value);
// The position of the latest entry by its text time stamp "ts" (ties go to the later entry); none when empty.
std::optional<qsizetype> latestSourceEntry(const QList<QJsonObject>& sources);
std::optional<QString> latestSourceMessage(const QList<QJsonObject>& sources);

QString liveStatusText(const ReasoningViewInputs& inputs);
QString settledLine(const ReasoningViewInputs& inputs);
// `line` with " · 7s" or " · 1:05" appended from 3 s on; unchanged without an elapsed time.
QString withElapsed(const QString& line, std::optional<qint64> elapsedMs);

enum class BoxShape { nothing, minimal, quiet };
BoxShape boxShape(const ReasoningViewInputs& inputs);
// The one line of the box (empty for nothing), with the elapsed suffix while live.
QString boxLine(const ReasoningViewInputs& inputs, std::optional<qint64> elapsedMs);
// Whether the line opens the timeline.
bool lineOpens(const ReasoningViewInputs& inputs);

enum class EntryKind { reasoning, soloStep, batch, sourceLog };

// One row of the opened timeline.
struct TimelineRow {
    EntryKind kind = EntryKind::reasoning;
    QString key;
    QString iconKey;
    bool opens = false;     // taps open the row
    bool animatesIn = false;
    bool connector = false; // a line down to the next row
    qint64 roundIndex = 0;
    QString text;             // the reasoning (reasoning), the entry's text (source log)
    ThinkingStep step;        // soloStep
    QList<ThinkingStep> steps; // batch
    bool shimmer = false;     // source log: the latest entry while live
};

QList<TimelineRow> timelineRows(const ReasoningViewInputs& inputs);

// The glyph key of a step: its icon, else "settings".
QString stepIconKey(const ThinkingStep& step);

// A source of a step's digest: in progress (no status glyph), failed ("error") or done ("ok").
enum class SourceState { inProgress, failed, done };
SourceState sourceState(const QJsonObject& source);
// The label, then a space and the title when it is a non-empty text.
QString sourceLineText(const QJsonObject& source);

} // namespace reasoning
