// The kit's small dialogs, all in one frame: a lifted card at most 420 wide (320 for the loading dialog)
// floating 20 from the window's edges, its text selectable. The confirmation dialog lives in
// elegant_confirm.h; this file holds the information, unsaved-changes, progress and loading dialogs.
//
//     co_await showElegantInfoDialog("The file was saved.", this, "Saved");
//     const auto choice = co_await showElegantUnsavedChanges("Save the note before leaving?", this);
//     const Report report = co_await withElegantLoading<Report>(this, "Building the report…",
//                                                               [&] { return service.build(); });
#pragma once

#include "theme/ui/elegant/dialogs/modal_selection_area.h"
#include "toolkit/value_notifier.h"
#include "theme/orlo_tokens.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class ElegantCard;

// What the user chose in the unsaved-changes dialog. `save`: save, then leave; `discard`: leave without
// saving; `cancel` (or no answer at all): stay.
enum class UnsavedChangesChoice { save, discard, cancel };

// The frame every kit dialog is drawn in: selection area, a box at most `maxWidth` wide, and an
// ElegantCard (padding 20, lifted, radius 6, no border) as tall as its content.
class ElegantDialogFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;
    static constexpr int kLoadingMaxWidth = 320;
    static constexpr int kWindowInset = OrloSpacing::kXl;   // least space between the dialog and the window's edges
    static constexpr int kCardPadding = OrloSpacing::kXl;

    ElegantDialogFrame(int maxWidth, QWidget* content, QWidget* parent = nullptr);

    int maxWidth() const { return maxWidth_; }
    ElegantCard* card() const { return card_; }
    ModalSelectionArea* selectionArea() const { return area_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int maxWidth_;
    ModalSelectionArea* area_;
    ElegantCard* card_;
};

// The content of a dialog closes it with `result` (as OverlayHost::close does).
bool closeElegantDialog(QWidget* inside, const QVariant& result = {});

// An information dialog: the title, 8 below the message, then one primary button with `dismissLabel`
// that closes it. A click outside or Esc also closes it. Counted as an open modal while shown.
QCoro::Task<void> showElegantInfoDialog(QString message, QWidget* context, QString title,
                                        QString dismissLabel = QStringLiteral("OK"));

// The unsaved-changes dialog: "Discard", "Cancel" and "Save". Nothing when dismissed (callers treat
// that as `cancel`). Not counted as an open modal.
QCoro::Task<std::optional<UnsavedChangesChoice>> showElegantUnsavedChanges(QString message, QWidget* context,
                                                                           QString title = QStringLiteral("Unsaved changes"));

// Shows the caller's own dialog (made by `builder`) that neither a click outside nor Esc can close: it
// closes only when its content calls closeElegantDialog. Gives that result. Counted as an open modal;
// a builder that throws leaves the count and the failure is passed on.
QCoro::Task<std::optional<QVariant>> showElegantProgressDialog(std::function<QWidget*()> builder, QWidget* context);

// A blocking wait: a spinner and a message, no buttons, closed only through the controller.
class ElegantLoadingController : public QObject {
    Q_OBJECT
public:
    ElegantLoadingController(QWidget* context, const QString& message, QObject* parent = nullptr);
    ~ElegantLoadingController() override;

    // The line beside the spinner; the open dialog follows every change.
    ValueNotifier<QString>& message() { return message_; }
    void setMessage(const QString& message) { message_.setValue(message); }

    // Opens the loading dialog; finishes when it closes. Does nothing once showing or disposed.
    QCoro::Task<void> show();
    // Closes the dialog; before `show` it does nothing. A dismiss that comes before the dialog is built
    // closes it right after it is.
    void dismiss();
    // Stops following the message and blocks every later `show`; further calls do nothing.
    void dispose();

    bool isShowing() const { return showing_; }
    bool isDisposed() const { return disposed_; }
    bool hasPendingDismiss() const { return pendingDismiss_; }
    QWidget* dialog() const { return dialog_; }

private:
    QPointer<QWidget> context_;
    ValueNotifier<QString> message_;
    QPointer<QWidget> dialog_;
    bool showing_ = false;
    bool pendingDismiss_ = false;
    bool disposed_ = false;
};

// Shows the loading dialog with `message` while `task` runs and gives its result. When the task fails,
// the dialog closes and the same exception is thrown on.
template <typename T>
QCoro::Task<T> withElegantLoading(QWidget* context, QString message, std::function<QCoro::Task<T>()> task)
{
    auto* controller = new ElegantLoadingController(context, message);
    controller->show(); // not awaited: the dialog stays up while the task runs
    std::exception_ptr failure;
    std::optional<T> result;
    try {
        T value = co_await task();
        result.emplace(std::move(value));
    } catch (...) {
        failure = std::current_exception();
    }
    controller->dismiss();
    controller->dispose();
    controller->deleteLater();
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*result);
}

template <>
QCoro::Task<void> withElegantLoading<void>(QWidget* context, QString message, std::function<QCoro::Task<void>()> task);
