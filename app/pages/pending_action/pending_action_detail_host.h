// What the pending-action detail page offers the screens it shows. The page chooses one screen per row
// (by action type, the recipients screen, or its own four-slot layout) and every screen draws itself
// through this interface: the page id and the row it holds, the one busy flag, the shared headers,
// chips and notices, the general and broadcast approve and decline paths, the approve-error report and
// the draft text the reply screens edit.
//
// A screen receives the row and returns the page's whole scrolling content, normally made with
// `pageListView`. After a successful call a screen reloads the row (`loadPendingAction(true)` keeps its
// content on show until the new row arrives); the page then chooses the screen again from the new row.
// Every asynchronous operation checks that the page is still shown after each wait and stops silently
// otherwise; none of them throws.
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QJsonValue;
class QWidget;
class TextEditingController;
struct HttpResponse;
enum class ComposerMode;

class PendingActionDetailHost {
public:
    virtual ~PendingActionDetailHost() = default;

    // ---- the row and the page state ----
    // The pending-action id from the route, unencoded (request paths encode it as one segment).
    virtual QString pageId() const = 0;
    // The row held (an empty object while none is).
    virtual QJsonObject pendingAction() const = 0;
    virtual void setPendingAction(const QJsonObject& row) = 0;
    // The page's one busy flag: set while any approve, decline or similar call of the page runs.
    virtual bool submitting() const = 0;
    virtual void setSubmitting(bool busy) = 0;
    // The card choice pressed last; sent once with the next general approve as "__choice".
    virtual std::optional<QString> pressedChoice() const = 0;
    virtual void setPressedChoice(const std::optional<QString>& choiceId) = 0;
    // Status FAILED and the row may be tried again.
    virtual bool retrying() const = 0;
    // The editable draft reply of the reply screens; kept in step with the server's draft.
    virtual TextEditingController& draftController() = 0;
    // The page itself: the context for toasts and dialogs, and the parent of what the screens build.
    virtual QWidget* pageWidget() = 0;
    // Redraws the page from the row held (the screen is chosen again).
    virtual void rebuild() = 0;

    // ---- building blocks ----
    // A centred scrolling list of the blocks, in order, with a little more room below the last.
    virtual QWidget* pageListView(const QList<QWidget*>& blocks) = 0;
    // A bordered block: an icon tile, the title, the subtitle upper-cased below it (when not empty) and the
    // status chip at the end (when the status is not empty and its chip is not hidden for the row).
    // `iconGlyph` is a code point of the icon font (0: a generic one).
    virtual QWidget* actionTypeHeader(const QString& title, char16_t iconGlyph, const QString& subtitle, const QString& status) = 0;
    // The status chip for the row, told whether the row sends something.
    virtual QWidget* statusChip(const QString& status) = 0;
    // The processed-state block for the row and status.
    virtual QWidget* alreadyProcessedCard(const QString& status) = 0;
    // The "Not sent" notice for the row (headed by the outcome's line when it has one).
    virtual QWidget* retryNotice() = 0;
    // The block, with the retry notice above it while the row is retrying.
    virtual QWidget* withRetryNotice(QWidget* block) = 0;
    // "Try again" / "Dismiss" while retrying, else the label given.
    virtual QString primaryLabel(const QString& label) const = 0;
    virtual QString declineLabel(const QString& label) const = 0;
    // An outlined button with a neutral border: the icon (or a small progress ring while loading) and the
    // label. Without an action the button is disabled.
    virtual QWidget* actionButton(char16_t iconGlyph, const QString& label, std::function<void()> onPressed, bool isLoading = false) = 0;
    // The general decision block: the editable card block (when the row has one) above the decision row,
    // through `withRetryNotice`. Without `onApprove` the general approve runs and the card's choices show.
    virtual QWidget* approveRejectRow(const QString& primaryLabel, bool approveEnabled = true, std::function<void()> onApprove = {}) = 0;

    // ---- approve and decline ----
    // POST /pending-actions/<id>/approve with the draft, the card edits and a pressed choice (once).
    virtual QCoro::Task<> approveGeneralized(QString successTitle = QStringLiteral("Approved"), bool showHandlerMessage = false) = 0;
    // Asks for an optional reason (not for retrying or open-only rows), then POST /pending-actions/<id>/reject.
    virtual QCoro::Task<> showRejectDialogGeneralized() = 0;
    // POST /broadcast/pending-actions/<id>/approve without a body.
    virtual QCoro::Task<> approve() = 0;
    // Asks for an optional reason (not while retrying), then POST /broadcast/pending-actions/<id>/reject.
    virtual QCoro::Task<> showRejectDialog() = 0;
    // The approve-error report for a failed answer: "Check before you send it again" when the answer says
    // the send may have gone out, else the error toast `title` with the server's line or "Please try again.".
    virtual void showApproveError(const HttpResponse& failure, const QString& title) = 0;
    // Reads the row again; quiet keeps the current screen and shows nothing when it fails while a row is
    // held. True when a row was read and applied.
    virtual QCoro::Task<bool> loadPendingAction(bool quiet = false) = 0;
    // Reloads the row quietly when the failure carries the server's answer.
    virtual void refreshIfOutcome(const HttpResponse& failure) = 0;

    // ---- the draft composer (reply screens) ----
    virtual ComposerMode lastComposerMode() const = 0;
    virtual bool regenerating() const = 0;
    // Asks the server for a new draft with the guidance (trimmed; none or blank: without guidance).
    virtual QCoro::Task<> regenerateDraft(std::optional<QString> guidance = std::nullopt) = 0;

    // ---- small text functions ----
    // At most 80 characters: a longer text becomes its first 79 characters, trailing white space
    // removed, followed by "…".
    static QString truncate(const QString& text);
    // The text form of each element of a list (empty for none), empty texts dropped; not a list: empty.
    static QStringList asStringList(const QJsonValue& value);
};
