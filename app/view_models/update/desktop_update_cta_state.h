// What the required-update screen shows, decided without widgets: the texts of the screen and, for
// each update phase, the line above its button, the button's label and what pressing it does.
//
// What the views show is decided in `view_models/update/`: `DesktopUpdateCtaState` and `ForceUpdateBlockerTexts`
// (required-update screen), `UpdateProgressCardState`, `UpdatePillState`, `shortUpdateNotes` / `updateToastTitle` /
// `UpdateAnnouncementTracker` (update toast) and `UpdateCheckAnswer` ("Check for Updates…"). The pill's dot is
// `UpdatePillDot` (Accent / Mandatory); the widget takes `AppTheme::accent()` / `AppTheme::danger()`.
#pragma once

#include "services/update/update_records.h"

#include <QString>

#include <optional>

enum class UpdateCtaAction {
    None,           // the button is disabled
    RunAction,      // the control's own action (prepare the update)
    RestartToUpdate // apply the prepared update
};

struct DesktopUpdateCtaState {
    std::optional<QString> line; // small text above the button
    QString buttonLabel;
    UpdateCtaAction action = UpdateCtaAction::None;

    bool enabled() const { return action != UpdateCtaAction::None; }
    bool operator==(const DesktopUpdateCtaState&) const = default;

    // The control for `progress`; `label` is its label in the idle phase ("Check for Update").
    static DesktopUpdateCtaState from(const UpdateProgress& progress, const QString& label);
};

struct ForceUpdateBlockerTexts {
    QString heading;
    QString explanation;
    std::optional<QString> notes; // shown in a card when not empty
    QString ctaLabel;

    static ForceUpdateBlockerTexts from(const UpdateInfo* update);
};

// "Downloading… 42%" style percentages: the fraction times 100, rounded to the nearest integer.
int updatePercent(std::optional<double> fraction);
