// The live text of an editable text document and its selection, shared by the buffer that owns it and the
// editor that shows it. Every change of the text or the selection (a pure cursor move too) emits `changed()`
// once; setting what is already there emits nothing.
//
//     DocumentTextController controller(QStringLiteral("# Title"));
//     controller.setText(QStringLiteral("# Title!"));   // changed(); the selection is kept inside the text
//     controller.setSelection(3, 3);                   // changed()
//
// The selection is the base and extent offsets in UTF-16 code units, -1 for none. After `dispose` nothing
// changes and nothing is emitted.
#pragma once

#include "toolkit/change_notifier.h"

#include <QString>

class DocumentTextController : public ChangeNotifier {
    Q_OBJECT
public:
    explicit DocumentTextController(QString text = {}, QObject* parent = nullptr);

    const QString& text() const { return text_; }
    int selectionBase() const { return base_; }
    int selectionExtent() const { return extent_; }

    // Replaces the text; a selection that no longer fits is pulled to the end of the new text.
    void setText(const QString& text);
    // Moves the selection (clamped to -1 .. length).
    void setSelection(int base, int extent);
    // Text and selection at once, one notification.
    void setValue(const QString& text, int base, int extent);

    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    QString text_;
    int base_ = -1;
    int extent_ = -1;
    bool disposed_ = false;
};
