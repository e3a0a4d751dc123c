// The estimated reading time of a markdown text: its words (markdown marks, fenced code, images, addresses
// and tags left out; link texts and inline code counted) at 150 words a minute, rounded up.
//
//     ReadingTime::estimate(text).label()   // "≈ 2 min read · 200 words"
//
// `stripMarkdown` gives the plain text the count reads; `withThousands(1234567)` gives "1,234,567".
//
// Tests: tests/text_outline/reading_time_test.cpp.
#pragma once

#include <QString>

struct ReadingTime {
    int words = 0;
    int minutes = 0;

    static ReadingTime estimate(const QString& markdown);
    // Minutes for a word count: 0 for none, else words / 150 rounded up, held in 1 .. 2^30.
    static ReadingTime forWords(qint64 words);
    QString label() const;

    static QString stripMarkdown(const QString& markdown);
    static QString withThousands(qint64 value);

    bool operator==(const ReadingTime&) const = default;
};
