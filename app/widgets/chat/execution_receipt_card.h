// What the assistant carried out during a turn, under its answer: `ExecutionReceiptCard` lists the answer's
// receipts in up to three sections, "Done", "Declined", and "Failed" (or "Couldn't confirm" when none of
// that group failed), each with one row per receipt; reasons show only in the last section. The card has
// no actions and shows nothing for an empty list.
//
// `stripExecutionReceiptSection(text)` takes out of an answer the section the assistant writes under the
// bold heading "What actually happened" (the heading line through its last list item; one blank line may
// separate items), so that the card does not repeat it. Only the first such heading counts; text it does
// not recognise comes back unchanged.
//
// Tests: `tests/chat_rows/` (strip table, grouping and titles, the card's rows).
#pragma once

#include "models/chat/execution_receipt.h"

#include <QList>
#include <QString>
#include <QWidget>

QString stripExecutionReceiptSection(const QString& text);

// The receipts by section, each in its original order.
struct ExecutionReceiptGroups {
    QList<ExecutionReceipt> executed;
    QList<ExecutionReceipt> declined;
    QList<ExecutionReceipt> failedOrUnknown;

    static ExecutionReceiptGroups of(const QList<ExecutionReceipt>& receipts);
    bool isEmpty() const { return executed.isEmpty() && declined.isEmpty() && failedOrUnknown.isEmpty(); }
    // "Failed" when one receipt of the last group failed, else "Couldn't confirm".
    QString failedTitle() const;
};

// The main line of a receipt's row: the label, or the label, ": " and the entity.
QString executionReceiptLine(const ExecutionReceipt& receipt);

class ExecutionReceiptCard : public QWidget {
    Q_OBJECT
public:
    explicit ExecutionReceiptCard(QList<ExecutionReceipt> receipts, QWidget* parent = nullptr);

    const QList<ExecutionReceipt>& receipts() const { return receipts_; }

private:
    QWidget* buildSection(const QString& title, const QList<ExecutionReceipt>& receipts, bool withReasons);

    QList<ExecutionReceipt> receipts_;
};
