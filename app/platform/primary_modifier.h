// The one test of the multi-select and shortcut modifier: either Control key. Meta, Alt and Shift never
// count. Used by the documents page's keys (Ctrl+A, Ctrl-click) and the desktop input bar (Ctrl+V).
//
// Tests: tests/documents_client/list_selection_test.cpp.
#pragma once

#include <Qt>

// Whether the modifiers held include Control.
bool primaryModifierPressed(Qt::KeyboardModifiers held);
// The same, read from the keyboard's state at the moment of the call.
bool primaryModifierPressed();
