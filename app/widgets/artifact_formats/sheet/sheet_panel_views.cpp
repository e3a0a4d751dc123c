#include "widgets/artifact_formats/sheet/sheet_panel_views.h"

#include "services/artifact_panel/artifact_model.h"
#include "services/artifact_panel/csv_buffer.h"
#include "services/artifact_panel/workbook_buffer.h"
#include "widgets/artifact_formats/sheet/csv_grid.h"
#include "widgets/artifact_formats/sheet/xlsx_viewer.h"
#include "widgets/artifact_panel/artifact_panel.h"

void registerSheetPanelViews()
{
    registerSheetBuffers();
    ArtifactPanelBodyRegistry::add([](const OpenArtifact& artifact, ArtifactViewModeController*, QWidget* parent) -> QWidget* {
        if (auto csv = std::dynamic_pointer_cast<CsvBuffer>(artifact.artifact))
            return new CsvGrid(csv, parent);
        if (auto workbook = std::dynamic_pointer_cast<XlsxBuffer>(artifact.artifact))
            return new XlsxViewer(workbook, parent);
        return nullptr;
    });
}
