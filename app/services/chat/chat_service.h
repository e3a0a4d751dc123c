// The client side of one assistant conversation: an observable model that every chat surface creates,
// watches and disposes. It sends user turns to the assistant host and reads the streamed answer
// incrementally, builds the reasoning timeline on the answer's placeholder, loads and merges the
// transcript, and polls for results that arrive after a turn.
//
//     auto* chat = new ChatService(this);
//     connect(chat, &ChatService::changed, view, &View::refresh);
//     co_await chat->initializeConversation(id);          // or a new chat: nothing to do
//     const bool opened = co_await chat->sendMessageStreamed(text, {.attachments = staged});
//     // chat->messages(), isStreaming(), workflowStatus(), error() follow the stream
//
// A turn is a plain POST to the assistant host's "/conversation/respond" (no shared client interceptors)
// with a fresh access token; its body is read line by line as it arrives. Error codes: "send_failed",
// "stream_failed", "load_failed", "session_not_found" (worded by describeError).
#pragma once

#include "models/artifact_pre_open_signal.h"
#include "models/attachment.h"
#include "models/bound_artifact.h"
#include "models/chat/chat_payload_kind.h"
#include "models/chat/chat_resume_event.h"
#include "models/chat/conversation.h"
#include "models/conversation_about.h"
#include "models/screen_page_info.h"
#include "models/screen_snapshot.h"
#include "services/chat/conversation_service.h"
#include "services/chat/turn_chunk.h"
#include "services/chat/turn_state.h"
#include "services/http/http_client.h"
#include "services/sse_event_reader.h"
#include "toolkit/clock.h"
#include "toolkit/value_notifier.h"
#include "utils/friendly_error.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// What one send carries besides the text.
struct ChatSendOptions {
    QList<Attachment> attachments = {};
    std::optional<ScreenSnapshot> screenSnapshot = std::nullopt;
    std::optional<QString> activeArtifactId = std::nullopt;
    std::optional<QString> activeArtifactFingerprint = std::nullopt;
    QStringList attachedArtifactIds = {};
};

// What an interrupt answer carries besides its event (ChatService::sendInterruptResponse).
struct ChatAnswerOptions {
    std::optional<QString> resumeAddress = std::nullopt; // sent only when not empty
    std::optional<QString> operatorNote = std::nullopt;  // sent trimmed, only when not blank
};

// How ChatService::refreshAfterCardDecision looks for the assistant's follow-up.
struct ChatCardDecisionRefresh {
    std::optional<QSet<QString>> knownMessageIds = std::nullopt; // default: the ids shown now
    bool poll = false;
};

class ChatService : public ChangeNotifier {
    Q_OBJECT
public:
    using SendOptions = ChatSendOptions;

    static constexpr qint64 kReasoningNotifyIntervalMs = 80;
    static constexpr qint64 kInterruptLifetimeMs = 12LL * 60 * 60 * 1000;
    static constexpr int kPageLimit = 50;

    explicit ChatService(QObject* parent = nullptr);
    ~ChatService() override;

    // State, read by the views.
    QList<Message> messages() const { return messages_; }
    bool isLoading() const { return isLoading_; }
    bool isSending() const { return isSending_; }
    bool isStreaming() const { return isStreaming_; }
    std::optional<QString> error() const { return error_; }
    std::optional<QString> conversationId() const { return conversationId_; }
    std::optional<QString> conversationTitle() const { return title_; }
    std::optional<ScreenSnapshot> screenSnapshot() const { return screenSnapshot_; }
    std::optional<SetupSessionContext> setupSessionContext() const { return setupSessionContext_; }
    QList<BoundArtifact> openArtifacts() const { return openArtifacts_; }
    std::optional<QString> workflowStatus() const { return workflowStatus_; }
    std::optional<QString> pollingStatus() const { return pollingStatus_; }
    int currentPage() const { return currentPage_; }
    qint64 totalMessages() const { return totalMessages_; }
    bool hasMoreMessages() const { return hasMore_; }
    bool isLoadingOlder() const { return isLoadingOlder_; }
    bool isDisposed() const { return disposed_; }
    // What a new chat is about; set by the chat surface after initializeNewChat, sent with the first
    // turn only. Cleared by both initializers.
    std::optional<ConversationAbout> firstTurnAbout;
    std::optional<ConversationAbout> about() const { return firstTurnAbout; }
    void setAbout(std::optional<ConversationAbout> about) { firstTurnAbout = std::move(about); }

    // Artifacts newly delivered by the stream, and the early notice of one being created.
    ValueNotifier<QList<BoundArtifact>>& artifactsArrived() { return artifactsArrived_; }
    ValueNotifier<std::optional<ArtifactPreOpenSignal>>& artifactPreOpen() { return artifactPreOpen_; }
    // Every conversation id a stream announces (the sidebar and the conversation page listen).
    static ValueNotifier<std::optional<QString>>& newConversationNotifier();

    // Sends one user turn. True when the answer stream was opened; false when refused (empty text
    // without an uploaded attachment, or a turn already in flight) or failed ("send_failed").
    QCoro::Task<bool> sendMessageStreamed(QString text, SendOptions options = {});
    QCoro::Task<bool> sendMessage(QString text, SendOptions options = {});
    // Resends the last failed turn, or reloads the conversation when there is none.
    QCoro::Task<bool> retry();
    bool hasFailedSend() const { return lastFailedSend_.has_value(); }

    // Binds to an existing conversation and loads its newest page (with its open artifacts). The shown
    // messages stay until the page replaces them, so a failed load keeps them and sets error().
    QCoro::Task<> initializeConversation(QString conversationId);
    // Resets for a new chat; `seedSnapshot` (as seedScreenSnapshot) is what the transcript shows at its
    // top and the chat surface sends with the first turn. The paging fields are left as they are.
    void initializeNewChat(std::optional<ScreenSnapshot> seedSnapshot = std::nullopt);
    void seedScreenSnapshot(const ScreenSnapshot& snapshot);
    // Loads the next older page (50 messages) in front of the history. True when a page with messages
    // came; false at once (no request, no notification) without a conversation, without more pages or
    // while another older load runs.
    QCoro::Task<bool> loadOlderMessages();
    // Loads the newest page; answers for another conversation, or after a stream opened when
    // `skipIfStreaming`, are dropped.
    QCoro::Task<> loadMessages(bool includeArtifacts = false, bool skipIfStreaming = false);
    // Stops the stream, polling and timers; later changes no longer notify. The destructor calls it.
    void dispose();

    // The assistant host's respond address.
    static QString respondUri();
    // "Authorization" (a fresh access token), the delegation headers and the trace headers; nothing
    // when no access token is stored.
    static QCoro::Task<std::optional<HttpHeaders>> authHeadersForRespond();

    // Seams. The page-info provider gives the page on top; the desktop-context provider what the
    // desktop capture offers for chat. Both are process-wide and unset by default.
    static void setPageInfoProvider(std::function<std::optional<ScreenPageInfo>()> provider);
    static void setDesktopContextProvider(std::function<std::optional<QJsonObject>()> provider);
    void setClock(Clock* clock);

    // Broadcast ordering and message tests of the transcript.
    static QList<Message> applyBroadcastOrdering(const QList<Message>& messages);
    static bool isBroadcastProgress(const Message& message);
    static bool isSynthesisAck(const Message& message);
    // "approve", "reject" or "mixed" for a multi-item decisions payload; nothing for other content.
    static std::optional<QString> multiItemOutcome(const QString& content);
    static std::optional<QString> collapseMultiItemDecisions(const QList<std::optional<QString>>& decisions);

    // ---- Interrupt answers (chat_service_answers.cpp) ----
    // An answer is a turn of its own on the respond endpoint (empty history, `isInterruptResponse`, the
    // interrupt id and, when given, the resume event). Once the server accepted it (status 200) the
    // interrupt is resolved locally and the resolution is kept as an overlay over later reloads that
    // still say PENDING. Each answer returns true when its stream is open; false, with nothing posted,
    // while a turn runs, and false with error() "send_failed" when the post failed (the interrupt stays
    // pending). A stream that fails after it opened sets "stream_failed" and keeps the resolution.
public:
    using AnswerOptions = ChatAnswerOptions;
    using CardDecisionRefresh = ChatCardDecisionRefresh;
    struct OptimisticResolution {
        std::optional<ChatInterruptResolutionKind> kind;
        std::optional<QJsonObject> payload;
    };
    static constexpr qint64 kCardPollIntervalMs = 5000;
    static constexpr int kCardPollMaxReloads = 36;

    // `action` "APPROVE", "REJECT", "RETRY" or any other text (sent as the command as it is).
    QCoro::Task<bool> sendInterruptResponse(QString interruptId, QString action, ChatResumeEventPtr resumeEvent = nullptr,
                                            AnswerOptions options = {});
    QCoro::Task<bool> sendRetryResponse(QString interruptId);
    QCoro::Task<bool> sendQuestionResponse(QString interruptId, QuestionCardAnswer answer);
    // `answers`: the ask card's answers as JSON, by step id.
    QCoro::Task<bool> sendAskAnswers(QString interruptId, QJsonObject answers);
    QCoro::Task<bool> refineProposal(QString interruptId, QString instructions);
    // Commits the conversation's setup session on the general host, then approves the draft. Without a
    // conversation, or when the commit fails, error() holds the words to show and nothing is answered.
    QCoro::Task<bool> finalizeStrategyDraft(QString interruptId);
    // The outcome the transcript shows at once for an answer, from the resume event's kind (the action
    // only without an event).
    static OptimisticResolution deriveOptimisticResolution(const QString& action, const std::optional<QJsonObject>& payload,
                                                           const std::optional<QString>& payloadKind,
                                                           const ChatResumeEventPtr& resumeEvent);
    // "HITL_ACTION::APPROVE", "HITL_ACTION::REJECT" and "HITL_ACTION::RETRY" for those actions, any other
    // action as it is.
    static QString commandForAction(const QString& action);
    // Reloads after a card was decided outside the stream; with `poll`, keeps reloading every 5 s (at most
    // 36 times, stopping on another conversation or disposal) until the assistant's follow-up arrives: a
    // new message that is no interrupt and whose role is not "user". A second poll under the same key
    // replaces the first.
    QCoro::Task<> refreshAfterCardDecision(QString cardKey, CardDecisionRefresh options = {});

private:
    struct CardPoller;
    QCoro::Task<bool> sendInterruptAnswer(QString command, QString interruptId, QString action, ChatResumeEventPtr resumeEvent,
                                          AnswerOptions options);
    void failInterruptAnswer(const QString& placeholderId, const QString& reason);
    void resolveInterruptOptimistically(const QString& interruptId, const QString& action, const ChatResumeEventPtr& resumeEvent);
    void onAnswerStreamReadyRead();
    void onAnswerStreamFinished();
    void answerTurnEnded();
    bool hasFollowUp(const QSet<QString>& knownIds) const;
    void onCardPollTick(const QString& cardKey, const std::weak_ptr<CardPoller>& weakPoller);
    QCoro::Task<> cardPollReload(QString cardKey, std::shared_ptr<CardPoller> poller);
    void stopCardPoller(const QString& cardKey, CardPoller* poller);
    // The page on top, from the process-wide page-info provider.
    static std::optional<ScreenPageInfo> currentPageInfo();

    QHash<QString, std::shared_ptr<CardPoller>> cardPollers_;

public:
    // ---- end of interrupt answers ----

    // Joining of reasoning text.
    static QString joinReasoningChunk(const QString& previous, const QString& next, bool directConcat,
                                      bool forceParagraphBreak = false);
    static QString nextReasoningBuffer(const QString& previous, const QString& text, bool directConcat,
                                       bool segmentBoundary, bool stepSinceLast);
    // The host of an address without a leading "www."; the text itself when it is no address.
    static QString domainFromUrl(const QString& address);

    // Appends an empty assistant placeholder (PENDING) for an answer stream and returns its id.
    QString appendAssistantPlaceholder();
    // Applies the next bytes of a turn's answer, with the id of that stream's placeholder. The answer
    // is read line by line; a line that is not UTF-8 or is longer than 16 MiB fails the stream
    // ("stream_failed").
    void processStreamBytes(QByteArrayView bytes, const QString& placeholderId);
    void processStreamText(const QString& text, const QString& placeholderId);
    // Applies one chunk; a chunk that does not decode is skipped with a note on the console.
    void processChunk(const QJsonObject& chunk, const QString& placeholderId);
    // What the stream in flight has built on a message (timeline, sources, artifacts, outcome); nothing
    // once the stream finished or before a chunk reached it.
    std::optional<TurnState> turnState(const QString& messageId) const;

private:
    struct FailedSend {
        QString text;
        SendOptions options;
    };

    // State setters; each notifies.
    void setSending(bool value);
    void setStreaming(bool value);
    void setError(const QString& code);
    void clearError();
    void setWorkflowStatus(const std::optional<QString>& status);
    void clearWorkflowStatus() { setWorkflowStatus(std::nullopt); }
    // notifyListeners() unless disposed.
    void notify();

    QString nextLocalId(const QString& prefix);
    QDateTime localNow() const;
    qsizetype indexOfMessage(const QString& id) const;
    void cancelStream();
    void finishStreaming();
    void failSend(const QString& userId, const QString& placeholderId, const QString& text, const SendOptions& options,
                  const QString& reason);
    void onStreamReadyRead();
    void onStreamFinished();
    void streamFailed(const QString& reason);

    // Chunks.
    void processStreamLine(QString line, const QString& placeholderId);
    void applyChunk(const TurnChunk& chunk, const QString& placeholderId);
    void applyMeta(const TurnMetaChunk& meta);
    void applyFinalMessage(const TurnFinalMessageChunk& message, const QString& placeholderId);
    void applyInterrupt(const TurnInterruptChunk& chunk, const QString& placeholderId);
    void applyTurnFailed(const TurnFailedChunk& failed, const QString& placeholderId);
    void applyEntityChanged(const TurnEntityChangedChunk& changed);
    void appendContent(const QString& placeholderId, const QString& text);
    void captureArtifacts(const TurnArtifacts& delivered, const QString& placeholderId);

    // Reasoning timeline.
    int resolveRoundIndex(const QString& messageId, std::optional<int> index, bool isTextChunk, bool stepSinceLast);
    void appendReasoningStep(const QString& messageId, const QString& message, const QString& icon,
                             const QString& toolCallId = {});
    void appendThinkingSegmentStep(const QString& messageId, int round, const TurnSegmentStep& step);
    bool consumeStepSinceLastReasoningChunk(const QString& messageId);
    // The turn state of a message, first read from what its metadata holds.
    TurnState& turnStateOf(const QString& messageId);
    // Writes a message's turn state into its metadata: the one place the stream writes the map.
    void writeTurnMetadata(const QString& messageId);
    void applyThinking(const TurnThinkingChunk& thinking, const QString& placeholderId);
    void applyStatus(const TurnStatusChunk& status, const QString& placeholderId);
    void applyToolExecution(const TurnToolExecutionChunk& tool, const QString& placeholderId);
    void applyToolProgress(const TurnToolProgressChunk& progress, const QString& placeholderId);
    void applyReasoningText(const QString& text, std::optional<int> roundIndex, const QString& placeholderId,
                            bool reasoningToken, bool segmentBoundary);
    void appendReasoningChunk(const QString& messageId, const QString& text, int round, bool stepSinceLast,
                              bool directConcat, bool segmentBoundary);
    void mergeToolResult(const QString& messageId, std::optional<qint64> durationMs,
                         const std::optional<QString>& resultDigest, const QString& status, const QString& toolCallId);
    void attachProgressToStep(const QString& messageId, const QString& toolCallId, const QJsonObject& source);
    void notifyReasoningThrottled();
    void cancelReasoningNotifyThrottle();

    // Transcript.
    QCoro::Task<> reloadAfterInterruptTurn(std::optional<QString> keepError = std::nullopt);
    QCoro::Task<> mergeNewestPage();
    void setNormalizedMessages(const QList<Message>& messages);
    QList<Message> processInterrupts(const QList<Message>& messages);
    void startAsyncPolling(const QJsonObject& request);
    void stopPolling();
    QCoro::Task<> pollTick(QString conversationId, qint64 maxDurationMs, quint64 generation);
    void resumeBroadcastPollingIfNeeded(const QList<Message>& messages);

    Clock* clock_;
    ConversationService conversations_;

    QList<Message> messages_;
    bool isLoading_ = false;
    bool isSending_ = false;
    bool isStreaming_ = false;
    std::optional<QString> error_;
    std::optional<QString> conversationId_;
    std::optional<QString> title_;
    std::optional<ScreenSnapshot> screenSnapshot_;
    std::optional<SetupSessionContext> setupSessionContext_;
    QList<BoundArtifact> openArtifacts_;
    // Moves on every switch of conversation (and on disposal); answers noted under another are dropped.
    quint64 generation_ = 0;

    QPointer<QNetworkAccessManager> client_;
    QPointer<QNetworkReply> streamReply_;
    QString streamPlaceholderId_;
    SseLineReader streamLines_;
    bool streamAtStart_ = true; // nothing of the answer read yet: a byte order mark may open it
    std::optional<QString> workflowStatus_;
    std::optional<QString> streamingAiMessageId_;
    bool stopRequested_ = false;
    std::optional<FailedSend> lastFailedSend_;
    QHash<QString, QJsonObject> optimisticResolutions_;

    int currentPage_ = 1;
    qint64 totalMessages_ = 0;
    bool hasMore_ = false;
    bool isLoadingOlder_ = false;

    ClockTimer pollTimer_;
    qint64 pollStartedAt_ = 0;
    bool pollInFlight_ = false;
    std::optional<QString> pollingStatus_;
    QHash<QString, QString> pollKnownContents_;
    bool pollFirstTick_ = true;

    ClockTimer reasoningNotifyTimer_;
    bool reasoningNotifyPending_ = false;

    QSet<QString> seenArtifactIds_;
    QSet<QString> preOpenedFileNames_;
    QSet<QString> stepSinceLastReasoningChunk_;
    QHash<QString, int> roundIndexByMessage_;
    QHash<QString, TurnState> turnStates_;

    qint64 lastLocalIdMs_ = 0;
    quint64 finishCount_ = 0; // streams finished so far: a line that finished one stops its piece
    bool disposed_ = false;

    ValueNotifier<QList<BoundArtifact>> artifactsArrived_;
    ValueNotifier<std::optional<ArtifactPreOpenSignal>> artifactPreOpen_;

    // ---- Run recovery, stop and edit-and-resume (chat_service_recovery.cpp) ----
public:
    // What the assistant host says of a conversation's run.
    enum class RunStatus { active, inactive, unknown };
    static constexpr qint64 kRunStatusIntervalMs = 2500;
    static constexpr qint64 kRunStatusTimeoutMs = 5000;
    static constexpr qint64 kStopTimeoutMs = 3000;
    // pollingStatus while a stop the server did not confirm may still let the run answer.
    static inline const QString kStopUnconfirmedStatus =
        QStringLiteral("I couldn't confirm the stop. The answer may still arrive; I'll refresh when it's done.");

    // Stops the turn in flight, or the run found on the server: the partial answer stays (ACTIVE,
    // metadata stoppedByUser) or goes when empty. The server is asked to stop without waiting; when it
    // refuses or cannot be reached, the run may still write, so pollingStatus warns and the run status is
    // watched until it reads inactive, then page 1 is reloaded. Nothing happens while nothing streams.
    QCoro::Task<> stopGeneration();
    // stopGeneration for the floating composer's stop control; does nothing once this service is gone.
    std::function<void()> stopGenerationCallback();
    // Truncates the conversation at a sent user message on the server, cuts the history locally (approval
    // cards stay) and sends the trimmed text as a new turn. True when the new turn's stream opened; false
    // for a blank text, a turn in flight or no conversation (nothing changes), or a failed truncation
    // (error() says why, the history stays).
    QCoro::Task<bool> editAndResume(QString messageId, QString text);
    // Whether a message offers edit: the user's own (by role, OUTBOUND without one), stored (no "temp-"
    // id), not blank, while no turn is sent or streams.
    bool offersEdit(const Message& message) const;
    static bool offersEdit(const Message& message, bool turnInFlight);
    // Wording of error(): the four codes exactly, else generic for blanks and code-like text, else the
    // trimmed text itself without an action.
    static FriendlyError describeError(const std::optional<QString>& code);
    // GET address of a conversation's run status on the assistant host (the id is one path segment).
    static QString runStatusUri(const QString& conversationId);
    // Whether the run-status watch runs (after a rehydration or an unconfirmed stop).
    bool isWatchingRunStatus() const { return runStatusTimer_.isActive(); }

private:
    enum class RunWatch { rehydrated, unconfirmedStop };
    // Last step of initializeConversation: marks the conversation as answering when its run is active.
    QCoro::Task<> checkRunStatusAndRehydrate();
    QCoro::Task<RunStatus> fetchRunStatus(QString conversationId);
    void startRunStatusPoll(const QString& conversationId, RunWatch watch);
    void stopRunStatusPoll();
    QCoro::Task<> runStatusTick(QString conversationId, quint64 poll, RunWatch watch);
    QCoro::Task<> sendStopRequest(QString conversationId, quint64 generation);
    void appendRehydratePlaceholder();

    ClockTimer runStatusTimer_;
    quint64 runStatusPoll_ = 0; // moves with every start and stop: answers of an ended poll are dropped
    // ---- end of run recovery ----
};
