// The edit sessions of the documents the panel controller holds, for the studio frame:
// - ManuscriptEditorSession (the manuscript workspace): dirty is the markdown buffer's flag and follows
//   its notifications; save writes back in place under the write lease (`saveToSource`, which raises
//   StaleDocumentException on a newer stored copy); discard returns the buffer to its last saved text.
// - AudioEditorSession (the audio editor): dirty is the edited audio's flag; save never overwrites the
//   original: it saves a copy as a new document (with the narration script from the getter) and marks the
//   edited audio clean; discard resets every edit and marks it clean.
// `dispose` stops listening and closes the signal. The editor page owns its session.
#pragma once

#include "services/studio/editor_session_contract.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class ArtifactPanelController;
class EditableAudio;
class MarkdownBuffer;

class ManuscriptEditorSession : public EditorSessionContract {
    Q_OBJECT
public:
    ManuscriptEditorSession(std::shared_ptr<MarkdownBuffer> buffer, ArtifactPanelController* controller,
                            QObject* parent = nullptr);
    ~ManuscriptEditorSession() override;

    bool isDirty() const override;
    QCoro::Task<void> save() override;
    QCoro::Task<void> discard() override;
    void dispose();

private:
    std::shared_ptr<MarkdownBuffer> buffer_;
    QPointer<ArtifactPanelController> controller_;
    QMetaObject::Connection listening_;
};

class AudioEditorSession : public EditorSessionContract {
    Q_OBJECT
public:
    AudioEditorSession(std::shared_ptr<EditableAudio> artifact, ArtifactPanelController* controller,
                       std::function<QString()> script, QString title, QObject* parent = nullptr);
    ~AudioEditorSession() override;

    bool isDirty() const override;
    QCoro::Task<void> save() override;
    QCoro::Task<void> discard() override;
    void dispose();

private:
    std::shared_ptr<EditableAudio> artifact_;
    QPointer<ArtifactPanelController> controller_;
    std::function<QString()> script_;
    QString title_;
    QMetaObject::Connection listening_;
};
