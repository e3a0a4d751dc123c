// The inline review card of one pending action (the row read from GET /pending-actions/<id>). Hosts place
// it wherever such an action shows up, with `ApprovalCardParams`, and may drive it through an
// `ApprovalCardController` they own; the card attaches itself to that controller while it lives.
//
// Lifecycle. The card shows the host's `initialRow` at once, else reads the row (a placeholder meanwhile;
// "Couldn't read this. Reopen it to try again." when that read fails). Every read raises a generation
// counter and only the newest read's answer is applied; answers that arrive after the card was destroyed
// are dropped. A 404 turns the row into a local one with status "GONE". After a press, and while the row
// is being carried out (or APPROVED right after a press), the card follows the row with reads 1, 2, 4, 8,
// 16, 32 s apart up to 120 s in all, or every 30 s up to 600 s while the row waits on the operator; follow
// reads ask the HTTP client for no global error toast and fail silently. Timers run on `clock` (the HTTP
// client's clock when none is given), so tests drive them with a FakeClock.
//
// Host calls: `onRowChanged` after every row taken from the server (after the rebuild); `onSettled` once,
// after the frame, when a row the card saw open settles; `onPressStart` / `onPressed` around approve,
// decline ("reject") and answer requests; `busyChanged` whenever the busy or writing flag flips.
//
// Actions. Approve, decline, answer and "handled outside" share one busy flag: a second press while one
// runs is ignored. Before approving a card the operator did not touch, the card reads the row again and
// refuses (toast "Orlo changed this") when the draft on screen is no longer the server's; the next press
// checks again. Approve and answer wait up to 240 s; a time-out or a 502/504 says "Still working on it" and
// follows the row. An answer whose envelope is not {"status": "success"} counts as a failure. Ids go into
// request paths as one encoded segment and are refused when they carry a slash or control characters.
//
// What the card draws comes from `buildApprovalCardSlots(card)` (approval_card_slots.h), called by
// `rebuild()`; it reads the getters below and calls the actions.
//
// Tests: tests/approval_card/ (against the stand-in service and a FakeClock).
#pragma once

#include "view_models/pending_action/approval_card_controller.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ApprovalCardState;
class AskAnswers;
class Clock;
class ClockTimer;
class QVBoxLayout;
class TextEditingController;
struct AskV2;
struct HttpResponse;
struct QuestionAnswerResult;
struct QuestionCardAnswer;

struct ApprovalCardParams {
    // The pending action's id; reads and every action use it.
    QString id;
    // The conversation the host shows: used when the row names none, and not opened again after an approve.
    std::optional<QString> conversationId;
    // A row the host already has: the card shows it at once and does not read first. A rebuilt card
    // adopts a new row object (compared by identity, not content).
    std::shared_ptr<const QJsonObject> initialRow;
    bool flat = false;
    bool compact = false;
    bool showHeadline = false;
    QSet<QString> hideFieldKeys;
    bool skipOnDecline = false;
    bool confirmDecline = false;
    bool dividers = false;
    double inset = 12;
    // Host controls placed first in the card's button row, told whether the card body is editable.
    std::function<QList<QWidget*>(bool editableBody)> extraActions;
    bool showConversationLinks = false;
    bool keepFlat = false;
    bool showSource = false;
    bool onOwnPage = false;
    ApprovalCardController* controller = nullptr;
    // Replaces the card's own read of the row (none: the read failed).
    std::function<QCoro::Task<std::optional<QJsonObject>>()> readRow;
    std::function<void(const QJsonObject& row)> onRowChanged;
    std::function<void()> onSettled;
    // Kinds "approve", "reject", "answer"; the body is none when the request may still land.
    std::function<void(const QString& kind, const std::optional<QJsonObject>& body)> onPressed;
    std::function<void(const QString& kind)> onPressStart;
    // The busy or writing flag changed (the review list leaves busy rows out of bulk calls).
    std::function<void(bool busy)> busyChanged;
    // Timers of the follow and of the write re-read; none: the HTTP client's clock.
    Clock* clock = nullptr;
};

class ApprovalCard : public QWidget, public ApprovalCardHandle {
    Q_OBJECT
public:
    static constexpr qint64 kApproveTimeoutMs = 240000;
    static constexpr qint64 kWriteTimeoutMs = 90000;
    static constexpr qint64 kWritingRereadMs = 8000;
    static constexpr qint64 kFollowBudgetMs = 120000;
    static constexpr qint64 kWaitingBudgetMs = 600000;
    static constexpr qint64 kWaitingStepMs = 30000;

    explicit ApprovalCard(ApprovalCardParams params, QWidget* parent = nullptr);
    ~ApprovalCard() override;

    // The host rebuilt the card with new parameters: controller, id and initial row are compared with
    // the old ones.
    void setParams(ApprovalCardParams params);
    const ApprovalCardParams& params() const { return params_; }

    // --- The card's own state (read-only) ---
    ApprovalCardState& view() { return *view_; }
    const ApprovalCardState& view() const { return *view_; }
    const QString& typedWords() const { return typedWords_; }
    bool loading() const { return loading_; }
    const std::optional<QString>& readError() const { return readError_; }
    bool regenerating() const { return regenerating_; }
    bool settledSaid() const { return settledSaid_; }
    bool staleAfterPress() const { return staleAfterPress_; }
    bool readStalled() const { return readStalled_; }
    bool followAfterPress() const { return followAfterPress_; }
    bool followWaiting() const { return followWaiting_; }
    bool followPending() const;
    quint64 generation() const { return generation_; }
    // The decline reason typed in the decline dialog; kept for the card's lifetime.
    QString declineReason() const;
    // The row is worth following: in flight, or APPROVED right after a press.
    bool followWorthy() const;
    // The conversation the row belongs to: the row's, else the host's, else empty.
    QString conversationId() const;
    // The lines compared by the approve's re-read guard: the words shown, then each card field.
    QString drawnFingerprint() const;
    Clock& clock() const;

    // Asks the slots builder for the content again.
    void rebuild();

    // --- Reads ---
    // A read of the row (plain unless told otherwise); see the top comment.
    QCoro::Task<> load(bool afterPress = false, bool follow = false);
    // "Check again": a read after a press.
    void checkAgain();

    // --- Actions ---
    // Approves with the success toast's title; `pick` is merged last into the body ({"runAll": true} is
    // sent alone).
    QCoro::Task<> approve(QString successTitle, std::optional<QJsonObject> pick = std::nullopt);
    QCoro::Task<> approveRunAll();
    QCoro::Task<> approvePair(QString verb, QString thing, QString successTitle);
    // Presses a one-shot choice of the card: the choice travels under "__choice" with this approve.
    QCoro::Task<> approveChoice(QString choiceId, QString successTitle);
    // "Mark as posted" of a row that awaits a manual post.
    QCoro::Task<> markAsPosted();
    // Declines: asks first when the parameters or the row call for it, then `reject`.
    QCoro::Task<> showRejectDialog();
    QCoro::Task<> reject();
    // Posts {"answer": answer} to the approve path; true when it went through or may still land.
    QCoro::Task<bool> postAnswer(QJsonObject answer);
    // An older question card's answer.
    QCoro::Task<bool> submitQuestionAnswer(QuestionCardAnswer response);
    // The ask card's answers: {"answers": ...} for the row's own ask, else the older question card's
    // fields converted from the answer to the ask's first step.
    QCoro::Task<bool> answerAsk(const AskV2& ask, const AskAnswers& answers, bool nativeAsk);
    // The result of an answer posted to a question's own path.
    void onQuestionAnswered(const QuestionAnswerResult& result);
    // True when the draft was replaced.
    QCoro::Task<bool> regenerate(std::optional<QString> guidance);
    QCoro::Task<> writeTake(bool quiet = false);
    // The floating composer's words for the draft (ignored while busy or writing).
    void setBodyText(const QString& text);
    QCoro::Task<> handledOutside();
    // Pages: the action's own page, the connector review, the door of a door card, the outcome target.
    QCoro::Task<> openOwnPage();
    QCoro::Task<> openConnectorReview();
    QCoro::Task<> openDoor();
    QCoro::Task<> openOutcome();
    // Puts the handed-off words on the clipboard ("Copied").
    void copyHandedOffWords();

    // Runs a fire-and-forget action task under this card (buttons use it).
    void run(QCoro::Task<> task);

    // Whether a door route or outside address of a card may be followed: an in-app route with one of the
    // allowed first segments (no "//", "..", or control characters), or an https address with a host.
    static bool isFollowableRoute(const QString& route);

    // ApprovalCardHandle
    ApprovalCardState& cardState() override { return *view_; }
    void startWriteDraft() override;
    bool startRegenerate(const QString& guidance) override;
    void setBody(const QString& text) override;
    QCoro::Task<> reloadRow() override;
    QCoro::Task<> writeDraftNow() override;
    QCoro::Task<bool> regenerateDraft(QString guidance) override;

signals:
    // After every rebuild (tests and hosts that measure the card).
    void rebuilt();

private:
    struct RowRead {
        std::optional<QJsonObject> row;
        int status = 0; // the HTTP status of a failed read (0: none, or not over HTTP)
    };
    QCoro::Task<RowRead> readRowOnce(bool quiet);
    QCoro::Task<std::optional<bool>> askDeclineReason();
    void gone();
    void readFailed(bool afterPress);
    void maybeSettled();
    void saidTypedSetAside();
    bool adoptRow(const QJsonObject& row);
    void syncFollow(bool reset, bool afterPress = false);
    void cancelFollow();
    void onResumed();
    void setBusy(bool busy);
    void setWriting(bool writing);
    void showApproveError(const HttpResponse& failure);
    void refreshIfOutcome(const HttpResponse& failure);
    void tellRowChanged();
    QString pendingPath(const QString& tail = QString()) const;
    // The id can go into a request path (not empty, no slash, dot segment or control characters); logs
    // when it cannot.
    bool idUsable() const;
    void attachController(ApprovalCardController* controller);

    ApprovalCardParams params_;
    ApprovalCardState* view_;
    QVBoxLayout* layout_;
    QPointer<QWidget> content_;
    QPointer<ApprovalCardController> controller_;
    // The host row last adopted from the parameters (identity decides whether a new one is adopted).
    const QJsonObject* adoptedInitialRow_ = nullptr;
    QMetaObject::Connection lifecycleConnection_;
    QString typedWords_;
    TextEditingController* reasonField_ = nullptr;
    bool loading_ = false;
    std::optional<QString> readError_;
    bool regenerating_ = false;
    bool settledSaid_ = false;
    bool staleAfterPress_ = false;
    quint64 generation_ = 0;
    std::unique_ptr<ClockTimer> followTimer_;
    std::unique_ptr<ClockTimer> writeRereadTimer_;
    qint64 followStepMs_ = 1000;
    qint64 followSpentMs_ = 0;
    bool followWaiting_ = false;
    bool followAfterPress_ = false;
    bool readStalled_ = false;
};

struct ApprovalCardInputs;

// The card's parameters for a host's hook inputs (a host without an inset gets 12).
ApprovalCardParams approvalCardParamsOf(const ApprovalCardInputs& inputs);
// Registers the card with ApprovalCardHook (start-up).
void installApprovalCard();
