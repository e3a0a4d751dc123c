// Incremental readers of an HTTP event-stream body: bytes in, completed lines or named events out.
//
// Chunks may split the body anywhere: inside a line, between a CR and its LF, or inside a UTF-8
// character. Bytes already read are never scanned again; only the unfinished last line is kept, and
// never more than a set number of bytes of it: a line that passes the limit fails the reader, so a
// peer that never ends a line cannot make it grow without bound.
// Depends on Qt Core only, so that the fuzz harness can build it on its own.
//
// Event streams: `SseEventReader` (feed bytes, get events), `readSseEvents(networkReplyChunks(reply))` as a
// `QCoro::AsyncGenerator<SseEvent>`; a failed body raises `SseStreamError` to the consumer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

struct SseEvent {
    QString event; // the name from the event's last "event:" line, trimmed; may be empty
    QString data;  // the "data:" lines, each trimmed, joined with "\n"; may be empty

    friend bool operator==(const SseEvent&, const SseEvent&) = default;
};

// Splits a body into lines ended by LF, CR or CR LF, each handed on without its end.
class SseLineReader {
public:
    // The longest line taken, in bytes (without its end).
    static constexpr qsizetype kDefaultMaxLineBytes = qsizetype(16) * 1024 * 1024;

    explicit SseLineReader(qsizetype maxLineBytes = kDefaultMaxLineBytes) : maxLineBytes_(maxLineBytes) {}

    // Hands every line that `chunk` completes to `onLine(QByteArrayView line)`, in order. `onLine`
    // returns false to stop at once: the rest of the chunk is left unread, and the reader must be
    // reset before it is fed again. Returns false, and reads nothing more until reset, once a line is
    // longer than the limit; the lines before it were handed on.
    template <typename OnLine>
    bool feed(QByteArrayView chunk, OnLine&& onLine);

    // Forgets the unfinished line and a failure.
    void reset();
    bool failed() const { return failed_; }
    qsizetype maxLineBytes() const { return maxLineBytes_; }

private:
    static const char* findLineEnd(const char* from, const char* end);

    QByteArray partialLine_; // bytes of a line whose end has not arrived yet
    qsizetype maxLineBytes_;
    bool afterCr_ = false; // the last chunk ended with CR: an LF opening the next one belongs to it
    bool failed_ = false;
};

class SseEventReader {
public:
    // `maxLineBytes` bounds each line and also the data of one event.
    explicit SseEventReader(qsizetype maxLineBytes = SseLineReader::kDefaultMaxLineBytes) : lines_(maxLineBytes) {}

    // Reads the next chunk of the body and appends every event it completes to `out`. Returns false
    // once a line, or the data of one event, is longer than the limit: the events before it are in
    // `out`, and nothing more is read until finish().
    bool feed(QByteArrayView chunk, QList<SseEvent>& out);
    QList<SseEvent> feed(QByteArrayView chunk);

    // The body ended: the event being assembled (not closed by an empty line) is dropped and the
    // reader starts afresh.
    void finish();
    bool failed() const { return lines_.failed() || dataTooLong_; }

private:
    // False when the event's data would pass the limit.
    bool handleLine(QByteArrayView line, QList<SseEvent>& out);

    SseLineReader lines_;
    QString name_;
    bool hasName_ = false;
    QString data_;
    bool hasData_ = false;
    bool dataTooLong_ = false;
};

inline const char* SseLineReader::findLineEnd(const char* from, const char* end)
{
    for (; from != end; ++from) {
        const unsigned char c = static_cast<unsigned char>(*from);
        // One compare rules out almost every byte; only the two terminators pass the second test.
        if (c <= '\r' && (c == '\n' || c == '\r'))
            return from;
    }
    return end;
}

template <typename OnLine>
bool SseLineReader::feed(QByteArrayView chunk, OnLine&& onLine)
{
    if (failed_)
        return false;
    const char* p = chunk.data();
    const char* const end = p + chunk.size();
    if (p == end)
        return true;
    if (afterCr_) {
        afterCr_ = false;
        if (*p == '\n')
            ++p;
    }
    while (p != end) {
        const char* const eol = findLineEnd(p, end);
        if (partialLine_.size() + (eol - p) > maxLineBytes_) {
            partialLine_ = QByteArray();
            failed_ = true;
            return false;
        }
        if (eol == end) {
            partialLine_.append(p, end - p);
            return true;
        }
        const char* const next = eol + 1;
        const bool cr = *eol == '\r';
        if (partialLine_.isEmpty()) {
            if (!onLine(QByteArrayView(p, eol - p)))
                return true;
        } else {
            partialLine_.append(p, eol - p);
            if (!onLine(QByteArrayView(partialLine_)))
                return true;
            partialLine_.resize(0); // keeps its room for the next long line
        }
        p = next;
        if (cr) {
            if (p == end)
                afterCr_ = true;
            else if (*p == '\n')
                ++p;
        }
    }
    return true;
}

inline void SseLineReader::reset()
{
    partialLine_ = QByteArray();
    afterCr_ = false;
    failed_ = false;
}
