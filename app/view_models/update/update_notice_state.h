// What the shell's update notices show, decided without widgets: the update toast (and which updates
// it announces), the progress card, the update pill and the answer to "Check for Updates…".
#pragma once

#include "services/update/update_records.h"

#include <QString>

#include <optional>

// ---- the update toast ----

// The release notes as the toast shows them: trimmed; none when empty; cut to 117 characters and "..."
// when longer than 120.
std::optional<QString> shortUpdateNotes(const std::optional<QString>& notes);
// "Quenby Orlo <version> is ready".
QString updateToastTitle(const QString& version);

// Remembers the version announced last; announces an update once, and only when it can be installed
// (it has a download, or the app is a package that Windows updates).
class UpdateAnnouncementTracker {
public:
    bool shouldAnnounce(const UpdateInfo* update, bool packaged);

private:
    std::optional<QString> lastAnnounced_;
};

// ---- the progress card ----

enum class UpdateCardButton { None, RestartToUpdate, TryAgain };

struct UpdateProgressCardState {
    bool visible = false;
    QString title;
    bool closable = false;                 // the × that sets the phase back to idle
    std::optional<double> barFraction;     // the download bar (phase downloading)
    QString percentText;                   // "42%"
    std::optional<QString> text;           // message or error line
    UpdateCardButton button = UpdateCardButton::None;

    static UpdateProgressCardState from(const UpdateProgress& progress, const QString& availableVersion, bool packaged);
};

// ---- the pill in the left rail ----

// The dot in the pill's corner: red for a mandatory update, the accent colour otherwise (the widget
// resolves the colour from the design tokens).
enum class UpdatePillDot { Accent, Mandatory };

struct UpdatePillState {
    bool visible = false;
    QString tooltip;  // "Update available: v<version>"
    UpdatePillDot dot = UpdatePillDot::Accent;

    static UpdatePillState from(const UpdateInfo* update);
};

// ---- "Check for Updates…" ----

enum class UpdateCheckReaction { StartDownload, SuccessToast, ErrorToast };

struct UpdateCheckAnswer {
    UpdateCheckReaction reaction = UpdateCheckReaction::ErrorToast;
    QString title;   // of the toast
    QString message; // of the toast (error only)

    static UpdateCheckAnswer from(UpdateCheckOutcome outcome);
};
