// Open artifacts for the panel's tests: inline markdown buffers, a PDF and a picture, ready for
// `ArtifactPanelController::open`.
#pragma once

#include "services/artifact_panel/artifact_model.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "services/artifact_panel/artifact_player.h"
#include "services/artifact_panel/read_only_artifacts.h"

inline OpenArtifact panelTestMarkdown(const QString& id, const QString& text, const QString& title = QStringLiteral("notes.md"))
{
    OpenArtifact artifact;
    artifact.id = id;
    artifact.title = title;
    artifact.formatHint = DocumentFormat::markdown;
    artifact.artifact = MarkdownBuffer::fromBytes(text.toUtf8());
    return artifact;
}

inline OpenArtifact panelTestReadOnly(const QString& id, DocumentFormat format, std::shared_ptr<Artifact> buffer,
                                      std::optional<QString> backendId, std::optional<QString> fromConversation)
{
    OpenArtifact artifact;
    artifact.id = id;
    artifact.title = QStringLiteral("Lease.pdf");
    artifact.formatHint = format;
    artifact.source = UrlSource { QStringLiteral("https://files.example.com/lease.pdf"), std::nullopt };
    artifact.artifact = std::move(buffer);
    artifact.backendArtifactId = std::move(backendId);
    artifact.openedFromConversationId = std::move(fromConversation);
    return artifact;
}
