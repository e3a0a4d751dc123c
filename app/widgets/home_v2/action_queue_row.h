// One line of a home card's action queue: a dot, who the item answers with its badges and age, a
// warning when the draft could not be prepared, a one-line context and the phase mark (chevron, spinner
// or check). The line is one pressable control that opens and closes the row, only while the item is
// idle; an open idle row shows its expansion under it: the context, a hint about what may be sent, the
// draft, the card's error line, and either "Edit" and the send button or the question's answers.
//
// The row keeps no state of its own: the card rebuilds it from the item, its phase and its flags.
#pragma once

#include "models/home/widget_action_queue.h"
#include "services/dashboard/action_queue_sends.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

struct QuestionAnswerResult;
class PressableWidget;

struct ActionQueueRowParams {
    ActionItem item;
    QColor accent;
    action_queue::ItemPhase phase = action_queue::ItemPhase::idle;
    bool expanded = false;
    std::optional<QString> error;
    QDateTime now; // for the age line
    std::function<void()> onToggle;
    std::function<void()> onApprove;
    std::function<void(const QuestionAnswerResult& result)> onAnswered;
    std::function<void()> onOpen; // absent: nothing of the row opens the item
};

class ActionQueueRow : public QWidget {
    Q_OBJECT
public:
    explicit ActionQueueRow(ActionQueueRowParams params, QWidget* parent = nullptr);

    static bool isTemplateRequired(const ActionItem& item);
    // "VIP", then "Template" or "Reply drafted".
    static QStringList badgesFor(const ActionItem& item);
    // The italic hint of the expansion, none when there is nothing to say.
    static std::optional<QString> hintFor(const ActionItem& item);
    // The payload's "answerPath" when it is non-empty text.
    static std::optional<QString> answerPathOf(const ActionItem& item);

    const ActionQueueRowParams& params() const { return params_; }
    PressableWidget* line() const { return line_; }
    // Null while the expansion is not shown.
    QWidget* expansion() const { return expansion_; }
    // The send (or open) button and "Edit"; null when not shown.
    PressableWidget* accentAction() const { return accent_; }
    PressableWidget* editAction() const { return edit_; }
    QWidget* answers() const { return answers_; }

private:
    QWidget* buildExpansion();

    ActionQueueRowParams params_;
    PressableWidget* line_ = nullptr;
    QPointer<QWidget> expansion_;
    QPointer<PressableWidget> accent_;
    QPointer<PressableWidget> edit_;
    QPointer<QWidget> answers_;
};
