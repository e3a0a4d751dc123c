// How the panel shows a markdown document: `preview` (rendered) or `edit` (the text being edited).
// `ArtifactViewModeController` holds the mode for as long as the panel lives (not per artifact); the header's
// toggle and the markdown body share one instance, so they always agree. It starts at `preview` and emits
// changed() only when the mode really changes.
#pragma once

#include "toolkit/value_notifier.h"

enum class ArtifactViewMode { preview, edit };

class ArtifactViewModeController : public ValueNotifier<ArtifactViewMode> {
public:
    explicit ArtifactViewModeController(QObject* parent = nullptr)
        : ValueNotifier<ArtifactViewMode>(ArtifactViewMode::preview, parent)
    {
    }
    ArtifactViewMode mode() const { return value(); }
    void setMode(ArtifactViewMode mode) { setValue(mode); }
};
