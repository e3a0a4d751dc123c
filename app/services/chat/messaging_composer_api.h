// Asks the server to write, or write again, the assistant's reply draft of a direct-message thread
// (WhatsApp, Instagram, Facebook). The answer is the thread's pending reply action, which the thread's
// PendingActionsForThreadService then shows. Both calls go to the general API host and tell the user
// nothing themselves: the composer that called words the failure.
//
// Outcomes: the snapshot; ColdStartNoSeedError when the server has nothing to draft from (a failed answer
// whose body carries "code": "cold_start_no_seed"); HttpFailure for any other failed request;
// ServiceStateError for an answer that is not {"status": "success", "data": {...}} ("Composer endpoint
// returned non-object body", "Composer endpoint returned an unexpected body shape: <body>") and for an
// empty id, which is refused before anything is sent.
// Tests: tests/composer/messaging_composer_api_test.cpp (against the stand-in service).
#pragma once

#include "models/pending_action_snapshot.h"

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

class ColdStartNoSeedError : public std::runtime_error {
public:
    explicit ColdStartNoSeedError(std::optional<QString> message = std::nullopt);

    // The server's words; none when it sent no non-empty text.
    const std::optional<QString>& message() const { return message_; }
    // The message, else "cold_start_no_seed: no thread context and no guidance".
    QString toString() const;

private:
    std::optional<QString> message_;
};

class MessagingComposerApi {
public:
    // POST /pending-actions/threads/<threadId>/draft with {"platform", "guidance"?, "platformAccountId"?}:
    // guidance and the account id trimmed, each sent only when not blank. The thread id may be a phone
    // number ("+1 555/0100"); it travels as one path segment. `platform` is the wire name ("WHATSAPP").
    static QCoro::Task<PendingActionSnapshot> draftForThread(QString threadId, QString platform,
                                                             QString platformAccountId = {}, QString guidance = {});
    // POST /pending-actions/<pendingActionId>/regenerate-draft with {"guidance"} when the trimmed guidance
    // is not blank, else {}.
    static QCoro::Task<PendingActionSnapshot> regenerateDraft(QString pendingActionId, QString guidance = {});

    // The snapshot in a successful answer's body; throws ServiceStateError for any other shape.
    static PendingActionSnapshot readAnswer(const QJsonValue& body);
};
