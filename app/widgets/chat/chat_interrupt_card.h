// The plain approval card of an interrupt that has no known payload kind, no items and no pending action
// behind it (the fallback of `ChatApprovalCard`): "APPROVAL NEEDED", what the assistant wants to do (a
// four-slot card's action tag, headline and summary, else the message's text), a refused edit's notice,
// the card's editable fields or the editable times, the card's one-tap choices, then "Approve" and
// "Decline" side by side.
//
//     auto* card = new ChatInterruptCard(ChatInterruptCardInputs::fromMessage(message, respond));
//
// Typed values live in one edits map (the card's fields when there is a card, the times otherwise);
// the editors report each change with the key and the value, or none while it is not valid. Approve and
// the choices are enabled only while every typed value is valid; Decline always is. Approve with no
// change sends "APPROVE" without an event; with changes, an approve-with-edits event carrying only
// the changed values; a choice always sends that event with "__choice" set to its id; Decline sends
// "REJECT" and none of the typed values. The card keeps no sent state: the chat service refuses a second
// answer while one is in flight and replaces the card by the resolved bar once the answer is accepted.
// Markdown goes through `chatMarkdownView`; the field editors through `CardEditorHooks`.
#pragma once

#include "models/chat/chat_resume_event.h"
#include "models/chat/message.h"
#include "models/pending_action/card_edits.h"
#include "models/pending_action/card_v1.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CleanButton;
class ElegantRowAction;
class PrimaryButton;

struct ChatInterruptCardInputs {
    // Sends the answer (interrupt id, "APPROVE" or "REJECT", the event or nullptr).
    using Respond = std::function<void(const QString& interruptId, const QString& command, const ChatResumeEventPtr& event)>;

    QString content;
    QString interruptId;
    Respond respond;
    QList<EditableFieldV1> editableTimes;
    std::optional<QString> editRefusal;
    std::optional<CardV1> card;

    // From the message: its content, interrupt id (else its id), metadata "editableFields",
    // "editRefused" (when a text) and "card".
    static ChatInterruptCardInputs fromMessage(const Message& message, Respond respond);
};

class ChatInterruptCard : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHeading = QStringLiteral("APPROVAL NEEDED");

    explicit ChatInterruptCard(ChatInterruptCardInputs inputs, QWidget* parent = nullptr);

    const ChatInterruptCardInputs& inputs() const { return inputs_; }
    // The changed values, or none while a typed value is not valid.
    std::optional<EditPairs> edits() const;
    // Stores a typed value (none: not valid) in the map in use and refreshes the actions.
    void setTypedValue(const QString& key, const std::optional<QString>& value);

    void approve();
    void choose(const CardChoiceV1& choice);
    void decline();

    PrimaryButton* approveButton() const { return approve_; }
    CleanButton* declineButton() const { return decline_; }
    QList<ElegantRowAction*> choiceButtons() const { return choiceButtons_; }

private:
    void refreshActions();

    ChatInterruptCardInputs inputs_;
    EditsMap typed_;
    PrimaryButton* approve_ = nullptr;
    CleanButton* decline_ = nullptr;
    QList<ElegantRowAction*> choiceButtons_;
};
