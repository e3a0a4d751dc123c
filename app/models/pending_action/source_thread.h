// The earlier messages behind a pending action (the messages a drafted reply answers), as the server
// sends them under the answer's "data" of GET /pending-actions/<id>/source-thread.
//
// Reading is lenient: a missing or mistyped field takes its default (a flag only from the boolean true,
// texts from text values, the count from a whole number), and message entries that are not objects are
// skipped. `SourceThread::unreachable()` is the thread shown for an answer that cannot be read at all.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct SourceThreadMessage {
    QString fromName;
    QString fromAddress;
    QString subject;
    QString body;
    std::optional<bool> isFromOperator;

    static SourceThreadMessage fromJson(const QJsonObject& json);
    // "Name <address>", else the address, else the name, else "Unknown sender".
    QString who() const;
};

struct SourceThread {
    bool available = false;
    std::optional<QString> reason;
    QList<SourceThreadMessage> messages;
    int totalCount = 0;
    bool truncated = false;

    static SourceThread fromJson(const QJsonObject& json);
    // Not available, reason "rows_unavailable", nothing in it.
    static SourceThread unreachable();
    // Why there is nothing to show, in the operator's words.
    QString unavailableMessage() const;
    // Available and holding at least one message.
    bool hasMessages() const { return available && !messages.isEmpty(); }
};

// A failure worded for the operator (one sentence).
struct DecisionApproveError {
    QString message;
    // "DecisionApproveError(<message>)"
    QString toString() const;
};
