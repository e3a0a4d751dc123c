// Re-indents a JSON text by two spaces per level, as a document opened "pretty-printed" shows it.
//
//     indentJsonText(QStringLiteral("{\"b\":1,\"a\":[true,{}]}"))
//         == "{\n  \"b\": 1,\n  \"a\": [\n    true,\n    {}\n  ]\n}"
//
// Keys keep their order and duplicates, and strings and numbers are written exactly as they were (no escape
// or number form is changed), so nothing of the document is lost; only the white space between tokens is
// replaced. A text that is not one complete JSON value (strict grammar: no comments, no trailing commas)
// gives none. Empty objects and arrays are written "{}" and "[]"; there is no line end after the last token.
//
// Tests: tests/text_outline/json_indent_test.cpp.
#pragma once

#include <QString>

#include <optional>

std::optional<QString> indentJsonText(const QString& text);
