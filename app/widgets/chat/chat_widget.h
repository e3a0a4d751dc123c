// The body of one chat with the assistant: the transcript of a conversation (or of a new chat) with its
// loading skeleton, empty and error views, the warning banner above it and a button that scrolls to the
// newest message. The text field is the shell's floating composer: a primary chat body binds it (and the
// artifact panel) to its own ChatService while it is shown.
//
// Each body owns one ChatService and one ChatServiceConversationDataSource over it, made when it is built
// and disposed with it; `ChatWidget::serviceOf(widget)` finds the service of the body around a row.
// Set-up: a new chat resets the service, seeds what it is about and the snapshot, and sends the initial
// query (or uploaded initial attachments) 100 ms later; an existing conversation is loaded, scrolled to
// the bottom, its bindings handed to the panel (primary), and the initial query sent 100 ms later only
// when the transcript holds no user message. `setConversationId` with another id runs the set-up again
// for it, so the transcript, the service and the composer all follow the new conversation.
//
// While a conversation is open it is refreshed every 30 s (at most once per 10 s, never while a turn runs,
// a poll runs or the user has scrolled more than 200 px up) and when the application comes back after
// more than 30 s. Scrolling within 100 px of the top loads the next older page and keeps the rows on
// screen where they were. Rows come from `ChatMessageBubbleBuilder`; a run of adjacent interrupts holding a
// pending one is one `pendingApprovalGroup` row at its first message.
//
// Time runs on the given clock (tests pass a FakeClock). Tests: tests/chat_body/chat_widget_test.cpp.
#pragma once

#include "models/attachment.h"
#include "models/conversation_about.h"
#include "models/screen_snapshot.h"
#include "toolkit/clock.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ChatService;
class ChatServiceConversationDataSource;
class ConversationView;
class FloatingComposerSession;
class QVariantAnimation;
class ChatScrollToBottomButton;
struct Message;

struct ChatWidgetConfig {
    std::optional<QString> conversationId;     // none: a new chat
    QString initialQuery;
    std::optional<ConversationAbout> about;
    bool openNewestArtifact = false;
    QString initialDraft;
    QList<Attachment> initialAttachments;
    std::optional<ScreenSnapshot> screenSnapshot;
    bool primary = false;
    std::function<void(ChatService*)> onReady;
    std::optional<int> maxContentWidth;
    QString hintText;                          // passed by hosts; not used by the body
    Clock* clock = nullptr;                    // none: the system clock
    FloatingComposerSession* composerSession = nullptr; // none: the application scope's
};

class ChatWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kAutoSendDelayMs = 100;
    static constexpr qint64 kRefreshIntervalMs = 30000;
    static constexpr qint64 kRefreshMinGapMs = 10000;
    static constexpr int kLoadOlderThreshold = 100;
    static constexpr int kScrolledUpThreshold = 200;
    static constexpr int kScrollToBottomMs = 300;
    static constexpr int kErrorViewWidth = 420; // the error view's texts wrap at this width

    explicit ChatWidget(ChatWidgetConfig config, QWidget* parent = nullptr);
    ~ChatWidget() override;

    ChatService* chatService() const { return chat_; }
    ChatServiceConversationDataSource* dataSource() const { return source_; }
    ConversationView* conversationView() const { return view_; }
    const ChatWidgetConfig& config() const { return config_; }
    bool startedNew() const { return startedNew_; }
    bool showsScrollButton() const { return showScrollButton_; }
    QDateTime lastRefresh() const { return lastRefresh_; }

    // Opens another conversation in this body: the set-up runs again for it.
    void setConversationId(const std::optional<QString>& conversationId);
    void scrollToBottom();
    // One refresh as the 30-second chain runs it (tests call it; the chain does too).
    void refreshNow();
    // The chat service of the chat body that holds `widget`; null outside one.
    static ChatService* serviceOf(const QWidget* widget);

signals:
    void setUpFinished();
    void olderPageHeld();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildRow(const Message& message, int index, int total, const std::optional<QString>& status);
    QWidget* buildErrorView();
    void refreshErrorView();
    QCoro::Task<> runSetUp(quint64 setUpGeneration);
    QCoro::Task<> sendInitial(bool withSnapshot, quint64 setUpGeneration);
    QCoro::Task<> loadOlder();
    QCoro::Task<> refresh();
    QCoro::Task<> pickFromLibrary();
    void startRefreshChain();
    void scheduleRefresh(quint64 generation);
    void onServiceChanged();
    void onScroll();
    void updateScrollButton();
    void onArtifactsArrived();
    void onArtifactPreOpen();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void attachComposer();
    void detachComposer();
    bool hasInitialSend() const;
    std::optional<QString> currentConversationId() const;
    bool scrolledUp() const;
    void placeScrollButton();

    ChatWidgetConfig config_;
    Clock* clock_;
    ChatService* chat_ = nullptr;
    ChatServiceConversationDataSource* source_ = nullptr;
    ConversationView* view_ = nullptr;
    QWidget* errorView_ = nullptr;
    ChatScrollToBottomButton* scrollButton_ = nullptr;
    QVariantAnimation* scrollAnimation_ = nullptr;
    QPointer<FloatingComposerSession> composer_;
    bool startedNew_ = false;
    bool showScrollButton_ = false;
    bool attachedOnce_ = false;
    bool deactivated_ = false;
    std::optional<QString> lastPollingStatus_;
    std::optional<QString> shownError_; // the error code the error view words
    QDateTime lastRefresh_;
    std::optional<QDateTime> lastActive_;
    std::optional<Qt::ApplicationState> lifecycle_;
    int scrollFrom_ = 0;
    quint64 refreshGeneration_ = 0;
    quint64 setUpGeneration_ = 0;
    ClockTimer refreshTimer_;
};
