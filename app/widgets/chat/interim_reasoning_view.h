// The reasoning timeline of an answer until the rich timeline exists: a one-line header (the live status
// or "Thinking…" while the turn runs, else the thinking duration or "Reasoning") that folds open the
// rounds' reasoning text, their steps and the sources the tools read. Open while running, folded once the
// answer is settled. Every transcript timeline is built through `makeReasoningView` so the rich view
// replaces one factory.
//
// Tests: `tests/chat_rows/`.
#pragma once

#include "theme/pressable_widget.h"
#include "view_models/reasoning_timeline.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class InterimReasoningView : public QWidget {
    Q_OBJECT
public:
    explicit InterimReasoningView(ReasoningViewInputs inputs, QWidget* parent = nullptr);

    // The header's text for these inputs.
    static QString headerText(const ReasoningViewInputs& inputs);
    bool isOpen() const { return open_; }
    void setOpen(bool open);

private:
    void rebuildDetails();

    ReasoningViewInputs inputs_;
    bool open_;
    QPointer<QWidget> details_;
    PressableWidget* header_;
};

// The timeline factory: the rich view once it is plugged in, else the interim one.
struct ReasoningViewHooks {
    std::function<QWidget*(const ReasoningViewInputs& inputs, QWidget* parent)> factory;
    static ReasoningViewHooks& instance();
};
QWidget* makeReasoningView(const ReasoningViewInputs& inputs, QWidget* parent = nullptr);
