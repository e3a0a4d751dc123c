#include "widgets/artifact_formats/text/text_panel_bodies.h"

#include "services/artifact_panel/artifact_model.h"
#include "services/artifact_panel/markdown_buffer.h"
#include "widgets/artifact_formats/text/document_outline_rail.h"
#include "widgets/artifact_panel/artifact_panel.h"
#include "widgets/artifact_panel/view_mode.h"

#include <QPointer>
#include <QVBoxLayout>

TextArtifactBody::TextArtifactBody(std::shared_ptr<MarkdownBuffer> buffer, ArtifactViewModeController* mode, QWidget* parent)
    : QWidget(parent)
    , rail_(new DocumentOutlineRail(std::move(buffer), mode && mode->mode() == ArtifactViewMode::edit, this))
{
    setObjectName(QStringLiteral("TextArtifactBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rail_);
    if (mode) {
        QPointer<ArtifactViewModeController> watched(mode);
        connect(mode, &ChangeNotifier::changed, this, [this, watched] {
            if (watched)
                rail_->setEditing(watched->mode() == ArtifactViewMode::edit);
        });
    }
}

void registerTextPanelBodies()
{
    ArtifactPanelBodyRegistry::add([](const OpenArtifact& artifact, ArtifactViewModeController* mode, QWidget* parent) -> QWidget* {
        auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(artifact.artifact);
        if (!buffer)
            return nullptr;
        return new TextArtifactBody(std::move(buffer), mode, parent);
    });
}
