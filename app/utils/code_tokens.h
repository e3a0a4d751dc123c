// The syntax colouring of one line of a source-text file: the line's tokens with a class name from the code
// view's colour themes ("attribute", "string", "number", "literal", "comment", "bullet", "meta", "type",
// "punctuation"). Each line is read on its own, so constructs across lines (a block scalar, a multi-line string)
// are not recognised; the line's trailing white space is dropped first.
//
// Languages: "json" (keys are attributes; strings, numbers, true/false/null) and "yaml" (keys, quoted and plain
// values, numbers, literals, comments, list bullets, document markers, tags, anchors and aliases). Any other
// language gives no tokens.
//
//     tokenizeCodeLine(QStringLiteral("  \"id\": 12,"), QStringLiteral("json"))
//         == {{2, 4, "attribute"}, {8, 2, "number"}}
//
// `codeHighlightingOn(language, length)`: set, not "log", and at most 300,000 UTF-16 code units long.
//
// Tests: tests/text_outline/code_tokens_test.cpp.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct CodeToken {
    int start = 0;
    int length = 0;
    QString kind;
    bool operator==(const CodeToken&) const = default;
};

inline constexpr qsizetype kCodeHighlightLimit = 300000;

bool codeHighlightingOn(const std::optional<QString>& language, qsizetype textLength);
QList<CodeToken> tokenizeCodeLine(const QString& line, const QString& language);
