// Where a drafted e-mail reply leaves from and who receives it, as the server states it in the pending
// action's payload: the settled sending mailbox (`sendingMailbox` with `address`, `provider`, and the
// top-level `connectionId`), else why none is settled and the mailboxes the operator may pick
// (`mailboxChoice` with `reason` and `candidates`), the proposed recipients (`recipients` with `to` and
// `cc`) and the operator's saved pick (`operatorMailboxChoice`). Every text is the trimmed text form of
// whatever value stands there; a missing or null value reads as empty. To and Cc drop blank entries and
// later spellings of an address already taken (compared case-insensitively).
//
// `SendingMailboxDecision` is the server's answer to a sending-mailbox lookup
// (GET /pending-actions/<id>/sending-mailbox): `kind` "mailbox" names one mailbox; `kind` "ask" gives a
// reason (default "lookup_failed") and the mailboxes to pick from; anything else does not read.
//
// The static payload operations (`needsAnswer`, `needsMailbox`, `approveBody`) answer from a fresh
// `EmailSendRoutingController` without a lookup. Tests: tests/ask_controls/email_send_routing_test.cpp.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct EmailMailboxCandidate {
    QString connectionId;
    QString provider;
    QString address;
    bool isDefault = false; // only when the payload says exactly true

    static EmailMailboxCandidate fromJson(const QJsonObject& json);
    friend bool operator==(const EmailMailboxCandidate&, const EmailMailboxCandidate&) = default;
};

struct SendingMailboxDecision {
    std::optional<QString> connectionId; // set for a decision that names a mailbox
    std::optional<QString> address;
    QString provider;
    std::optional<QString> reason;       // set for a decision that asks
    QList<EmailMailboxCandidate> mailboxes;

    // Nothing, with `why`, for a decision that does not read.
    static std::optional<SendingMailboxDecision> fromJson(const QJsonObject& json, QString* why = nullptr);
};

struct EmailSendRouting {
    static constexpr auto kLookupFailed = "lookup_failed";

    std::optional<QString> sendingConnectionId;
    std::optional<QString> sendingAddress; // none: not settled yet
    QString sendingProvider;
    std::optional<QString> reason;         // none while an address is set
    QList<EmailMailboxCandidate> candidates;
    std::optional<QString> savedPick;
    QStringList to;
    QStringList cc;
    bool hasRecipients = false;

    // Nothing when none of `sendingMailbox`, `mailboxChoice` and `recipients` is an object.
    static std::optional<EmailSendRouting> fromPayload(const QJsonObject& payload);
    static bool needsAnswer(const QJsonObject& payload);
    static bool needsMailbox(const QJsonObject& payload);
    // `operatorMailboxChoice` and `operatorRecipients` of a fresh controller; nothing without a routing.
    static std::optional<QJsonObject> approveBody(const QJsonObject& payload);

    bool hasMailboxToPick() const { return !sendingAddress && !candidates.isEmpty(); }
    EmailSendRouting withMailbox(const SendingMailboxDecision& decision) const;
    // Equal for the controller: sending id, address, reason, recipients and candidate ids in order.
    bool sameRouting(const EmailSendRouting& other) const;
};
