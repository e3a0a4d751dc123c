#include "widgets/artifact_formats/preview/preview_registration.h"

#include "services/artifact_panel/artifact_model.h"
#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/artifact_panel/read_only_artifacts.h"
#include "widgets/artifact_formats/preview/deck_artifact_view.h"
#include "widgets/artifact_formats/preview/deck_export.h"
#include "widgets/artifact_formats/preview/document_previews.h"
#include "widgets/artifact_formats/preview/media_artifact_views.h"
#include "widgets/artifact_panel/artifact_panel.h"
#include "widgets/artifact_panel/download_button.h"
#include "widgets/artifact_panel/panel_action.h"
#include "widgets/artifact_panel/panel_chrome.h"
#include "widgets/artifact_panel/panel_header.h"

#include <QPointer>

namespace {

QWidget* previewRegistrationBody(const OpenArtifact& open, ArtifactViewModeController*, QWidget* parent)
{
    const std::shared_ptr<Artifact>& artifact = open.artifact;
    if (auto image = std::dynamic_pointer_cast<ImageArtifact>(artifact))
        return new ImageArtifactView(image, open.backendArtifactId, open.refreshUrl, parent);
    if (auto video = std::dynamic_pointer_cast<VideoArtifact>(artifact))
        return new VideoArtifactView(video, open.backendArtifactId, open.refreshUrl, parent);
    if (auto pdf = std::dynamic_pointer_cast<PdfArtifact>(artifact))
        return new PdfArtifactView(pdf, open.backendArtifactId, open.refreshUrl, parent);
    if (auto docx = std::dynamic_pointer_cast<DocxArtifact>(artifact))
        return new DownloadOnlyArtifactView(docx->url(), DocumentFormat::docx, PanelGlyphs::kDocument, DocxArtifact::downloadSentence(),
                                            open.title, open.backendArtifactId, parent);
    if (auto pptx = std::dynamic_pointer_cast<PptxArtifact>(artifact))
        return new DownloadOnlyArtifactView(pptx->url(), DocumentFormat::pptx, PanelGlyphs::kPresentation, PptxArtifact::downloadSentence(),
                                            open.title, open.backendArtifactId, parent);
    if (auto deck = std::dynamic_pointer_cast<DeckArtifact>(artifact))
        return new DeckArtifactView(deck, parent);
    if (auto magazine = std::dynamic_pointer_cast<MagazineArtifact>(artifact))
        return new MagazineArtifactView(magazine, parent);
    return nullptr;
}

// The open artifact now, when it is still `artifact`.
template <typename T>
std::shared_ptr<T> previewRegistrationCurrent(const QPointer<ArtifactPanelController>& controller)
{
    if (!controller || !controller->current())
        return nullptr;
    return std::dynamic_pointer_cast<T>(controller->current()->artifact);
}

} // namespace

void fillPreviewDownloadOps(DownloadOps& ops, ArtifactPanelController* controller)
{
    const QPointer<ArtifactPanelController> live(controller);
    ops.exportDeck = [live](QWidget* report, QString format) -> QCoro::Task<> {
        auto deck = previewRegistrationCurrent<DeckArtifact>(live);
        if (!deck)
            co_return;
        const QString title = live->current()->title;
        const DeckExportFormat chosen = format == QLatin1String("pptx") ? DeckExportFormat::pptx
                                      : format == QLatin1String("png")  ? DeckExportFormat::png
                                                                         : DeckExportFormat::pdf;
        co_await exportDeckAs(QPointer<QWidget>(report), deck, chosen, title);
    };
    ops.exportMagazinePdf = [live](QWidget* report) -> QCoro::Task<> {
        auto magazine = previewRegistrationCurrent<MagazineArtifact>(live);
        if (!magazine)
            co_return;
        const QString title = live->current()->title;
        co_await exportMagazinePdf(QPointer<QWidget>(report), magazine, title);
    };
}

void installArtifactPreviews()
{
    ArtifactPanelBodyRegistry::add(&previewRegistrationBody);

    ArtifactPanelHeader::deckHistoryOpener() = [](QWidget* context, const OpenArtifact& open) {
        auto deck = std::dynamic_pointer_cast<DeckArtifact>(open.artifact);
        if (!deck)
            return;
        [[maybe_unused]] auto showing = DeckVersionHistorySheet::show(deck, QPointer<QWidget>(context), open.title);
    };

    const PanelActionRegistry::Factory previous = PanelActionRegistry::factory(PanelAction::openEditor);
    PanelActionRegistry::setFactory(PanelAction::openEditor, [previous](const PanelActionContext& context, QWidget* parent) -> QWidget* {
        if (context.artifact) {
            const OpenArtifact& open = *context.artifact;
            const QPointer<QWidget> anchor(context.header ? context.header : parent);
            const QString title = open.title;
            const std::optional<QString> conversation = context.conversationId;
            if (auto image = std::dynamic_pointer_cast<ImageArtifact>(open.artifact)) {
                std::function<void()> action;
                // The image editor works on a stored document.
                if (const std::optional<QString> backendId = open.backendArtifactId)
                    action = [anchor, image, backendId, conversation, title] {
                        if (anchor)
                            openImageEditor(anchor, *image, conversation, *backendId, title);
                    };
                return new OpenEditorButton(action, context.iconSize, parent);
            }
            if (auto deck = std::dynamic_pointer_cast<DeckArtifact>(open.artifact))
                return new OpenEditorButton([anchor, deck] {
                    if (anchor)
                        openDeckEditor(anchor, deck);
                }, context.iconSize, parent);
            if (auto magazine = std::dynamic_pointer_cast<MagazineArtifact>(open.artifact))
                return new OpenEditorButton([anchor, magazine] {
                    if (anchor)
                        openMagazineEditor(anchor, magazine);
                }, context.iconSize, parent);
        }
        return previous ? previous(context, parent) : nullptr;
    });
}
