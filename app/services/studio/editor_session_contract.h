// What a full-screen studio editor hands its frame (StudioScaffold) so that the frame can show the dirty
// state, save and discard without knowing the editor.
//
// - `isDirty()`: the document has unsaved edits.
// - `dirtySignal(bool)`: a value each time the editor reports its dirty state (any number of listeners).
// - `save()`: saves; throws on failure. The frame treats `StaleDocumentException` (the copy changed
//   elsewhere) and `StudioSaveRejected` (the back end refused the edit) specially, anything else as a plain
//   failure.
// - `discard()`: drops the unsaved edits.
//
// Implementations: ImageEditorSession and VideoComposeSession (reported_dirty_session.h),
// ManuscriptEditorSession (manuscript_editor_session.h). The editor page owns its session.
#pragma once

#include <QObject>

#include <QCoroTask>

class EditorSessionContract : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~EditorSessionContract() override;

    virtual bool isDirty() const = 0;
    virtual QCoro::Task<void> save() = 0;
    virtual QCoro::Task<void> discard() = 0;

signals:
    void dirtySignal(bool dirty);
};
