// Where the artifact side panel may stay open, and the location of the top page, as the shell's session
// guard reads them.
//
// Artifact panel scope: `topRouteUri(router)`, `artifactPanelSurvivesRoute(location)`.
//
// Tests: `tests/shell_menus/`; shots `ccc_counts_*`, `menu_count_chip_*`, `right_tooltip_*`,
// `widget_failure_toasts_*`.
#pragma once

#include <QString>

class Router;

// The full location (path and query) of the router's top page, a pushed page included.
QString topRouteUri(const Router& router);

// True for the full-screen document editors ("/documents/…/editor", "/compose", "/scenes"), for
// "/unified-home" with a non-empty `conversationId`, and for the conversation locations ("/chat/abc",
// not "/chatx"); false for every other location.
bool artifactPanelSurvivesRoute(const QString& location);
