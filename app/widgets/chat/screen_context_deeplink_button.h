// Opens a new conversation about the page in front, to add a goal: the page's snapshot builder is asked
// for a snapshot with the intent `addGoal`, and "/conversation/new" is pushed over the current page with a
// hand-off that carries that snapshot (none when the builder gives none) and the initial text as the
// composer's draft. Nothing is sent until the user sends; the snapshot then goes with the first turn.
//
// Callers: the goals page with `kAddGoalText` and its own snapshot builder; the goal library with that
// text, the entry's trimmed intent and a space.
#pragma once

#include "shell/composer_handoff.h"
#include "state/active_screen_context.h"

#include <QString>

class QWidget;

class ScreenContextDeeplinkButton {
public:
    ScreenContextDeeplinkButton() = delete;

    static QString addGoalText() { return QStringLiteral("I'd like to add a goal \u2014 "); }

    // The hand-off summon pushes.
    static ComposerHandoff handoffFor(const QString& initialText, const ScreenSnapshotBuilder::Build& builder);
    // Pushes "/conversation/new" on the router above `context`; logs and does nothing without one.
    static void summon(QWidget* context, const QString& initialText, const ScreenSnapshotBuilder::Build& builder);
};
