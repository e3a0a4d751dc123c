// The note a scoped feature page shows under its title, saying how its data answered the dashboard pick, worded
// the same on every page: nothing for `PickAnswer::none`; for `narrowed`, "Focused on " + the label of the current
// pick when there is one with a non-empty label, else "Focused"; for `wholeBusiness`, "Whole business" (whatever
// the pick). The scope context is read once (the nearest `ScopeContextViewModel` of `context`); the calling page
// rebuilds for its own reasons.
//
// Tests: `tests/home_pages/scope_pick_note_test.cpp`.
#pragma once

#include "models/dashboard_pick.h"

#include <QString>

#include <optional>

class QWidget;
class ScopeContextViewModel;

std::optional<QString> pickNote(const QWidget* context, PickAnswer answer);
// The same with the scope context given (none: no current pick).
std::optional<QString> pickNote(const ScopeContextViewModel* scope, PickAnswer answer);
