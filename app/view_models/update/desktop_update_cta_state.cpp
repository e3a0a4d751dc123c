#include "view_models/update/desktop_update_cta_state.h"

#include <cmath>

int updatePercent(std::optional<double> fraction)
{
    return static_cast<int>(std::lround(fraction.value_or(0.0) * 100.0));
}

DesktopUpdateCtaState DesktopUpdateCtaState::from(const UpdateProgress& progress, const QString& label)
{
    switch (progress.phase) {
    case UpdatePhase::Idle:
        return {std::nullopt, label, UpdateCtaAction::RunAction};
    case UpdatePhase::Downloading:
        return {std::nullopt,
                progress.fraction ? QStringLiteral("Downloading… %1%").arg(updatePercent(progress.fraction))
                                  : QStringLiteral("Downloading…"),
                UpdateCtaAction::None};
    case UpdatePhase::ReadyToInstall:
        return {progress.message, QStringLiteral("Restart to update"), UpdateCtaAction::RestartToUpdate};
    case UpdatePhase::Installing:
        return {progress.message, QStringLiteral("Restarting…"), UpdateCtaAction::None};
    case UpdatePhase::Error:
        return {progress.error, QStringLiteral("Try again"), UpdateCtaAction::RunAction};
    }
    return {std::nullopt, label, UpdateCtaAction::RunAction};
}

ForceUpdateBlockerTexts ForceUpdateBlockerTexts::from(const UpdateInfo* update)
{
    ForceUpdateBlockerTexts texts;
    texts.heading = QStringLiteral("A required update is available");
    texts.explanation = update && !update->version.isEmpty()
        ? QStringLiteral("Version %1 includes critical improvements. Please update to keep using Quenby Orlo.").arg(update->version)
        : QStringLiteral("This version is no longer supported. Please update to keep using Quenby Orlo.");
    if (update && update->notes && !update->notes->isEmpty())
        texts.notes = update->notes;
    texts.ctaLabel = QStringLiteral("Check for Update");
    return texts;
}
