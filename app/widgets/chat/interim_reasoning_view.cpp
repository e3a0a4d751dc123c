#include "widgets/chat/interim_reasoning_view.h"

#include "widgets/reasoning/reasoning_box.h"

ReasoningViewHooks& ReasoningViewHooks::instance()
{
    static ReasoningViewHooks hooks;
    return hooks;
}

QWidget* makeReasoningView(const ReasoningViewInputs& inputs, QWidget* parent)
{
    if (const auto& factory = ReasoningViewHooks::instance().factory)
        if (QWidget* view = factory(inputs, parent))
            return view;
    return new ReasoningBox(inputs, nullptr, parent);
}
