// Decides which view a transcript shows for one message and builds it through `ChatRowHooks`.
//
// The dispatch (`chatBubbleKindOf`, no widgets) checks, first match wins: an interrupt (metadata type)
// still pending that the server retries -> retry row; an interrupt with a status other than "PENDING" ->
// resolved bar; an approval of a pending action (metadata type "approval" with a non-empty text
// `pendingActionId`) -> card A; a progress message -> nothing (an empty zero-size view); any other
// non-interrupt -> user bubble (role "user" without card keys) or assistant answer; an interrupt by payload
// kind -> card B (items, no kind), C (no kind), D (ask), E (strategy draft) or F (other known kind).
// The resolved bar and cards B, C and F get the turn's settled reasoning above them when a round has text
// or a step. Content rows get their outer spacing (`chatBubbleSpacing`); the user bubble is aligned right.
//
// `rowKey` names what a row shows: keyed cards (A, B, C, F) keep their widget across reloads of their
// message while their key stays (they follow the chat service themselves); other rows are rebuilt when
// their message changes. The builder keeps no state; make one per build.
//
// Tests: tests/chat_body/chat_message_bubble_builder_test.cpp.
#pragma once

#include "models/chat/message.h"
#include "widgets/chat/chat_row_hooks.h"

#include <QMargins>
#include <QString>

#include <optional>

class ChatService;
class QWidget;

enum class ChatBubbleKind {
    retry,
    resolvedInterrupt,
    approvalCard,     // A
    progress,
    userBubble,
    answerBody,
    multiItemCard,    // B
    interruptApproval, // C
    askCard,          // D
    strategyDraftCard, // E
    hitlCard,         // F
};

// The interrupt id of a message: its interruptId, else its id.
QString chatInterruptIdOf(const Message& message);
// The payload kind of an interrupt when the interrupt host knows it.
std::optional<QString> chatPayloadKindOf(const Message& message);
ChatBubbleKind chatBubbleKindOf(const Message& message);
// Whether the settled reasoning goes above the row of this kind (and the message has some).
bool chatBubbleShowsReasoning(ChatBubbleKind kind, const Message& message);
// Outer spacing of a content row (user bubble or answer); none for other kinds.
QMargins chatBubbleSpacing(ChatBubbleKind kind, int index, int total);

struct ChatRowKey {
    QString key;
    bool keepsState = false; // the row follows the service itself: keep it while the key stays
};

class ChatMessageBubbleBuilder {
public:
    explicit ChatMessageBubbleBuilder(ChatBubbleHostConfig host, ChatService* chat = nullptr);

    QWidget* buildMessageBubble(const Message& message, int index, int total,
                                const std::optional<QString>& statusMessage = std::nullopt) const;
    static ChatRowKey rowKey(const Message& message);
    // Brings a shown row up to date in place when it can (an answer being streamed keeps its body and
    // takes the new text); false: the row must be built anew.
    static bool updateMessageBubble(QWidget* content, const Message& message, const std::optional<QString>& statusMessage);

    const ChatBubbleHostConfig& host() const { return host_; }

private:
    ChatBubbleHostConfig host_;
    ChatService* chat_;
};
