// The transcript card of a strategy draft (payload kinds "strategy-draft-v2" and the older
// "strategy-draft-v1"): the plan card (StrategyDraftV2Sheet) for a readable v2 draft, else one italic
// line saying why the plan cannot be shown (no payload object, an older draft, an unreadable payload).
//
// Answers go through the conversation's ChatService under the proposal id (the message's interruptId,
// else its id): "Lock it in" finalizes the draft; "Tweak something" asks for a note ("What should I
// change?") and sends it as a refinement; a note that is empty after trimming, or a cancelled dialog,
// sends nothing. The card is busy (both answers disabled, further presses ignored) while an answer runs
// and idle again afterwards, whatever its outcome: the chat service shows failures and, once the server
// took the answer, the transcript replaces the card by the resolved bar.
//
// Tests: tests/strategy_draft/. Gallery: tests/screens/strategy_draft_gallery.cpp.
#pragma once

#include "models/chat/message.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class ChatService;
class StrategyDraftV2Sheet;
class QLabel;

class StrategyDraftCardMessage : public QWidget {
    Q_OBJECT
public:
    StrategyDraftCardMessage(Message message, ChatService* chat, QWidget* parent = nullptr);

    // Why the message cannot be shown as a plan ("it's missing its details", "it was drafted by an older
    // version", "its details couldn't be read"); nothing when it can.
    static std::optional<QString> fallbackReason(const Message& message);
    // "(plan card could not be rendered — <reason>)".
    static QString fallbackText(const QString& reason);

    const QString& proposalId() const { return proposalId_; }
    bool isBusy() const { return busy_; }
    // The plan card, or null when the fallback line is shown.
    StrategyDraftV2Sheet* sheet() const { return sheet_; }
    // The fallback line, or null when the plan card is shown.
    QLabel* fallbackLabel() const { return fallback_; }

    QCoro::Task<> finalize();
    QCoro::Task<> refine();

private:
    void setBusy(bool busy);

    Message message_;
    QPointer<ChatService> chat_;
    QString proposalId_;
    bool busy_ = false;
    StrategyDraftV2Sheet* sheet_ = nullptr;
    QLabel* fallback_ = nullptr;
};
