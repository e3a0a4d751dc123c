#include "widgets/dashboard/scope_pick_note.h"

#include "toolkit/app_scope.h"
#include "view_models/shell/scope_context_view_model.h"

std::optional<QString> pickNote(const QWidget* context, PickAnswer answer)
{
    AppScope* scope = context ? AppScope::of(context) : nullptr;
    return pickNote(scope ? scope->model<ScopeContextViewModel>() : nullptr, answer);
}

std::optional<QString> pickNote(const ScopeContextViewModel* scope, PickAnswer answer)
{
    switch (answer) {
    case PickAnswer::none:
        return std::nullopt;
    case PickAnswer::wholeBusiness:
        return QStringLiteral("Whole business");
    case PickAnswer::narrowed:
        break;
    }
    const std::optional<DashboardPick> pick = scope ? scope->currentPick() : std::nullopt;
    if (pick && !pick->label.isEmpty())
        return QStringLiteral("Focused on ") + pick->label;
    return QStringLiteral("Focused");
}
