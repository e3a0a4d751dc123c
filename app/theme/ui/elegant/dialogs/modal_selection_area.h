// Makes the text of a dialog or sheet selectable: every label inside the area (made now or later) can be
// selected with the pointer and copied through the usual context menu. Labels that belong to a control
// that takes presses (buttons, rows with their own tap) are left alone, so presses still reach the control.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

class ModalSelectionArea : public QWidget {
    Q_OBJECT
public:
    explicit ModalSelectionArea(QWidget* child = nullptr, QWidget* parent = nullptr);

    // The area owns its child; setting one replaces (and deletes) the previous one.
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    // Marks the labels inside as selectable again (done on show and on every layout change).
    void refreshSelection();
    // True when `label` inside `area` is a text of its own and not part of a pressable control.
    static bool isSelectableText(const QLabel* label, const QWidget* area);
    // Marks `widget` (and everything inside it) as a pressable control whose labels stay unselectable.
    static void markPressable(QWidget* widget);

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> child_;
};
