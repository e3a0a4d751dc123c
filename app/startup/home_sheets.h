// Fills the home cards' sheet openers (HomeSectionSheets::hooks(): memory review, tracking health, feed
// placement) with the real sheets.
#pragma once

void installHomeSheets();
