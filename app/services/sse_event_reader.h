// Incremental reader of an HTTP event-stream body: bytes in, completed named events out.
//
// Chunks may split the body anywhere: inside a line, between a CR and its LF, or inside a UTF-8
// character. Bytes already read are never scanned again; only the unfinished last line is kept.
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

class SseEventReader {
public:
    // Reads the next chunk of the body and appends every event it completes to `out`.
    void feed(QByteArrayView chunk, QList<SseEvent>& out);
    QList<SseEvent> feed(QByteArrayView chunk);

    // The body ended: the event being assembled (not closed by an empty line) is dropped and the
    // reader starts afresh.
    void finish();

private:
    void handleLine(QByteArrayView line, QList<SseEvent>& out);

    QByteArray partialLine_; // bytes of a line whose end has not arrived yet
    bool afterCr_ = false;   // the last chunk ended with CR: an LF opening the next one belongs to it
    QString name_;
    bool hasName_ = false;
    QString data_;
    bool hasData_ = false;
};
