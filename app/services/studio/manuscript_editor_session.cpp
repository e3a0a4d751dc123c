#include "services/studio/manuscript_editor_session.h"

#include "services/artifact_panel/artifact_io_errors.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/editable_artifact_audio.h"
#include "services/artifact_panel/markdown_buffer.h"

#include <utility>

ManuscriptEditorSession::ManuscriptEditorSession(std::shared_ptr<MarkdownBuffer> buffer, ArtifactPanelController* controller,
                                                 QObject* parent)
    : EditorSessionContract(parent)
    , buffer_(std::move(buffer))
    , controller_(controller)
{
    if (buffer_) {
        MarkdownBuffer* watched = buffer_.get();
        listening_ = connect(watched, &ChangeNotifier::changed, this, [this, watched] { emit dirtySignal(watched->isDirty()); });
    }
}

ManuscriptEditorSession::~ManuscriptEditorSession() { dispose(); }

bool ManuscriptEditorSession::isDirty() const { return buffer_ && buffer_->isDirty(); }

QCoro::Task<void> ManuscriptEditorSession::save()
{
    const QPointer<ArtifactPanelController> controller = controller_;
    if (!controller)
        throw ArtifactIOError(QStringLiteral("This document is no longer open."));
    co_await controller->saveToSource();
}

QCoro::Task<void> ManuscriptEditorSession::discard()
{
    if (buffer_)
        buffer_->revertToClean();
    co_return;
}

void ManuscriptEditorSession::dispose() { QObject::disconnect(listening_); }

AudioEditorSession::AudioEditorSession(std::shared_ptr<EditableAudio> artifact, ArtifactPanelController* controller,
                                       std::function<QString()> script, QString title, QObject* parent)
    : EditorSessionContract(parent)
    , artifact_(std::move(artifact))
    , controller_(controller)
    , script_(std::move(script))
    , title_(std::move(title))
{
    if (artifact_) {
        EditableAudio* watched = artifact_.get();
        listening_ = connect(watched, &ChangeNotifier::changed, this, [this, watched] { emit dirtySignal(watched->isDirty()); });
    }
}

AudioEditorSession::~AudioEditorSession() { dispose(); }

bool AudioEditorSession::isDirty() const { return artifact_ && artifact_->isDirty(); }

QCoro::Task<void> AudioEditorSession::save()
{
    const QPointer<ArtifactPanelController> controller = controller_;
    const std::shared_ptr<EditableAudio> artifact = artifact_;
    if (!controller || !artifact)
        throw ArtifactIOError(QStringLiteral("This audio is no longer open."));
    const std::optional<QString> script = script_ ? std::optional<QString>(script_()) : std::nullopt;
    const QString title = title_;
    co_await controller->saveArtifactAsNewDocument(artifact, artifact->format(), title, std::nullopt, script);
    artifact->markClean();
}

QCoro::Task<void> AudioEditorSession::discard()
{
    if (artifact_) {
        artifact_->resetAfterSave();
        artifact_->markClean();
    }
    co_return;
}

void AudioEditorSession::dispose() { QObject::disconnect(listening_); }
