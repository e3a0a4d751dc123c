#include "utils/code_tokens.h"

#include <QRegularExpression>

namespace {

// The end of the quoted string that starts at `at` (one past the closing quote, or the line's end).
int codeTokensStringEnd(const QString& line, int at, QChar quote, bool backslashEscapes)
{
    int i = at + 1;
    while (i < line.size()) {
        const QChar c = line[i];
        if (backslashEscapes && c == u'\\') {
            i += 2;
            continue;
        }
        if (c == quote) {
            // YAML's single-quoted strings write a quote as two.
            if (!backslashEscapes && i + 1 < line.size() && line[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return int(line.size());
}

int codeTokensSkipSpace(const QString& line, int at)
{
    while (at < line.size() && (line[at] == u' ' || line[at] == u'\t'))
        ++at;
    return at;
}

const QRegularExpression& codeTokensNumber()
{
    static const QRegularExpression pattern(QStringLiteral("-?(?:0|[1-9][0-9]*)(?:\\.[0-9]+)?(?:[eE][+-]?[0-9]+)?"));
    return pattern;
}

QList<CodeToken> codeTokensJson(const QString& line)
{
    QList<CodeToken> tokens;
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        const QChar c = line[i];
        if (c == u'"') {
            const int end = codeTokensStringEnd(line, i, u'"', true);
            const int after = codeTokensSkipSpace(line, std::min(end, n));
            const bool key = after < n && line[after] == u':';
            tokens.append({i, std::min(end, n) - i, key ? QStringLiteral("attribute") : QStringLiteral("string")});
            i = std::min(end, n);
            continue;
        }
        if (c == u'-' || c.isDigit()) {
            const QRegularExpressionMatch match = codeTokensNumber().match(line, i, QRegularExpression::NormalMatch,
                                                                           QRegularExpression::AnchorAtOffsetMatchOption);
            if (match.hasMatch() && match.capturedLength() > 0) {
                tokens.append({i, int(match.capturedLength()), QStringLiteral("number")});
                i += int(match.capturedLength());
                continue;
            }
        }
        if (c.isLetter()) {
            int end = i;
            while (end < n && line[end].isLetter())
                ++end;
            const QStringView word = QStringView(line).mid(i, end - i);
            if (word == u"true" || word == u"false" || word == u"null")
                tokens.append({i, end - i, QStringLiteral("literal")});
            i = end;
            continue;
        }
        if (c == u'{' || c == u'}' || c == u'[' || c == u']' || c == u',' || c == u':')
            tokens.append({i, 1, QStringLiteral("punctuation")});
        ++i;
    }
    return tokens;
}

// The class of a plain YAML scalar.
QString codeTokensYamlScalarKind(QStringView value)
{
    static const QRegularExpression number(QStringLiteral(
        "\\A[-+]?(?:[0-9][0-9_]*(?:\\.[0-9_]*)?(?:[eE][-+]?[0-9]+)?|\\.[0-9]+|0x[0-9a-fA-F]+|0o[0-7]+|\\.inf|\\.Inf|\\.INF|\\.nan|\\.NaN|\\.NAN)\\z"));
    static const QRegularExpression literal(
        QStringLiteral("\\A(?:true|false|yes|no|on|off|null|~|True|False|Yes|No|On|Off|Null|TRUE|FALSE|YES|NO|ON|OFF|NULL)\\z"));
    if (number.match(value).hasMatch())
        return QStringLiteral("number");
    if (literal.match(value).hasMatch())
        return QStringLiteral("literal");
    return QStringLiteral("string");
}

// A YAML value from `at` to the end of the line (or a comment).
void codeTokensYamlValue(const QString& line, int at, QList<CodeToken>& tokens)
{
    const int n = int(line.size());
    int i = codeTokensSkipSpace(line, at);
    while (i < n) {
        const QChar c = line[i];
        if (c == u'#' && (i == 0 || line[i - 1] == u' ' || line[i - 1] == u'\t')) {
            tokens.append({i, n - i, QStringLiteral("comment")});
            return;
        }
        if (c == u'"' || c == u'\'') {
            const int end = codeTokensStringEnd(line, i, c, c == u'"');
            tokens.append({i, end - i, QStringLiteral("string")});
            i = codeTokensSkipSpace(line, end);
            continue;
        }
        if (c == u'!' || c == u'&' || c == u'*') {
            int end = i + 1;
            while (end < n && line[end] != u' ' && line[end] != u'\t')
                ++end;
            tokens.append({i, end - i, QStringLiteral("type")});
            i = codeTokensSkipSpace(line, end);
            continue;
        }
        if (c == u'|' || c == u'>') {
            // A block scalar's indicator; its text is on the lines below.
            int end = i + 1;
            while (end < n && (line[end] == u'-' || line[end] == u'+' || line[end].isDigit()))
                ++end;
            tokens.append({i, end - i, QStringLiteral("meta")});
            i = codeTokensSkipSpace(line, end);
            continue;
        }
        if (c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u',') {
            tokens.append({i, 1, QStringLiteral("punctuation")});
            i = codeTokensSkipSpace(line, i + 1);
            continue;
        }
        // A plain scalar runs to a comment, or inside a flow collection to its next delimiter.
        int end = i;
        while (end < n) {
            const QChar e = line[end];
            if (e == u'#' && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
                break;
            if (e == u',' || e == u']' || e == u'}')
                break;
            ++end;
        }
        int trimmed = end;
        while (trimmed > i && (line[trimmed - 1] == u' ' || line[trimmed - 1] == u'\t'))
            --trimmed;
        if (trimmed > i)
            tokens.append({i, trimmed - i, codeTokensYamlScalarKind(QStringView(line).mid(i, trimmed - i))});
        i = codeTokensSkipSpace(line, end);
    }
}

QList<CodeToken> codeTokensYaml(const QString& line)
{
    QList<CodeToken> tokens;
    const int n = int(line.size());
    int i = codeTokensSkipSpace(line, 0);
    if (i >= n)
        return tokens;
    if (i == 0 && (line.startsWith(QStringLiteral("---")) || line.startsWith(QStringLiteral("...")))) {
        tokens.append({0, 3, QStringLiteral("meta")});
        codeTokensYamlValue(line, 3, tokens);
        return tokens;
    }
    if (line[i] == u'#') {
        tokens.append({i, n - i, QStringLiteral("comment")});
        return tokens;
    }
    // List bullets ("- ", "- - ").
    while (i < n && line[i] == u'-' && (i + 1 == n || line[i + 1] == u' ' || line[i + 1] == u'\t')) {
        tokens.append({i, 1, QStringLiteral("bullet")});
        i = codeTokensSkipSpace(line, i + 1);
    }
    // A key: a quoted or plain text followed by ":" and white space or the line's end.
    static const QRegularExpression plainKey(QStringLiteral("\\G([^\\s#:'\"\\[\\]{},&*!|>%@`][^#:]*?|[^\\s#'\"\\[\\]{},]+?)[ \\t]*:(?=[ \\t]|\\z)"));
    if (i < n && (line[i] == u'"' || line[i] == u'\'')) {
        const int end = codeTokensStringEnd(line, i, line[i], line[i] == u'"');
        const int after = codeTokensSkipSpace(line, end);
        if (after < n && line[after] == u':' && (after + 1 == n || line[after + 1] == u' ' || line[after + 1] == u'\t')) {
            tokens.append({i, end - i, QStringLiteral("attribute")});
            codeTokensYamlValue(line, after + 1, tokens);
            return tokens;
        }
    } else if (i < n) {
        const QRegularExpressionMatch key = plainKey.match(line, i);
        if (key.hasMatch() && key.capturedStart() == i) {
            tokens.append({i, int(key.capturedLength(1)), QStringLiteral("attribute")});
            codeTokensYamlValue(line, int(key.capturedEnd()), tokens);
            return tokens;
        }
    }
    codeTokensYamlValue(line, i, tokens);
    return tokens;
}

} // namespace

bool codeHighlightingOn(const std::optional<QString>& language, qsizetype textLength)
{
    return language && !language->isEmpty() && *language != QStringLiteral("log") && textLength <= kCodeHighlightLimit;
}

QList<CodeToken> tokenizeCodeLine(const QString& line, const QString& language)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    const QString kept = line.left(end);
    if (language == QStringLiteral("json"))
        return codeTokensJson(kept);
    if (language == QStringLiteral("yaml") || language == QStringLiteral("yml"))
        return codeTokensYaml(kept);
    return {};
}
