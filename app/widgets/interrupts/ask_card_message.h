// An open interrupt that asks the user structured questions ("ask-v2", or the older one-question
// "question-card-v1") shown in the transcript: the stepped ask card built by `AskCardHooks::askCard`, or,
// when the payload cannot be shown, one italic sentence telling the user what to do instead ("... update
// the app ..." for a kind of question this version does not know, "... reply in the chat." otherwise).
// The hook starts out building `AskCard`: an "ask-v2" payload read with `AskV2::fromJson`, a
// "question-card-v1" converted to a one-step ask; a payload that does not read asks the unknown-kind
// test of its kind for the sentence.
//
// The card passes the ask card its busy state and a submit operation: while the chat service is sending
// or streaming (and this card is not the one submitting) the ask card is drawn at 45 % opacity and cannot
// submit. A submit sends ask-v2 answers with `ChatService::sendAskAnswers` and question-card-v1 answers
// with `ChatService::sendQuestionResponse`, and completes with the service's result; a second submit while
// one runs completes with false at once. Once the service accepts the answer the transcript shows the
// resolved bar in the card's place.
//
// Tests: tests/interrupts/ask_card_message_test.cpp.
#pragma once

#include "models/chat/chat_resume_event.h"
#include "models/chat/message.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class ChatService;
class QGraphicsOpacityEffect;
class ThemedLabel;

// The answers an ask card hands over: the answers JSON by step id (sent for "ask-v2") and the first
// step's answer as the four values of a question card (sent for "question-card-v1").
struct AskCardSubmission {
    QJsonObject answers;
    QuestionCardAnswer legacy;
};

// The host's state the ask card follows: busy while this card's answer is being sent; `canSubmit` false
// while the conversation is busy with another turn.
class AskCardHostState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool busy() const { return busy_; }
    bool canSubmit() const { return canSubmit_; }
    void set(bool busy, bool canSubmit);

signals:
    void changed();

private:
    bool busy_ = false;
    bool canSubmit_ = true;
};

struct AskCardInputs {
    QString payloadKind;                   // "ask-v2" or "question-card-v1"
    QJsonObject payload;
    AskCardHostState* state = nullptr;     // owned by the message card
    std::function<QCoro::Task<bool>(AskCardSubmission submission)> submit;
};

// What the ask card factory made of a payload: the card, or none with the reason.
struct AskCardBuild {
    QWidget* card = nullptr;
    bool unknownKind = false;              // the payload uses a kind of question this version does not know
};

struct AskCardHooks {
    std::function<AskCardBuild(const AskCardInputs& inputs)> askCard; // the ask card of this application
    static AskCardHooks& instance();
};

class AskCardMessage : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDimmedOpacity = 0.45;
    static constexpr const char* kUpdateSentence =
        "I asked you something this version of the app cannot show yet. Please update the app to answer it.";
    static constexpr const char* kReplySentence = "I asked you something here but couldn't show it. Please reply in the chat.";

    AskCardMessage(Message message, ChatService* chat, QWidget* parent = nullptr);

    QWidget* askCard() const { return card_; }
    // The sentence shown in place of the card; empty while the card shows.
    QString sentence() const;
    bool isSubmitting() const { return submitting_; }
    bool isDimmed() const;
    const AskCardHostState& hostState() const { return *state_; }

    // The ask card's submit operation.
    QCoro::Task<bool> submit(AskCardSubmission submission);

private:
    void refresh();

    Message message_;
    QPointer<ChatService> chat_;
    AskCardHostState* state_;
    QWidget* card_ = nullptr;
    ThemedLabel* sentence_ = nullptr;
    QString sentenceText_;
    QGraphicsOpacityEffect* dim_ = nullptr;
    bool submitting_ = false;
};
