// Where a tapped link in rendered markdown leads: the view's own interceptor, a connected-drive file, an
// in-app route, the artifact panel, or the browser.
//
// `handleMarkdownLinkTap(context, url, interceptor)`, in order: the interceptor (true ends it); a connected-drive
// file link (`parseSourceFileLink`, "/documents?source=...&open=...") opened in the viewer in an expanded layout (840 wide or more),
// else in the browser; a path starting with "/" pushed on the router (a failure is only logged "[MarkdownLink]
// in-app push failed for <url>: <error>"); `tryOpenMarkdownLinkInPanel`; else `launchMarkdownUrl`.
//
// `tryOpenMarkdownLinkInPanel` takes a link in an expanded layout when it parses, is not a drive or
// SharePoint web page and has a document format; it notes the panel's load generation, opens the link through
// `ArtifactPanelCalls::openFromUrl` titled by `markdownLinkTitle`, and on failure logs "[DocPanel] openFromUrl
// failed for ...", closes the panel when no newer load started, and shows "Could not open document" while the
// context still exists.
//
// `launchMarkdownUrl` opens only http, https and mailto addresses outside (web ones tagged with `withUtmSource`);
// any other scheme (file:, javascript:, custom handlers) is refused and logged.
//
// Seams: `MarkdownLinkHooks` (layout width, format detection, connected-drive files, closing the panel).
//
// Tests: `tests/markdown/markdown_links_test.cpp`.
#pragma once

#include "utils/source_file_link.h"

#include <QString>

#include <functional>
#include <optional>

class QRegularExpression;
class QUrl;
class QWidget;

struct MarkdownLinkHooks {
    // Whether the layout around `context` is expanded (default `ResponsiveUtils::isExpanded`).
    std::function<bool(const QWidget* context)> isExpanded;
    // The document format of a link, if any (default the link cards' detector).
    std::function<std::optional<QString>(const QString& url)> detectFormat;
    // Opens a connected-drive file in the viewer (`inViewer`) or its web page in the browser (start-up puts
    // `openSourceFileFromLink` here). Empty: the tap is only logged.
    std::function<void(QWidget* context, const SourceFileLink& link, bool inViewer)> openSourceFile;
    // Closes the panel when its load generation is still `generation`. Empty until the panel provides it.
    std::function<void(int generation)> closeIfStillOnGeneration;

    static MarkdownLinkHooks& instance();
    static void reset();
};

void handleMarkdownLinkTap(QWidget* context, const QString& url, const std::function<bool(const QString&)>& interceptor = {});
bool tryOpenMarkdownLinkInPanel(QWidget* context, const QString& url);
// Opens an http, https or mailto address outside; true when it was handed to the system.
bool launchMarkdownUrl(const QString& url);

// Web pages of drive services (not files).
bool isDriveWebPage(const QUrl& url);
// The panel title of a link: its last non-empty path segment ("PDF document" for a trailing "pdf" segment).
std::optional<QString> markdownLinkTitle(const QUrl& url);
// The address pattern of linked plain text: an address in parentheses after a space (group 1), or an address
// without its sentence-ending punctuation (the whole match).
const QRegularExpression& linkedTextUrlPattern();
