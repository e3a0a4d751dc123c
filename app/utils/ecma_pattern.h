// Pieces for writing regular expressions that match what the same ECMAScript pattern matches, for
// QRegularExpression (PCRE2), whose own `\s`, `.`, `^` and `$` differ: ECMAScript's white space includes the
// Unicode spaces and U+FEFF, its `.` stops at CR, LF, U+2028 and U+2029, its `$` (not multi-line) is only the
// end of the text, and in multi-line mode `^`/`$` stand at every one of those four line terminators.
//
//     QRegularExpression(QStringLiteral("^#+") + ecma::kSpace + QStringLiteral("+(") + ecma::kDot +
//                        QStringLiteral("+)") + ecma::kEnd)
#pragma once

#include <QString>

namespace ecma {

// `\s` and `\S`.
inline const QString kSpace = QStringLiteral(
    "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
inline const QString kNonSpace = QStringLiteral(
    "[^\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
// `.`
inline const QString kDot = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
// `$` without the multi-line flag.
inline const QString kEnd = QStringLiteral("\\z");
// `^` and `$` with the multi-line flag.
inline const QString kLineStart = QStringLiteral("(?:^|(?<=[\\n\\r\\x{2028}\\x{2029}]))");
inline const QString kLineEnd = QStringLiteral("(?=[\\n\\r\\x{2028}\\x{2029}]|\\z)");

} // namespace ecma
