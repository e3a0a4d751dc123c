// What the shared transcript list (`ConversationView`) reads: an observable source of messages, of
// human-in-the-loop cells to interleave with them, and of the auxiliary rows (older pages, the screen
// snapshot and setup session the conversation began with, a running result poll, the status line).
//
// `ConversationDataSource` is the contract with defaults for the members only the assistant chat uses;
// `ChatServiceConversationDataSource` is the chat's source over one `ChatService`, which it listens to and
// never disposes (the chat body owns both). `interleaveTranscript` merges messages and cells into one list
// ordered by time, equal times in insertion order (messages first, in source order, then cells), so a
// message listed out of time order is drawn in time order and still keeps its source index.
//
// Tests: tests/chat_body/conversation_view_test.cpp.
#pragma once

#include "models/chat/conversation.h"
#include "models/screen_snapshot.h"
#include "toolkit/change_notifier.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class ChatService;

// One human-in-the-loop item of a transcript (a reply draft of a messaging thread).
struct HitlInterruptCell {
    QString id;
    QDateTime createdAt;
    QJsonObject payload; // "snapshot": the pending action shown; "dimmed": true dims its card
};

enum class HitlAction { approve, reject };

// One row of the merged transcript: a message (`messageIndex` its source position) or a cell
// (`messageIndex` -1, `cellIndex` its position among the cells).
struct TranscriptEntry {
    QDateTime time;
    int sequence = 0;
    int messageIndex = -1;
    int cellIndex = -1;
    bool isMessage() const { return messageIndex >= 0; }
};

QList<TranscriptEntry> interleaveTranscript(const QList<ConversationMessage>& messages, const QList<HitlInterruptCell>& cells);

class ConversationDataSource : public ChangeNotifier {
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;

    virtual bool isLoading() const = 0;
    virtual std::optional<QString> errorMessage() const = 0;
    virtual QList<ConversationMessage> messages() const = 0;
    virtual QList<HitlInterruptCell> hitlCells() const { return {}; }
    virtual bool isLoadingOlder() const { return false; }
    virtual bool hasMoreOlder() const { return false; }
    virtual std::optional<ScreenSnapshot> screenSnapshot() const { return std::nullopt; }
    virtual std::optional<SetupSessionContext> setupSessionContext() const { return std::nullopt; }
    virtual std::optional<QString> pollingStatus() const { return std::nullopt; }
    virtual std::optional<QString> workflowStatus() const { return std::nullopt; }
    // The first load, called once by the view after its first frame.
    virtual QCoro::Task<> initialLoad();
    // Answers a cell; a failure is thrown to the caller.
    virtual QCoro::Task<> handleHitlAction(QString cellId, HitlAction action);
    virtual void onAppResumed() { }
    // Releases the source; called by its owner, never by the view.
    virtual void dispose() { }
};

class ChatServiceConversationDataSource : public ConversationDataSource {
    Q_OBJECT
public:
    explicit ChatServiceConversationDataSource(ChatService* chat, QObject* parent = nullptr);
    ~ChatServiceConversationDataSource() override;

    ChatService* chatService() const;

    bool isLoading() const override;
    std::optional<QString> errorMessage() const override;
    QList<ConversationMessage> messages() const override;
    bool isLoadingOlder() const override;
    bool hasMoreOlder() const override;
    std::optional<ScreenSnapshot> screenSnapshot() const override;
    std::optional<SetupSessionContext> setupSessionContext() const override;
    std::optional<QString> pollingStatus() const override;
    std::optional<QString> workflowStatus() const override;
    // Stops listening to the service; the service itself is left alone.
    void dispose() override;

private:
    QPointer<ChatService> chat_;
    QMetaObject::Connection listening_;
};
