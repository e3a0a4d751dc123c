// Which editable buffer each document format gets: a builder per format, from the fetched bytes. The markdown
// buffer is registered from the start; the buffers of other formats register themselves (CSV, workbook). A
// format without a builder gets no buffer (`build` gives nullptr), and the panel then says "No buffer builder
// for format <format>".
//
// A format whose reading is heavy (the workbook) also registers an asynchronous builder; `buildAsync` (what
// opening a document uses) prefers it, and falls back to the plain builder.
#pragma once

#include "services/artifact_panel/document_format.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class EditableArtifact;

struct BufferOptions {
    bool prettyPrintJson = false;
    std::optional<QString> sourceLanguage;
};

namespace BufferRegistry {
using Builder = std::function<std::shared_ptr<EditableArtifact>(const QByteArray& bytes, const BufferOptions& options)>;

// Replaces the builder of `format`; an empty builder removes it.
void registerBuilder(DocumentFormat format, Builder builder);
bool has(DocumentFormat format);
// The buffer for the bytes, or nullptr when the format has no builder (or the builder gave none).
std::shared_ptr<EditableArtifact> build(DocumentFormat format, const QByteArray& bytes, const BufferOptions& options = {});

using AsyncBuilder = std::function<QCoro::Task<std::shared_ptr<EditableArtifact>>(QByteArray bytes, BufferOptions options)>;
// Replaces the asynchronous builder of `format`; an empty builder removes it.
void registerAsyncBuilder(DocumentFormat format, AsyncBuilder builder);
// The asynchronous builder's buffer when the format has one, else `build`'s.
QCoro::Task<std::shared_ptr<EditableArtifact>> buildAsync(DocumentFormat format, QByteArray bytes, BufferOptions options = {});
} // namespace BufferRegistry
