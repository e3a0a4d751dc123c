// Splits a playbook's markdown into its introduction and its "## " chapters.
#pragma once

#include <QList>
#include <QString>

struct PlaybookChapterContent {
    QString title;
    QString body;
    bool operator==(const PlaybookChapterContent&) const = default;
};

struct ParsedPlaybookContent {
    QString intro;
    QList<PlaybookChapterContent> chapters;
};

// The introduction is everything before the first "## " heading, without a leading "# " title line; each
// chapter runs from its heading to the next one. Deeper or indented headings stay in the text.
ParsedPlaybookContent parsePlaybookChapters(const QString& markdown);
