// The number of dialogs and sheets open in the process. Every modal opener enters before it shows its
// modal and exits when the modal's result is in; the floating composer and the shell stand back while
// the count is above 0.
//
// Every opener except the unsaved-changes dialog enters `ModalPresence` before showing and exits when its result is
// in. `ModalSelectionArea` makes the labels inside selectable, except those of pressable controls
// (`ModalSelectionArea::markPressable(widget)` for your own).
#pragma once

#include "toolkit/value_notifier.h"

class ModalPresence {
public:
    static ModalPresence& instance()
    {
        static ModalPresence* presence = new ModalPresence();
        return *presence;
    }
    ValueNotifier<int>& count() { return count_; }
    void enter() { count_.setValue(count_.value() + 1); }
    void exit() { count_.setValue(qMax(0, count_.value() - 1)); }

private:
    ModalPresence() = default;
    ValueNotifier<int> count_ { 0 };
};
