// The heading structure of a markdown text, read line by line while skipping fenced code blocks.
//
// `ManuscriptToc::parse` lists a manuscript's chapters: every "## Title" line (level 2). `parseOutline` lists the
// outline for a contents rail: "#", "##" and "###" lines followed by white space (levels 1 to 3; deeper levels,
// marks without a space after them and indented headings are not listed). Titles are trimmed and an empty title
// is skipped. A line of up to three spaces then three or more backticks with no further backtick, or three or more
// tildes, opens or closes a fence (any fence line closes an open block). Lines are cut at LF; a CR left at the end
// of a line is dropped before the line is read, so CRLF documents have the same outline as LF ones. Offsets count
// UTF-16 code units of the text as given, line ends included.
//
// `tocDisplayLabel` is the label a contents row shows: a trailing time code in parentheses and a leading
// "Chapter 3:" (act, chapter, part, scene, section) are dropped, a leading run of symbols is kept:
// "★ Part 1 — Beginnings" shows "★ Beginnings"; a title left empty by that is shown unchanged.
//
// Tests: tests/text_outline/manuscript_toc_test.cpp.
#pragma once

#include <QList>
#include <QString>

class QRegularExpression;

// One heading of a parsed outline.
struct ManuscriptChapterHeading {
    QString title;
    int offset = 0; // start of the heading's line, in UTF-16 code units
    int level = 2;
    bool operator==(const ManuscriptChapterHeading&) const = default;
};

class ManuscriptToc {
public:
    ManuscriptToc() = delete;
    static QList<ManuscriptChapterHeading> parse(const QString& markdown);
    static QList<ManuscriptChapterHeading> parseOutline(const QString& markdown);
};

QString tocDisplayLabel(const QString& title);
