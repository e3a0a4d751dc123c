// Puts the spreadsheet editor (CSV buffers) and the workbook viewer (workbook buffers) into the artifact
// panel's body (`ArtifactPanelBodyRegistry`), and the CSV and workbook buffers into `BufferRegistry`.
// Start-up calls it once (startup/artifact_panel_wiring.cpp).
#pragma once

void registerSheetPanelViews();
