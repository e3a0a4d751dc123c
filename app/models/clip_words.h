// The words of a clip: the script text and each word with its estimated time span inside the take (ms).
// The studio audio editor makes them; the read-along page only reads them.
#pragma once

#include <QList>
#include <QString>

struct SpokenWord {
    QString text;
    qint64 startMs = 0;
    qint64 endMs = 0;
    friend bool operator==(const SpokenWord&, const SpokenWord&) = default;
};

struct ClipWords {
    QString script;
    QList<SpokenWord> words;
    bool isEmpty() const { return words.isEmpty() && script.trimmed().isEmpty(); }
};
