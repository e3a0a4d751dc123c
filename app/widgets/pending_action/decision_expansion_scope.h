// Which one decision row of a list is unfolded. The list's host owns a DecisionExpansionValue (the
// pending-action id of the unfolded row, or none) and wraps the list in a DecisionExpansionScope; the rows
// below find it and share it, so unfolding one row folds the others. A list built anew with a new value
// starts with nothing unfolded.
//
// Rows use a DecisionRowFold: unfolded when the scope's value is the row's id; unfolding sets the value
// to the id; folding clears the value only when it still is the row's id. Without a scope above it, a
// row keeps its own flag and rows fold independently.
//
// Tests: tests/approval_around/decisions_section_test.cpp.
#pragma once

#include "toolkit/value_notifier.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

using DecisionExpansionValue = ValueNotifier<std::optional<QString>>;

class DecisionExpansionScope : public QWidget {
    Q_OBJECT
public:
    // Holds `child` (may be nullptr) filling the scope; the host keeps `value` alive as long as the scope.
    DecisionExpansionScope(DecisionExpansionValue* value, QWidget* child, QWidget* parent = nullptr);

    DecisionExpansionValue* value() const { return value_; }

    // The nearest scope's value above `context`, or nullptr; `onChange` (when given) runs on every later
    // change of the value for as long as `context` lives. Rows use it while drawing.
    static DecisionExpansionValue* maybeOf(QWidget* context, std::function<void()> onChange = {});
    // The same value without subscribing. Rows use it in event handlers.
    static DecisionExpansionValue* readOf(const QWidget* context);

private:
    QPointer<DecisionExpansionValue> value_;
};

// The fold state of one decision row. Binds to the scope above `row` on first use (rows are often made
// before they are placed in the list).
class DecisionRowFold : public QObject {
    Q_OBJECT
public:
    // `onChanged` runs when the row's unfolded state changes (by the row itself or by another row).
    DecisionRowFold(QWidget* row, QString pendingActionId, std::function<void()> onChanged = {});

    bool unfolded();
    void setUnfolded(bool unfolded);
    void toggle() { setUnfolded(!unfolded()); }

private:
    DecisionExpansionValue* bind();

    QPointer<QWidget> row_;
    QString id_;
    std::function<void()> onChanged_;
    QPointer<DecisionExpansionValue> scope_;
    bool bound_ = false;
    bool ownUnfolded_ = false;
    bool lastUnfolded_ = false;
};
