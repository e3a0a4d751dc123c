// Where a typed turn enters the system: the floating composer over the bottom of the shell's main pane
// (and, docked, inside a studio editor's thread). It owns the field's text controller and focus node,
// keeps them in step with the per-target drafts of FloatingComposerSession, shows the Composer control
// and routes each send to exactly one destination:
// - asking the assistant or no page handler and no binding: the honoured chat's sendMessage (trimmed text,
//   attachments, the open artifact's id and fingerprint), or the start-chat handler without a chat;
// - the page's own onSend (page-owned targets);
// - mode `you` with a literal binding: LiteralDispatcher (verbatim to a person);
// - the AI modes with a binding: MessagingComposerApi (draft or redraft the thread's reply).
//
// Rules kept here:
// - Capabilities and an attached chat count only while the route they were declared for is the top page;
//   otherwise the composer is assistant-only and sends to the "orlo" target. After a navigation the
//   stale declaration is reset unless its route is still on the stack.
// - Nothing is lost on a refused send: an assistant turn clears the draft only once the chat took it (a
//   chat that is sending or streaming keeps text and files); a verbatim send that may have gone out
//   keeps the words as uncertain and refuses them ("This may have sent — check the thread before trying
//   again.") until they are edited; AI drafting keeps the staged files it did not send.
// - Direct-message channels carry words only: the attach button is hidden for them and staged files are
//   refused with a toast rather than dropped.
// - A successful verbatim send declines the thread's pending reply draft ("user-sent-own-message").
// - Route policy `never` hides the shell's host (not a docked one); an open kit modal hides it too. The
//   measured height goes to FloatingComposerMetrics; ComposerClearance follows it (installComposerHost).
//
// Every log line starts with "[FloatingComposerHost] " (quenby.composer).
// Tests: tests/composer/floating_composer_host_test.cpp.
#pragma once

#include "models/attachment.h"
#include "state/floating_composer_session.h"
#include "widgets/chat/live_suggestion_strip.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class AttachmentStagingController;
class ChatService;
struct ChatSendOptions;
class Composer;
class FloatingComposerMetrics;
class FocusNode;
class Router;
class TextEditingController;
class QVBoxLayout;

struct FloatingComposerHostParams {
    bool docked = false;
    // Opens a new conversation for an assistant send when no chat is honoured.
    std::function<void(const QString& text, const std::optional<QList<Attachment>>& attachments)> onStartChat;
    // Seams: the application leaves these empty and the host reads the root models, the router that shows
    // it and the process-wide metrics.
    QPointer<FloatingComposerSession> session;
    QPointer<AttachmentStagingController> staging;
    QPointer<Router> router;
    FloatingComposerMetrics* metrics = nullptr;
};

class FloatingComposerHost : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeBand = 28;
    static constexpr int kMaxContentWidth = 720;
    static constexpr int kSuggestionGap = 6;
    static constexpr const char* kHintText = "What should I chase?";
    static constexpr const char* kUncertainWarning = "This may have sent — check the thread before trying again.";

    explicit FloatingComposerHost(FloatingComposerHostParams params = {}, QWidget* parent = nullptr);
    ~FloatingComposerHost() override;

    TextEditingController* controller() const { return controller_; }
    FocusNode* focusNode() const { return focus_; }
    Composer* composer() const { return composer_; }
    LiveSuggestionStrip* suggestions() const { return suggestions_; }
    QWidget* surface() const { return surface_; }
    QString currentTargetKey() const { return currentKey_; }
    // Whether the composer is on screen now (the route allows it and no modal is open).
    bool showsComposer() const;

    // The actions behind the composer (tests drive them directly too). Answers whether a send started.
    bool handleComposerSend(const QString& text, const std::optional<QList<Attachment>>& attachments);
    void handleModeChange(ComposerMode picked);
    void pickSuggestion(const QString& suggestion);
    // Rebuilds now instead of after the current turn.
    void refreshNow();

    // Whether a failed send may have been delivered (a time-out, a lost connection, a 502 or 504).
    static bool isUncertainOutcome(const std::exception_ptr& error);
    // The server's own words for a refused send, when it gave any.
    static std::optional<QString> serverRefusal(const std::exception_ptr& error);
    // The "WHATSAPP" / "INSTAGRAM" / "FACEBOOK" name of a binding kind.
    static QString platformForBindingKind(const QString& kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Derived values, read fresh every time.
    ComposerCapabilitiesPtr capsOf() const;
    bool capsAreDeclared() const;
    bool chatHonoured() const;
    ChatService* chatOf() const;
    ComposerMode modeOf() const;
    bool askOrloOf() const;
    QString targetKeyFor() const;
    bool isBusy() const;
    bool holdsUncertain(const QString& key) const;
    QString topRoute() const;
    bool routeIsOnStack(const QString& route) const;

    void firstFrame();
    void syncTarget();
    void onSessionChanged();
    void syncStagingFromSession();
    void refillStaging(const QList<Attachment>& attachments);
    void onControllerChanged();
    void onStagingChanged();
    void scheduleRefresh();
    void releaseStaleCapabilities(ComposerCapabilitiesPtr seen);
    void reportHeight();
    void followChat(ChatService* chat);

    bool sendToOrlo(const QString& text, const std::optional<QList<Attachment>>& attachments);
    bool sendLiteral(const LiteralSendBinding& binding, const QString& text, const std::optional<QList<Attachment>>& attachments);
    bool dispatchComposerCall(const std::optional<QList<Attachment>>& attachments, const std::optional<QString>& guidance);
    bool dispatchToPage(const QString& text);
    bool refuseIfUncertain(const QString& key);
    QCoro::Task<> draftFromToggle(ComposerMode fallback);

    static QCoro::Task<> runChatSend(QPointer<FloatingComposerHost> self, QPointer<FloatingComposerSession> session,
                                     QPointer<ChatService> chat, QString key, QString text, ChatSendOptions options);
    static QCoro::Task<> runLiteralSend(QPointer<FloatingComposerHost> self, QPointer<FloatingComposerSession> session,
                                        LiteralSendBinding binding, QString key, QString text,
                                        std::optional<QList<Attachment>> attachments);
    static QCoro::Task<> runComposerCall(QPointer<FloatingComposerHost> self, QPointer<FloatingComposerSession> session,
                                         QString key, QString threadKey, QString platform, QString account,
                                         std::optional<QString> pendingId, std::optional<QString> guidance);

    FloatingComposerHostParams params_;
    TextEditingController* controller_ = nullptr;
    FocusNode* focus_ = nullptr;
    QPointer<FloatingComposerSession> session_;
    QPointer<AttachmentStagingController> staging_;
    QPointer<Router> router_;
    QPointer<ChatService> chat_;
    QMetaObject::Connection chatConnection_;
    std::optional<QString> lastTopRoute_;
    QString currentKey_ = QLatin1String(FloatingComposerSession::kOrloTarget);
    bool stagingSync_ = false;
    bool refreshScheduled_ = false;
    bool started_ = false;
    QWidget* surface_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    Composer* composer_ = nullptr;
    QPointer<LiveSuggestionStrip> suggestions_;
    QPointer<ChatService> suggestionsChat_;
};

// Fills the shell's composer slot, the bottom clearance rule of the pages and the drop region over the
// main pane.
void installFloatingComposerHost();
