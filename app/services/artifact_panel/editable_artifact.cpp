#include "services/artifact_panel/editable_artifact.h"

#include "services/artifact_panel/editable_artifact_audio.h"

EditableArtifact::EditableArtifact(DocumentFormat format, std::optional<QByteArray> originalBytes, QObject* parent)
    : Artifact(parent)
    , format_(format)
    , originalBytes_(std::move(originalBytes))
{
}

EditableArtifact::~EditableArtifact() = default;

void EditableArtifact::markDirty()
{
    if (dirty_)
        return;
    dirty_ = true;
    changedNow();
}

void EditableArtifact::markClean(std::optional<QByteArray> newOriginalBytes)
{
    if (newOriginalBytes)
        originalBytes_ = std::move(newOriginalBytes);
    if (!dirty_)
        return;
    dirty_ = false;
    changedNow();
}

QCoro::Task<> EditableArtifact::flush()
{
    co_return;
}

void EditableArtifact::dispose()
{
    disposed_ = true;
    disconnect(this, nullptr, nullptr, nullptr);
}

void EditableArtifact::changedNow()
{
    if (!disposed_)
        notifyListeners();
}

EditableAudio::~EditableAudio() = default;
AudioEditTools::~AudioEditTools() = default;
