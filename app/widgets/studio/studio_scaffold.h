// The full-screen frame around every studio editor's surface (picture, video compose, audio, deck,
// magazine, manuscript workspace). It owns what the editors share:
// - the top bar: back (the leave flow), the document title, the editor's actions, "Ask Orlo" when the
//   assistant configuration asks for it, the primary save button ("Saving" with a spinner while a save
//   runs; enabled only while dirty) and "More ways to finish" with the finish menu;
// - saving (`performSave`): a stale copy asks "This changed elsewhere" and runs the reload action only on
//   "Reload", a refused or failed save shows "Could not save"; nothing escapes, nothing is retried;
// - leaving (`handleBackPress`): a clean editor pops at once, a dirty one asks Save / Discard / Cancel;
// - the crash notice "The editor restarted" through the page's StudioCrashRecoveryHandle;
// - the assistant (with both a StudioOrloConfig and a StudioOrloController): a composer at the foot while
//   raised, a docked thread column (expanded window, from 840 wide) or a sheet over the body (narrow) while
//   docked. Messages go through the editor's send handler; those for the conversation dock the thread (the
//   first one finds or starts the conversation about the document, later ones reuse its id) and are sent
//   once the thread's chat is ready (15 s at most).
//
// The editor page keeps the scaffold and hands it new parameters on each rebuild (`setParams`): a new
// session is re-subscribed, a new crash handle re-bound, a new configuration or controller re-declared.
// Every log line starts with "[StudioScaffold] " (quenby.studio).
#pragma once

#include "models/attachment.h"
#include "services/studio/studio_orlo_config.h"

#include <QChar>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ChatService;
class Clock;
class EditorSessionContract;
class FloatingComposerHost;
class FloatingComposerSession;
class StudioCrashRecoveryHandle;
class StudioOrloController;
class QBoxLayout;
class QVBoxLayout;
class QHBoxLayout;
class QAbstractButton;

struct StudioMenuItem {
    QString label;
    QChar icon; // a glyph of the icon font; null: none
    std::function<void()> action;
    bool destructive = false;
    bool enabled = true;
};

// Where the assistant's conversation about the document is: an existing conversation, or none to start
// a new one.
struct StudioOrloTarget {
    std::optional<QString> conversationId;
};

struct StudioScaffoldParams {
    QString title;
    QPointer<EditorSessionContract> session;
    QPointer<QWidget> body;
    QPointer<QWidget> sideRail;
    QList<QPointer<QWidget>> actions;
    std::optional<QString> primaryLabel;               // none: no primary button
    std::function<QCoro::Task<void>()> reloadAction;   // run after "Reload" on a save conflict
    std::shared_ptr<StudioCrashRecoveryHandle> crashHandle;
    QList<StudioMenuItem> finishMenu;
    StudioOrloConfigPtr orloConfig;
    QPointer<StudioOrloController> orloController;

    // Seams: the application leaves these empty.
    // Finds the conversation about the document (nothing when the lookup failed); default: the panel's
    // hand-off resolution over the conversations bound to the artifact and the opened-from conversation.
    std::function<QCoro::Task<std::optional<StudioOrloTarget>>(StudioOrloConfigPtr config)> resolveTarget;
    // Builds the docked thread's chat view and reports its chat service through `onReady` once it is
    // ready; default: a ChatWidget for the conversation (none: a new one).
    std::function<QWidget*(const std::optional<QString>& conversationId, const QString& placeholder,
                           std::function<void(ChatService*)> onReady)>
        threadFactory;
    Clock* clock = nullptr;                            // none: the system clock
    QPointer<FloatingComposerSession> composerSession; // none: the application scope's
    std::optional<bool> expanded;                      // none: by the window's width
    std::function<void()> popPage;                     // none: the router's pop
};

class StudioScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExpandedFrom = 840;
    static constexpr int kDockedWidth = 360;
    static constexpr qint64 kDockedChatTimeoutMs = 15000;
    static constexpr int kFootAnimationMs = 240;

    explicit StudioScaffold(StudioScaffoldParams params, QWidget* parent = nullptr);
    ~StudioScaffold() override;

    const StudioScaffoldParams& params() const { return params_; }
    void setParams(StudioScaffoldParams params);

    bool isDirty() const { return dirty_; }
    bool isSaving() const { return saving_; }
    bool isExpanded() const;

    // True when the document is saved or there was nothing to save; false while another save runs, or
    // when the save failed or met a conflict.
    QCoro::Task<bool> performSave();
    QCoro::Task<void> handleBackPress();
    void openPrimaryMenu();

    // The assistant side (the composer calls these; tests drive them directly too). True: sent / accepted.
    QCoro::Task<bool> handleOrloSend(ComposerMode mode, QString text, QList<Attachment> attachments);
    QCoro::Task<bool> handleOrloMode(ComposerMode mode);
    QCoro::Task<bool> sendToConversation(QString text, QList<Attachment> attachments);
    void tryAgain();
    QCoro::Task<void> useArtifact(BoundArtifact artifact);
    std::optional<QString> lastInstruction() const { return lastInstruction_; }

    // Parts, for tests and galleries.
    QAbstractButton* primaryButton() const;
    QAbstractButton* askButton() const;
    QAbstractButton* finishMenuButton() const;
    QWidget* threadView() const { return thread_; }
    QWidget* dockedColumn() const { return dockedColumn_; }
    QWidget* phoneSheet() const { return phoneSheet_; }
    QWidget* orloFoot() const { return foot_; }
    FloatingComposerHost* composerHost() const;
    QString threadKey() const { return threadKey_; }

signals:
    // After every relayout (dirty, saving or the assistant's state changed).
    void relaidOut();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void bindSession(EditorSessionContract* session);
    void bindCrashHandle();
    void onDirtyChanged(bool dirty);
    void handleCrash();
    void bindOrlo();
    void unbindOrlo();
    void declareOrlo();
    void onOrloChanged();
    void onDockedChat(ChatService* chat);
    QCoro::Task<ChatService*> dockedChatService();
    QString threadKeyFor(int dockGeneration);
    void relayout();
    void rebuildTopBar();
    void refreshChrome();
    void placeThread(bool docked, bool expanded);
    void placeComposer(QWidget* holder, QBoxLayout* layout);
    QWidget* buildThread();
    QWidget* buildDockedColumn();
    QWidget* buildPhoneSheet();
    void animateFoot(bool raised);
    void popPage();
    void sendFromComposer(ComposerMode mode, const QString& text);
    void switchModeFromComposer(ComposerMode mode);
    QString orloTargetKey() const;

    StudioScaffoldParams params_;
    bool dirty_ = false;
    bool saving_ = false;
    bool applying_ = false;
    QMetaObject::Connection dirtyConnection_;
    std::shared_ptr<StudioCrashRecoveryHandle> boundHandle_;
    QPointer<StudioOrloController> orloController_;
    QMetaObject::Connection orloConnection_;
    StudioOrloConfigPtr declaredConfig_;
    std::shared_ptr<const void> declaredCapabilities_;
    QPointer<FloatingComposerSession> composerSession_;
    QPointer<FloatingComposerSession> hostSession_; // the session the composer host was made for
    std::optional<QString> lastInstruction_;
    QPointer<ChatService> dockedChat_;
    struct ChatWaiter;
    std::shared_ptr<ChatWaiter> chatWaiter_;
    QString threadKey_;
    qint64 threadKeyCode_ = -1;

    QVBoxLayout* root_ = nullptr;
    QWidget* topBar_ = nullptr;
    QWidget* bodyArea_ = nullptr;
    QHBoxLayout* bodyRow_ = nullptr;
    QPointer<QWidget> thread_;
    QPointer<QWidget> dockedColumn_;
    QPointer<QWidget> phoneSheet_;
    QPointer<QWidget> foot_;
    QPointer<FloatingComposerHost> composerHost_;
    QPointer<QAbstractButton> primaryButton_;
    QPointer<QAbstractButton> askButton_;
    QPointer<QAbstractButton> finishButton_;
    QPointer<QWidget> savingContent_;
    QWidget* dockedThreadHolder_ = nullptr;
    QVBoxLayout* dockedThreadLayout_ = nullptr;
    QVBoxLayout* sheetThreadLayout_ = nullptr;
    QVBoxLayout* footLayout_ = nullptr;
    QString builtThreadKey_;
    ComposerMode lastMode_ {};
    bool footRaised_ = false;
    class QVariantAnimation* footAnimation_ = nullptr;
};
