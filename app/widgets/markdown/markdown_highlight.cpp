#include "widgets/markdown/markdown_highlight.h"

#include <QRegularExpression>
#include <QSet>

namespace {

struct HlPalette {
    const char* comment;
    const char* keyword;
    const char* string;
    const char* number;
};

constexpr HlPalette kHlLight{"#696969", "#7928a1", "#008000", "#aa5d00"};
constexpr HlPalette kHlDark{"#d4d0ab", "#dcc6e0", "#abe338", "#f5ab35"};

const QSet<QString>& hlKeywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        const char* list[] = {"abstract", "and", "as", "async", "await", "break", "case", "catch", "class", "const",
                              "continue", "def", "default", "del", "delete", "do", "elif", "else", "enum", "export",
                              "extends", "false", "False", "final", "finally", "fn", "for", "from", "func", "function",
                              "if", "impl", "import", "in", "interface", "is", "lambda", "let", "match", "mut", "new",
                              "nil", "None", "not", "null", "or", "package", "private", "protected", "pub", "public",
                              "raise", "return", "select", "self", "static", "struct", "super", "switch", "this",
                              "throw", "true", "True", "try", "type", "typeof", "undefined", "use", "var", "void",
                              "where", "while", "with", "yield", "SELECT", "FROM", "WHERE", "INSERT", "UPDATE",
                              "DELETE", "JOIN", "ORDER", "GROUP", "BY", "AND", "OR", "NOT", "NULL", "AS", "ON"};
        for (const char* w : list)
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

QString hlSpan(const QString& text, const char* color)
{
    return QStringLiteral("<span style=\"color:%1\">").arg(QLatin1String(color)) + text.toHtmlEscaped() + QStringLiteral("</span>");
}

} // namespace

QString highlightCodeHtml(const QString& code, const QString& language, bool dark)
{
    const HlPalette& palette = dark ? kHlDark : kHlLight;
    const QString lang = language.toLower();
    const bool hashComments = lang == QLatin1String("python") || lang == QLatin1String("py") || lang == QLatin1String("bash")
        || lang == QLatin1String("sh") || lang == QLatin1String("shell") || lang == QLatin1String("yaml")
        || lang == QLatin1String("yml") || lang == QLatin1String("ruby") || lang == QLatin1String("rb")
        || lang == QLatin1String("toml");
    const bool dashComments = lang == QLatin1String("sql") || lang == QLatin1String("lua");
    static const QRegularExpression token(QStringLiteral(
        "(/\\*[\\s\\S]*?(?:\\*/|$))|(//[^\\n]*)|(#[^\\n]*)|(--[^\\n]*)|(\"(?:\\\\.|[^\"\\\\\\n])*\"?|'(?:\\\\.|[^'\\\\\\n])*'?|`[^`]*`?)"
        "|(\\b\\d+(?:\\.\\d+)?\\b)|([A-Za-z_][A-Za-z0-9_]*)"));
    QString out;
    qsizetype at = 0;
    for (auto it = token.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += code.mid(at, m.capturedStart() - at).toHtmlEscaped();
        at = m.capturedEnd();
        const QString text = m.captured(0);
        if (m.capturedLength(1) > 0 || m.capturedLength(2) > 0)
            out += hashComments ? text.toHtmlEscaped() : hlSpan(text, palette.comment);
        else if (m.capturedLength(3) > 0)
            out += hashComments ? hlSpan(text, palette.comment) : text.toHtmlEscaped();
        else if (m.capturedLength(4) > 0)
            out += dashComments ? hlSpan(text, palette.comment) : text.toHtmlEscaped();
        else if (m.capturedLength(5) > 0)
            out += hlSpan(text, palette.string);
        else if (m.capturedLength(6) > 0)
            out += hlSpan(text, palette.number);
        else if (hlKeywords().contains(text))
            out += hlSpan(text, palette.keyword);
        else
            out += text.toHtmlEscaped();
    }
    out += code.mid(at).toHtmlEscaped();
    return out;
}
