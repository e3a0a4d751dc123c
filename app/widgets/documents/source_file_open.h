// Opening a file of a connected drive: in the artifact panel when the server can serve it in a format the
// panel shows, else its page in the drive's own web site, in the system browser.
//
// - `openSourceFileInViewer(context, itemId, name, sourceId, pageLink)`: starts a load on the live panel
//   controller labelled with the name ("File" when empty) and notes its load generation; asks the server how
//   to open the item (`DocumentService::openSourceItem`). A newer load on the panel (the generation moved)
//   takes the panel away from this open, which then changes nothing. When `context` is gone by the answer,
//   the panel is let go. An answer without a content address, or with a format the panel does not show
//   (only "image", "pdf", "docx", "pptx", "xlsx", "csv", "markdown", "video", "audio"), lets the panel go,
//   shows the answer's reason as an info toast and opens the first non-empty of `pageLink` and the answer's
//   `webViewLink`. Otherwise the content opens through `openFromUrl` titled with the answer's name (else
//   `name`). A failed request ends the panel's load with the friendly message of the error. Never throws.
// - Letting go: only while the generation is still the one noted: with nothing open the panel closes,
//   otherwise its load failure is dismissed and the load cancelled, so that the artifact open before shows.
// - `openSourceFileInBrowser(context, itemId, sourceId)`: asks the server the same and opens its
//   `webViewLink`; a failure shows "I couldn't open this file" with the friendly message.
// - Pages go to the system browser only as http or https addresses (`isSafeOutsideAddress`); no link, any
//   other address, or a launch the system refused shows "I couldn't open this file" while `context` lives.
// - `openSourceFileFromLink`: the markdown views' opener of a drive-file link (`MarkdownLinkHooks`).
//
// Diagnostics: "[SourceFileOpen] <what> failed: <error>".
//
// Tests: tests/source_browser/source_file_open_test.cpp (against the stand-in service).
#pragma once

#include "utils/source_file_link.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

QCoro::Task<> openSourceFileInViewer(QWidget* context, QString itemId, QString name, QString sourceId,
                                     std::optional<QString> pageLink = std::nullopt);
QCoro::Task<> openSourceFileInBrowser(QWidget* context, QString itemId, QString sourceId);
void openSourceFileFromLink(QWidget* context, const SourceFileLink& link, bool inViewer);
