// Which editable buffer each document format gets: a builder per format, from the fetched bytes. The markdown
// buffer is registered from the start; the buffers of other formats register themselves (CSV, workbook). A
// format without a builder gets no buffer (`build` gives nullptr), and the panel then says "No buffer builder
// for format <format>".
#pragma once

#include "services/artifact_panel/document_format.h"

#include <QByteArray>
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
} // namespace BufferRegistry
