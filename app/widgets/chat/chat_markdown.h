// The transcript's markdown view until the rich markdown renderer exists: a word-wrapped, selectable label
// in markdown mode whose links open through `content_card::launch` (the tagged, web-only launcher). Every
// transcript view that shows markdown (answers, content cards) builds it here, so the later renderer
// replaces one function.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

// Whether the markdown holds a link.
bool chatMarkdownHasLink(const QString& markdown);

// Markdown in `font` and `color`; links in the accent. Tab reaches the links of a text that has any and
// Enter opens the focused one.
QLabel* chatMarkdownLabel(const QString& markdown, const QFont& font, const QColor& color);
