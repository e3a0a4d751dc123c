// A small syntax highlighter for code blocks: comments, strings, numbers and the keywords common to the
// usual languages, coloured by the accessible light or dark palette. Unknown text keeps the block's colour.
//
// `highlightCodeHtml(code, language, dark)` gives escaped rich text (inside a pre block).
#pragma once

#include <QString>

QString highlightCodeHtml(const QString& code, const QString& language, bool dark);
