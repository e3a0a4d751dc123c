#include "utils/reading_time.h"

#include "utils/ecma_pattern.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

struct ReadingTimeRule {
    QRegularExpression pattern;
    QString replacement;
};

QList<ReadingTimeRule> readingTimeRules()
{
    using ecma::kLineEnd;
    using ecma::kLineStart;
    using ecma::kNonSpace;
    using ecma::kSpace;
    const QString any = QStringLiteral("[\\s\\S]");
    const QString space = QStringLiteral(" ");
    return {
        {QRegularExpression(QStringLiteral("```") + any + QStringLiteral("*?```")), space},
        {QRegularExpression(QStringLiteral("~~~") + any + QStringLiteral("*?~~~")), space},
        {QRegularExpression(QStringLiteral("`([^`]*)`")), QStringLiteral(" \\1 ")},
        {QRegularExpression(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)")), space},
        {QRegularExpression(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)")), QStringLiteral(" \\1 ")},
        {QRegularExpression(QStringLiteral("<https?://[^>]*>")), space},
        {QRegularExpression(QStringLiteral("https?://") + kNonSpace + QStringLiteral("+")), space},
        {QRegularExpression(kLineStart + kSpace + QStringLiteral("{0,3}#{1,6}") + kSpace + QStringLiteral("+")), space},
        {QRegularExpression(kLineStart + kSpace + QStringLiteral("*>+") + kSpace + QStringLiteral("?")), space},
        {QRegularExpression(kLineStart + kSpace + QStringLiteral("*([-*+]|[0-9]+[.)])") + kSpace + QStringLiteral("+")), space},
        {QRegularExpression(kLineStart + kSpace + QStringLiteral("*([-*_])(") + kSpace + QStringLiteral("*\\1){2,}") + kSpace +
                            QStringLiteral("*") + kLineEnd),
         space},
        {QRegularExpression(kLineStart + kSpace + QStringLiteral("*\\|(?:") + kSpace + QStringLiteral("|[:\\-|])*\\|") + kSpace +
                            QStringLiteral("*") + kLineEnd),
         space},
        {QRegularExpression(QStringLiteral("\\|")), space},
        {QRegularExpression(QStringLiteral("[*_~]{1,3}")), QString()},
        {QRegularExpression(QStringLiteral("<[^>]+>")), space},
    };
}

} // namespace

QString ReadingTime::stripMarkdown(const QString& markdown)
{
    static const QList<ReadingTimeRule> rules = readingTimeRules();
    QString text = markdown;
    for (const ReadingTimeRule& rule : rules)
        text.replace(rule.pattern, rule.replacement);
    return text.trimmed();
}

ReadingTime ReadingTime::forWords(qint64 words)
{
    ReadingTime time;
    time.words = int(std::clamp<qint64>(words, 0, std::numeric_limits<int>::max()));
    if (words > 0)
        time.minutes = int(std::clamp<qint64>((words + 149) / 150, 1, qint64(1) << 30));
    return time;
}

ReadingTime ReadingTime::estimate(const QString& markdown)
{
    static const QRegularExpression gap(ecma::kSpace + QStringLiteral("+"));
    const QString plain = stripMarkdown(markdown);
    if (plain.isEmpty())
        return {};
    qint64 words = 0;
    for (const QStringView piece : QStringView(plain).split(gap))
        if (!piece.isEmpty())
            ++words;
    return forWords(words);
}

QString ReadingTime::label() const
{
    return QStringLiteral("≈ ") + QString::number(minutes) + QStringLiteral(" min read · ") + withThousands(words) +
        QStringLiteral(" words");
}

QString ReadingTime::withThousands(qint64 value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return value < 0 ? QStringLiteral("-") + digits : digits;
}
