// The full page of one pending action ("/pending-action/:id", the id unencoded from the route; every
// request path encodes it as one segment). The page reads the row, shows a loading and an error view,
// and chooses a screen for the row: the recipients screen when the payload lists recipient objects, its
// own four-slot layout (the row's card with the embedded approval card) when the row carries a card or its
// type has no screen of its own, else the screen installed for the action type (PendingActionScreens).
// Screens reach the page through PendingActionDetailHost. While shown, the page tells the screen context
// about the action ("pending_actions.detail").
//
// The page has one busy flag for all its calls; a reload is quiet (the screen stays until the new row
// arrives, and a failure with a row on show changes nothing) or with the loading view. A success answer
// without a row object counts as a failed load.
#pragma once

#include "pages/pending_action/pending_action_detail_host.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AppScaffold;
class ApprovalCardController;
class ApprovalCardState;
class FloatingComposerSession;
struct ComposerCapabilities;
class QVBoxLayout;
class SingleEntityScreenContext;
class SourceThreadBlock;

class PendingActionDetailPage : public QWidget, public PendingActionDetailHost {
    Q_OBJECT
public:
    explicit PendingActionDetailPage(QString pendingActionId, QWidget* parent = nullptr);
    ~PendingActionDetailPage() override;

    static constexpr int kLoadTimeoutMs = 15000;

    const QString& pendingActionId() const { return id_; }
    bool isLoading() const { return loading_; }
    const std::optional<QString>& loadError() const { return error_; }
    ApprovalCardState& cardState() { return *state_; }
    ApprovalCardController& cardController() { return *controller_; }
    bool wroteTakeOnOpen() const { return wroteTakeOnOpen_; }
    // The content now on show (the loading view, the error view or the chosen screen).
    QWidget* content() const { return content_; }
    // Whether the row gets the page's four-slot layout.
    static bool usesFourSlots(const QJsonObject& row);
    // The envelope of the screen-context snapshot: "id" then actionType, platform, status and title when
    // present and not null.
    QJsonObject serialize(const QJsonObject& row) const;
    // Starts a load (with the loading view unless quiet) without waiting for it.
    void startLoad(bool quiet = false);

    // PendingActionDetailHost
    QString pageId() const override { return id_; }
    QJsonObject pendingAction() const override;
    void setPendingAction(const QJsonObject& row) override;
    bool submitting() const override;
    void setSubmitting(bool busy) override;
    std::optional<QString> pressedChoice() const override;
    void setPressedChoice(const std::optional<QString>& choiceId) override;
    bool retrying() const override;
    TextEditingController& draftController() override { return *draft_; }
    QWidget* pageWidget() override { return this; }
    void rebuild() override;
    QWidget* pageListView(const QList<QWidget*>& blocks) override;
    QWidget* actionTypeHeader(const QString& title, char16_t iconGlyph, const QString& subtitle, const QString& status) override;
    QWidget* statusChip(const QString& status) override;
    QWidget* alreadyProcessedCard(const QString& status) override;
    QWidget* retryNotice() override;
    QWidget* withRetryNotice(QWidget* block) override;
    QString primaryLabel(const QString& label) const override;
    QString declineLabel(const QString& label) const override;
    QWidget* actionButton(char16_t iconGlyph, const QString& label, std::function<void()> onPressed, bool isLoading = false) override;
    QWidget* approveRejectRow(const QString& primaryLabel, bool approveEnabled = true, std::function<void()> onApprove = {}) override;
    QCoro::Task<> approveGeneralized(QString successTitle = QStringLiteral("Approved"), bool showHandlerMessage = false) override;
    QCoro::Task<> showRejectDialogGeneralized() override;
    QCoro::Task<> approve() override;
    QCoro::Task<> showRejectDialog() override;
    void showApproveError(const HttpResponse& failure, const QString& title) override;
    QCoro::Task<bool> loadPendingAction(bool quiet = false) override;
    void refreshIfOutcome(const HttpResponse& failure) override;
    ComposerMode lastComposerMode() const override;
    // The capabilities the page declared to the floating composer (none while unbound).
    std::shared_ptr<const ComposerCapabilities> composerCapabilities() const { return composerCaps_; }
    // The session the page binds when it is not found in the application scope (tests).
    void setComposerSession(FloatingComposerSession* session);
    bool regenerating() const override { return regenerating_; }
    QCoro::Task<> regenerateDraft(std::optional<QString> guidance = std::nullopt) override;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString actionPath(const QString& tail) const;
    QString broadcastPath(const QString& tail) const;
    QWidget* buildContent();
    QWidget* buildSkeletonContent();
    QWidget* buildErrorState();
    QWidget* buildNotBuilt(const QString& actionType);
    QWidget* cardBlock(bool approvesItself);
    QWidget* decisionRow(bool approveEnabled, const QString& label, std::function<void()> onApprove);
    QCoro::Task<> rejectGeneralized();
    QCoro::Task<> reject();
    // Declines at `path` with the typed reason, then reloads the action.
    QCoro::Task<> rejectAt(QString path);
    QCoro::Task<std::optional<bool>> askDeclineReason();
    // Asks for the action's conversation and opens it.
    QCoro::Task<> openConversation();
    void dismissKeyboard();

    // Four-slot layout
    QWidget* buildFourSlots(const QJsonObject& row);
    QWidget* storyBlock(const QJsonObject& row, bool hasSourceRef, const QString& title);
    QList<QWidget*> editDoor(bool question, bool inConversation);
    QCoro::Task<std::optional<QJsonObject>> readRowForCard();
    void onCardRowChanged(const QJsonObject& row);
    QCoro::Task<bool> viewerManagesRow();
    QCoro::Task<> writeOnOpenIfUnwritten();

    // Draft text and the floating composer
    void syncDraftEditController();
    bool composerEligible() const;
    bool routeIsCurrent() const;
    void syncComposerBinding();
    void releaseComposerBinding();
    void onComposerSessionChanged();
    void onComposerModeSwitched(ComposerMode mode);
    void handleComposerSend(const QString& text);
    bool cardBusy() const;

    QString id_;
    ApprovalCardState* state_;
    ApprovalCardController* controller_;
    TextEditingController* rejectReason_;
    TextEditingController* draft_;
    AppScaffold* scaffold_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<SourceThreadBlock> sourceThread_;
    QPointer<QWidget> embeddedCard_;
    SingleEntityScreenContext* screenContext_ = nullptr;
    bool loading_ = true;
    std::optional<QString> error_;
    bool started_ = false;
    bool wroteTakeOnOpen_ = false;
    bool regenerating_ = false;
    int composerMode_ = 1; // ComposerMode::youPlusAiRefine
    std::optional<QString> lastSyncedDraftText_;
    QPointer<FloatingComposerSession> composerSession_;
    std::shared_ptr<const ComposerCapabilities> composerCaps_;
    QStringList composerSignature_;
    bool listeningToSession_ = false;
};
