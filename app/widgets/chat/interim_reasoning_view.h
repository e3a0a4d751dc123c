// The one factory of the transcript's reasoning timelines: every timeline above an answer or an
// interrupt card is built through `makeReasoningView`, which gives the rich `ReasoningBox`
// (widgets/reasoning/reasoning_box.h) unless a factory is put in `ReasoningViewHooks` (galleries, tests).
//
// Tests: `tests/chat_rows/`, `tests/reasoning/`.
#pragma once

#include "view_models/reasoning_timeline.h"

#include <functional>

class QWidget;

struct ReasoningViewHooks {
    std::function<QWidget*(const ReasoningViewInputs& inputs, QWidget* parent)> factory;
    static ReasoningViewHooks& instance();
};
QWidget* makeReasoningView(const ReasoningViewInputs& inputs, QWidget* parent = nullptr);
