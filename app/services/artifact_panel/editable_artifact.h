// The base of the panel's editable buffers (markdown, CSV, workbook, editable audio). It keeps the bytes it was
// built from or last saved (`originalBytes`) and a dirty flag, and notifies its listeners on every edit.
//
// `flush` completes pending edits before a save (at once for the text buffers); `serialize` gives the current
// content's bytes in the buffer's own format. `markClean(newOriginalBytes)` stores the bytes when given and,
// when dirty, clears the flag and notifies; `markDirty` sets it (notifying when it changed). After `dispose`
// nothing notifies.
#pragma once

#include "services/artifact_panel/artifact_model.h"

#include <QByteArray>

#include <QCoroTask>

#include <optional>

class EditableArtifact : public Artifact {
    Q_OBJECT
public:
    explicit EditableArtifact(DocumentFormat format, std::optional<QByteArray> originalBytes = std::nullopt,
                              QObject* parent = nullptr);
    ~EditableArtifact() override;

    DocumentFormat format() const { return format_; }
    bool isEditable() const override { return true; }

    const std::optional<QByteArray>& originalBytes() const { return originalBytes_; }
    bool isDirty() const { return dirty_; }
    void markDirty();
    // The markdown buffer first takes its live text as its clean text.
    virtual void markClean(std::optional<QByteArray> newOriginalBytes = std::nullopt);

    // Completes when pending edits are in the content; throws when they cannot be (the editable audio).
    virtual QCoro::Task<> flush();
    // The content as another format's bytes where the buffer offers that (a CSV buffer as a markdown table);
    // none otherwise, and the export then takes `serialize()`.
    virtual std::optional<QByteArray> serializeAs(DocumentFormat format) const
    {
        Q_UNUSED(format);
        return std::nullopt;
    }

    void dispose() override;
    bool isDisposed() const { return disposed_; }

protected:
    // Notifies unless disposed.
    void changedNow();

private:
    DocumentFormat format_;
    std::optional<QByteArray> originalBytes_;
    bool dirty_ = false;
    bool disposed_ = false;
};
