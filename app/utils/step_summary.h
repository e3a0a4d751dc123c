// The settled summary line of the assistant's reasoning in a turn, such as
// "Searched 3 places, read 1 item · 2 done".
#pragma once

#include <QList>
#include <QString>

#include <optional>

// How one kind of tool step is counted: the bucket, the verb shown (capitalised) and the singular noun.
struct StepCategory {
    QString key;
    QString label;
    QString noun;
    bool operator==(const StepCategory&) const = default;
};

// The parts of a reasoning step that the summary reads.
struct SummaryStep {
    QString type; // tool steps are "tool_execution"
    std::optional<QString> toolName;
    std::optional<QString> status; // finished tool steps carry "ok" or "error"
};

// The outcome of one action the assistant carried out in the turn.
enum class SummaryReceiptStatus { executed, declined, failed, unknown };

// The category of a tool; tools outside the table count as "generic", "Handled", "other step".
StepCategory stepCategoryOf(const std::optional<QString>& toolName);

// "Searched 3 places, read 1 item, handled 2 other steps"; none without a finished tool step.
std::optional<QString> composeStepCategorySummary(const QList<SummaryStep>& steps);
// "2 done, 1 declined, 1 failed" (zero counts left out); none for no receipts.
std::optional<QString> composeReceiptSummary(const std::optional<QList<SummaryReceiptStatus>>& receipts);
// The category summary, then the receipt summary and the trailing text, joined with " · "; none when the
// steps give no category summary.
std::optional<QString> composeStepSummaryLine(const std::optional<QList<SummaryReceiptStatus>>& receipts,
    const QList<SummaryStep>& steps, const std::optional<QString>& trailing = std::nullopt);
