#include "utils/manuscript_toc.h"

#include "utils/ecma_pattern.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& manuscriptTocFence()
{
    static const QRegularExpression pattern(QStringLiteral("^ {0,3}(?:`{3,}[^`]*|~{3,}") + ecma::kDot + QStringLiteral("*)") +
                                            ecma::kEnd);
    return pattern;
}

const QRegularExpression& manuscriptTocChapter()
{
    static const QRegularExpression pattern(QStringLiteral("^## (") + ecma::kDot + QStringLiteral("+)") + ecma::kEnd);
    return pattern;
}

const QRegularExpression& manuscriptTocOutline()
{
    static const QRegularExpression pattern(QStringLiteral("^(#{1,3})") + ecma::kSpace + QStringLiteral("+(") + ecma::kDot +
                                            QStringLiteral("+)") + ecma::kEnd);
    return pattern;
}

// The shared scan; `levelOf` gives the level of a heading match.
template <typename LevelOf>
QList<ManuscriptChapterHeading> manuscriptTocScan(const QString& text, const QRegularExpression& heading, int titleGroup,
                                                  LevelOf levelOf)
{
    QList<ManuscriptChapterHeading> entries;
    bool inFence = false;
    int offset = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const int length = int(line.size());
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (manuscriptTocFence().match(line).hasMatch()) {
            inFence = !inFence;
        } else if (!inFence) {
            const QRegularExpressionMatch match = heading.match(line);
            if (match.hasMatch()) {
                const QString title = match.captured(titleGroup).trimmed();
                if (!title.isEmpty())
                    entries.append({title, offset, levelOf(match)});
            }
        }
        offset += length + 1;
    }
    return entries;
}

} // namespace

QList<ManuscriptChapterHeading> ManuscriptToc::parse(const QString& markdown)
{
    return manuscriptTocScan(markdown, manuscriptTocChapter(), 1, [](const QRegularExpressionMatch&) { return 2; });
}

QList<ManuscriptChapterHeading> ManuscriptToc::parseOutline(const QString& markdown)
{
    return manuscriptTocScan(markdown, manuscriptTocOutline(), 2,
                             [](const QRegularExpressionMatch& match) { return int(match.capturedLength(1)); });
}

QString tocDisplayLabel(const QString& title)
{
    static const QRegularExpression timeCode(QStringLiteral("\\(") + ecma::kSpace + QStringLiteral("*[0-9]{1,2}:[0-9]{2}[0-9:.\\-") +
                                             QChar(0x2013) + QChar(0x2014) + QStringLiteral("\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}"
                                                                                            "\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]*\\)") +
                                             ecma::kSpace + QStringLiteral("*") + ecma::kEnd);
    static const QRegularExpression prefixPattern(QStringLiteral("^[^\\p{L}\\p{N}]+"));
    static const QRegularExpression enumeration(QStringLiteral("^(act|chapter|part|scene|section)") + ecma::kSpace +
                                                    QStringLiteral("+[0-9]+") + ecma::kSpace + QStringLiteral("*[:\\-") +
                                                    QChar(0x2013) + QChar(0x2014) + QStringLiteral("]") + ecma::kSpace +
                                                    QStringLiteral("*"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString text = title;
    const QRegularExpressionMatch code = timeCode.match(text);
    if (code.hasMatch())
        text.remove(code.capturedStart(), code.capturedLength());
    const QRegularExpressionMatch lead = prefixPattern.match(text);
    const QString prefix = lead.hasMatch() ? lead.captured(0) : QString();
    QString rest = text.mid(prefix.size());
    const QRegularExpressionMatch number = enumeration.match(rest);
    if (number.hasMatch())
        rest.remove(0, number.capturedLength());
    const QString candidate = (prefix + rest).trimmed();
    if (!candidate.isEmpty() && !rest.trimmed().isEmpty())
        return candidate;
    return title;
}
