#include "utils/playbook_chapters.h"

#include <QStringList>

namespace {

bool playbookIsChapterHeading(const QString& line)
{
    return line.startsWith(QLatin1String("## "));
}

QString playbookWithoutTitle(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        if (lines.at(i).startsWith(QLatin1String("# ")))
            lines.removeAt(i);
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ParsedPlaybookContent parsePlaybookChapters(const QString& markdown)
{
    QString text = markdown;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));

    ParsedPlaybookContent parsed;
    QStringList intro;
    qsizetype i = 0;
    for (; i < lines.size() && !playbookIsChapterHeading(lines.at(i)); ++i)
        intro.append(lines.at(i));
    parsed.intro = playbookWithoutTitle(intro.join(QLatin1Char('\n'))).trimmed();

    while (i < lines.size()) {
        PlaybookChapterContent chapter;
        chapter.title = lines.at(i).mid(3).trimmed();
        QStringList body;
        for (++i; i < lines.size() && !playbookIsChapterHeading(lines.at(i)); ++i)
            body.append(lines.at(i));
        chapter.body = body.join(QLatin1Char('\n')).trimmed();
        parsed.chapters.append(chapter);
    }
    return parsed;
}
