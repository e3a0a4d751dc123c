// The transcript source of one direct-message thread (Messenger, Instagram or WhatsApp) for the shared
// ConversationView: the thread's messages, oldest first, and the thread's reply drafts (from its
// PendingActionsForThreadService, owned by the thread page) as human-in-the-loop cells.
//
// Rows: id, time (`createdAt`), text ("" for an unsupported message, else the message, else
// "[Attachment]") and metadata {"fromId", "fromName" (with a sender), "outgoing", "unsupported" (only
// when true)}. A message is outgoing when its sender is the thread's page or Instagram account. Cells:
// {"snapshot": the draft as JSON (snapshotOf reads it back), "dimmed": true} where "dimmed" is there only
// while the dim flag is set and the draft is PENDING.
//
// Loads: every fetch takes a new generation; an answer (or failure) of an older fetch changes nothing,
// so a refresh started while another runs always wins, whatever order the answers come in. The page
// words a failure itself ("Failed to load messages"), so the reads pass suppressErrorToast. The error is
// reported only while no message is held: a failed refresh keeps the transcript. `isLoading` is true
// until the first fetch succeeds. An optimistic outgoing message stays until the next successful fetch.
//
// Tests: tests/messaging/messaging_thread_data_source_test.cpp (against the stand-in service).
#pragma once

#include "models/messaging/social_conversation.h"
#include "models/pending_action_snapshot.h"
#include "services/chat/conversation_data_source.h"

#include <QPointer>

#include <optional>

class Clock;
class PendingActionsForThreadService;

class MessagingThreadConversationDataSource : public ConversationDataSource {
    Q_OBJECT
public:
    static constexpr const char* kLoadFailedText = "Failed to load messages";

    MessagingThreadConversationDataSource(QString conversationId, std::optional<QString> igAccountId, QString pageId,
                                          PendingActionsForThreadService* pendingActions, QString platform,
                                          Clock* clock = nullptr, QObject* parent = nullptr);
    ~MessagingThreadConversationDataSource() override;

    bool isLoading() const override;
    std::optional<QString> errorMessage() const override;
    QList<ConversationMessage> messages() const override;
    QList<HitlInterruptCell> hitlCells() const override;
    // Refreshes the drafts (not awaited) and fetches unless a fetch succeeded already or one is running.
    QCoro::Task<> initialLoad() override;
    // approve: approves the draft; reject: declines it without a reason. Failures reach the caller.
    QCoro::Task<> handleHitlAction(QString cellId, HitlAction action) override;
    // Fetches again and refreshes the drafts, neither awaited.
    void onAppResumed() override;
    // Stops listening to the drafts; the drafts' service belongs to the page.
    void dispose() override;

    // Fetches unconditionally.
    QCoro::Task<> refresh();
    // Appends the user's own words at once, as sent by the page ("You"), until the next fetch.
    void appendOptimisticOutgoing(const QString& text);
    void setActivePaDimmed(bool dimmed);

    const QList<SocialDMMessage>& storedMessages() const { return messages_; }
    bool isLoaded() const { return loaded_; }
    bool isFetching() const { return loading_; }
    // The draft a cell of this source carries; nullopt for another payload.
    static std::optional<PendingActionSnapshot> snapshotOf(const HitlInterruptCell& cell);

private:
    QCoro::Task<> fetch();
    bool isOutgoing(const SocialDMMessage& message) const;

    QString conversationId_;
    std::optional<QString> igAccountId_;
    QString pageId_;
    QString platform_;
    QPointer<PendingActionsForThreadService> pendingActions_;
    QMetaObject::Connection listening_;
    Clock* clock_;
    QList<SocialDMMessage> messages_;
    bool dimmed_ = false;
    bool loaded_ = false;
    bool loading_ = false; // a fetch of the latest generation runs
    quint64 generation_ = 0;
    std::optional<QString> error_;
    bool disposed_ = false;
};
