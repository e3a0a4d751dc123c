// Markdown that may hold inline data visuals: the text is cut at its visual fences (`vizMarkdownSegments`),
// each plain run is drawn by the markdown view the caller passes, and each block by a `VizBlockView` whose
// taps go to the markdown view's link handler. Text without a visual gets the caller's view alone, so the
// common case costs one scan for "viz:".
//
// `buildVizMarkdown(markdown, plain, navigate)`; `vizLinkHandler(context)`: routes that start with "/" are pushed on
// the in-app router (a failure is logged "[MarkdownLink] in-app push failed for <route>: <error>"); anything else
// goes to the one external opener (http, https and mailto only).
#pragma once

#include "widgets/chat/viz_block_view.h"

#include <QString>
#include <QWidget>

#include <functional>

using VizPlainMarkdown = std::function<QWidget*(const QString& markdown)>;

QWidget* buildVizMarkdown(const QString& markdown, const VizPlainMarkdown& plain, const VizNavigate& navigate);
VizNavigate vizLinkHandler(QWidget* context);
