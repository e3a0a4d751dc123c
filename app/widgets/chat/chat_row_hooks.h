// The one registry of the views a transcript row can show. `ChatMessageBubbleBuilder` decides which kind
// of row a message gets; it builds that row through the factory registered here for the kind. Every
// member has a default (`ChatRowHooks::defaults()`: the transcript's own rows and cards), so a transcript
// always shows something; a row view is replaced by assigning one member, as galleries and tests do:
//
//     ChatRowHooks::instance().userBubble = [](const ChatRowContext& row) { return new UserBubble(...); };
//
// An empty member means "use the default" (`ChatRowHooks::defaults()` holds them). Factories return a new
// widget without a parent; the transcript owns it. The content rows (`userBubble`, `answerBody`) get their
// outer spacing from the builder, the others none. `reasoning` is the settled timeline drawn above an
// interrupt card or bar; `pendingApprovalGroup` draws a run of adjacent interrupts holding a pending
// one; `snapshotAccordion` and `setupAccordion` are the transcript's top rows; `knownPayloadKind` tells
// which payload kinds the interrupt host knows (an unknown kind is treated as none).
#pragma once

#include "models/chat/conversation.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ChatService;
class QWidget;

// What every message bubble gets from the chat surface.
struct ChatBubbleHostConfig {
    std::optional<QString> conversationId; // the service's, else the one the surface was opened with
    std::optional<QString> signedInUserId; // none when signed out
};

// One row being built.
struct ChatRowContext {
    const Message& message;
    ChatService* chat = nullptr; // the surface's service (cards answer through it); may be null in galleries
    const ChatBubbleHostConfig& host;
    int index = 0;
    int total = 0;
    std::optional<QString> statusMessage; // only for the message being streamed
    // The interrupt id (interruptId, else the message id) and the payload kind as read.
    QString interruptId;
    std::optional<QString> payloadKind;
};

struct ChatRowHooks {
    using Factory = std::function<QWidget*(const ChatRowContext& row)>;
    // Builds one member of a group (the builder's own dispatch, with the group's index and total).
    using MemberBuilder = std::function<QWidget*(const Message& member)>;

    Factory retryRow;             // an interrupt whose failed step the server retries
    Factory resolvedInterrupt;    // the bar of an interrupt that is over
    Factory userBubble;           // the user's message with its attachments
    Factory answerBody;           // an assistant answer (pending flag: message status PENDING)
    Factory approvalCard;         // A: the approval of a pending action
    Factory multiItemCard;        // B: interrupt with several items
    Factory interruptApproval;    // C: interrupt without a kind (looks its pending action up)
    Factory askCard;              // D: ask-v2 and question-card-v1
    Factory strategyDraftCard;    // E: strategy-draft-v1 and -v2
    Factory hitlCard;             // F: any other known kind
    Factory reasoning;            // the settled reasoning timeline above a card or bar
    std::function<QWidget*(const QList<Message>& members, const MemberBuilder& build)> pendingApprovalGroup;
    std::function<QWidget*(const ScreenSnapshot& snapshot)> snapshotAccordion;
    std::function<QWidget*(const SetupSessionContext& context)> setupAccordion;
    std::function<bool(const QString& wire)> knownPayloadKind;
    // The warning banner above a chat body (started new, shown for `seconds`); none: no banner.
    std::function<QWidget*(bool startedNew, int seconds)> warningBanner;

    // The process-wide registry the builder reads.
    static ChatRowHooks& instance();
    // The plain defaults, every member set.
    static const ChatRowHooks& defaults();
};
