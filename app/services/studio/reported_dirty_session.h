// Edit sessions of editors whose edits live in an embedded web editor (picture, video compose): the page
// reports the dirty flag (`reportDirty`) when its web editor reports a change, false when it resets its
// editor and after a successful save. A repeated flag is emitted once; nothing is emitted after `dispose`.
// `save` runs the page's save callback; `discard` has nothing to drop (the web editor holding the edits
// closes with the page).
#pragma once

#include "services/studio/editor_session_contract.h"

#include <functional>

class ReportedDirtySession : public EditorSessionContract {
    Q_OBJECT
public:
    using SaveCallback = std::function<QCoro::Task<void>()>;

    explicit ReportedDirtySession(SaveCallback save, QObject* parent = nullptr);
    ~ReportedDirtySession() override;

    bool isDirty() const override { return dirty_; }
    QCoro::Task<void> save() override;
    QCoro::Task<void> discard() override;

    void reportDirty(bool dirty);
    // Closes the signal: later reports change nothing and emit nothing.
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    SaveCallback save_;
    bool dirty_ = false;
    bool disposed_ = false;
};

class ImageEditorSession : public ReportedDirtySession {
    Q_OBJECT
public:
    using ReportedDirtySession::ReportedDirtySession;
};

class VideoComposeSession : public ReportedDirtySession {
    Q_OBJECT
public:
    using ReportedDirtySession::ReportedDirtySession;
};
