// The kit's confirmation dialog: a title, a body (text, or a widget of the caller's), and a row with the
// cancel text button and the confirm button. Dismissible by a click outside or Esc; counted as an open
// modal while shown.
//
//     ElegantConfirmOptions options;
//     options.body = "This cannot be undone.";
//     options.destructive = true;
//     const std::optional<bool> answer = co_await showElegantConfirm("Delete", this, "Delete the note?", options);
//     if (answer.value_or(false)) ...
//
// Dialogs (`elegant_confirm.h`, `elegant_dialog.h`): `showElegantConfirm(confirmLabel, context, title,
// ElegantConfirmOptions{body, bodyWidget, cancelLabel, destructive})` → true / false / nothing (dismissed);
// `showElegantInfoDialog(message, context, title, dismissLabel = "OK")`; `showElegantUnsavedChanges(message,
// context, title = "Unsaved changes")` → `UnsavedChangesChoice` or nothing (treat as cancel; not counted as a
// modal); `showElegantProgressDialog(builder, context)` (not dismissible; the content closes itself with
// `closeElegantDialog(widget, result)`); `ElegantLoadingController(context, message)` with `show()`, `dismiss()`,
// `dispose()`, `setMessage()`; `withElegantLoading<T>(context, message, [] { return task(); })` closes the wait and
// rethrows the task's error. All draw in `ElegantDialogFrame` (a lifted card at most 420 wide, 320 for loading, 20
// from the window's edges). `OverlayHost::showDialog(content, options, margin)` takes a margin of its own.
#pragma once

#include "theme/ui/elegant/dialogs/elegant_dialog.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

struct ElegantConfirmOptions {
    QString body;
    QWidget* bodyWidget = nullptr;     // shown instead of `body`; the dialog takes it
    QString cancelLabel = QStringLiteral("Cancel");
    bool destructive = false;
};

// The dialog as the overlay shows it: the kit's dialog frame around the question and its buttons.
class ElegantConfirmDialog : public ElegantDialogFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = ElegantDialogFrame::kMaxWidth;

    ElegantConfirmDialog(const QString& confirmLabel, const QString& title, ElegantConfirmOptions options,
                         QWidget* parent = nullptr);
};

// True from the confirm button, false from the cancel button, nothing when dismissed (or when `context`
// has no window to show it over). Only true means consent.
QCoro::Task<std::optional<bool>> showElegantConfirm(QString confirmLabel, QWidget* context, QString title,
                                                    ElegantConfirmOptions options = {});
