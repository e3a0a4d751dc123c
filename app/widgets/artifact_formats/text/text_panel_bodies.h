// The artifact panel's body for text buffers: a markdown buffer (markdown, plain text, or source text with a
// language) shows in a `DocumentOutlineRail` that follows the panel's view mode (edit: the editor; preview: the
// reading view, or the code view for source text). Registered once with `ArtifactPanelBodyRegistry` at start-up
// by `registerTextPanelBodies()`.
#pragma once

#include <QWidget>

#include <memory>

class ArtifactViewModeController;
class DocumentOutlineRail;
class MarkdownBuffer;

class TextArtifactBody : public QWidget {
    Q_OBJECT
public:
    TextArtifactBody(std::shared_ptr<MarkdownBuffer> buffer, ArtifactViewModeController* mode, QWidget* parent = nullptr);
    DocumentOutlineRail* rail() const { return rail_; }

private:
    DocumentOutlineRail* rail_;
};

void registerTextPanelBodies();
