// The outcome of an interrupt that is over, read from its message's metadata: what the resolved bar of
// the transcript draws (its label, icon and summary are the bar's own).
//
// `resolutionKind` names the outcome (ChatInterruptResolutionKind; unknown or absent: none). A batch the
// user approved can still fail item by item: the resolution payload's `failed` list holds one map per
// item that did not save ({label, reason}), and an approval with at least one such item is "partly
// done". Failed outcomes and partly done approvals are emphasised.
#pragma once

#include "models/chat/chat_payload_kind.h"
#include "models/chat/message.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct InterruptFailedItem {
    std::optional<QString> label;  // trimmed, when a text
    std::optional<QString> reason; // trimmed, when a text
};

struct InterruptOutcome {
    QString status; // the metadata `interruptStatus` text ("" when absent)
    std::optional<ChatInterruptResolutionKind> kind;
    std::optional<QJsonObject> payload; // the metadata `resolutionPayload` when it is a map
    QList<InterruptFailedItem> failedItems;
    std::optional<QString> interruptId; // the metadata `interruptId` when it is a text

    static InterruptOutcome of(const Message& message);

    // Approved, with at least one item that failed.
    bool isPartlyDone() const;
    // Failed, or partly done.
    bool isEmphasised() const;
    // A failed step the server can run again: outcome failed, status "RESOLVED", payload `canRetry` true,
    // and an interrupt id to answer.
    bool canRetry() const;
    // One line per failed item: "<label> didn't save: <reason>", or "<label> didn't save" without a
    // reason; an absent or empty label reads "One item".
    QStringList failureLines() const;
};
