// The event-stream reader as an asynchronous stream: pull-based, so a consumer that stops asking
// stops the reading of its input, and destroying the stream cancels the input with it.
#pragma once

#include "services/sse_event_reader.h"

#include <qcoro/qcoroasyncgenerator.h>

#include <stdexcept>

class QNetworkReply;

// Raised through a chunk stream when the response body failed before its end.
class SseStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a stream of body chunks into a stream of completed named events. An exception raised by
// `chunks` ends the event stream and is raised again to its consumer; a line or an event longer than
// the reader's limit ends it with SseStreamError after the events before it. Nothing is read before
// the first event is asked for.
QCoro::AsyncGenerator<SseEvent> readSseEvents(QCoro::AsyncGenerator<QByteArray> chunks);

// The body of `reply` as chunks, as they arrive. Ends when the reply finished; a reply that
// finished with a network error raises SseStreamError after the bytes that did arrive.
QCoro::AsyncGenerator<QByteArray> networkReplyChunks(QNetworkReply* reply);
