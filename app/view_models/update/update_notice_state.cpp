#include "view_models/update/update_notice_state.h"

#include "view_models/update/desktop_update_cta_state.h"

std::optional<QString> shortUpdateNotes(const std::optional<QString>& notes)
{
    if (!notes)
        return std::nullopt;
    const QString trimmed = notes->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.size() > 120)
        return trimmed.left(117) + QStringLiteral("...");
    return trimmed;
}

QString updateToastTitle(const QString& version)
{
    return QStringLiteral("Quenby Orlo %1 is ready").arg(version);
}

bool UpdateAnnouncementTracker::shouldAnnounce(const UpdateInfo* update, bool packaged)
{
    if (!update)
        return false;
    if (!update->download && !packaged)
        return false;
    if (lastAnnounced_ == update->version)
        return false;
    lastAnnounced_ = update->version;
    return true;
}

UpdateProgressCardState UpdateProgressCardState::from(const UpdateProgress& progress, const QString& availableVersion,
                                                      bool packaged)
{
    UpdateProgressCardState state;
    switch (progress.phase) {
    case UpdatePhase::Idle:
        return state;
    case UpdatePhase::Downloading:
        state.visible = true;
        state.title = availableVersion.isEmpty() ? QStringLiteral("Downloading update")
                                                 : QStringLiteral("Downloading Quenby Orlo ") + availableVersion;
        state.barFraction = qBound(0.0, progress.fraction.value_or(0.0), 1.0);
        state.percentText = QStringLiteral("%1%").arg(updatePercent(progress.fraction));
        return state;
    case UpdatePhase::Installing:
        if (!progress.message)
            return state;
        state.visible = true;
        state.title = QStringLiteral("Finishing update");
        state.text = progress.message;
        return state;
    case UpdatePhase::ReadyToInstall:
        state.visible = true;
        state.closable = true;
        state.title = QStringLiteral("Update ready");
        state.text = progress.message
            ? *progress.message
            : (packaged ? QStringLiteral("Restart, and Windows will install the update.")
                        : QStringLiteral("Restart to finish updating."));
        state.button = UpdateCardButton::RestartToUpdate;
        return state;
    case UpdatePhase::Error:
        state.visible = true;
        state.closable = true;
        state.title = QStringLiteral("Update failed");
        state.text = progress.error ? *progress.error : QStringLiteral("Something went wrong.");
        state.button = UpdateCardButton::TryAgain;
        return state;
    }
    return state;
}

UpdatePillState UpdatePillState::from(const UpdateInfo* update)
{
    if (!update)
        return {};
    return {true, QStringLiteral("Update available: v") + update->version, update->mandatory ? UpdatePillDot::Mandatory : UpdatePillDot::Accent};
}

UpdateCheckAnswer UpdateCheckAnswer::from(UpdateCheckOutcome outcome)
{
    switch (outcome) {
    case UpdateCheckOutcome::Available:
        return {UpdateCheckReaction::StartDownload, {}, {}};
    case UpdateCheckOutcome::UpToDate:
        return {UpdateCheckReaction::SuccessToast, QStringLiteral("You're on the latest version."), {}};
    case UpdateCheckOutcome::Error:
        return {UpdateCheckReaction::ErrorToast, QStringLiteral("Couldn't check for updates."), QStringLiteral("Please try again.")};
    }
    return {};
}
