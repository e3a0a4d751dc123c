#include "services/sse_event_stream.h"

#include <QNetworkReply>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <string>

QCoro::AsyncGenerator<SseEvent> readSseEvents(QCoro::AsyncGenerator<QByteArray> chunks)
{
    SseEventReader reader;
    QList<SseEvent> completed;
    auto it = co_await chunks.begin();
    while (it != chunks.end()) {
        const bool ok = reader.feed(*it, completed);
        for (auto& event : completed)
            co_yield std::move(event);
        completed.clear();
        if (!ok)
            throw SseStreamError("A line or an event of the stream is longer than "
                                 + std::to_string(SseLineReader::kDefaultMaxLineBytes / (1024 * 1024)) + " MiB.");
        co_await ++it;
    }
    reader.finish();
}

QCoro::AsyncGenerator<QByteArray> networkReplyChunks(QNetworkReply* reply)
{
    QPointer<QNetworkReply> guard(reply);
    while (guard) {
        if (guard->bytesAvailable() > 0) {
            co_yield guard->readAll();
            continue;
        }
        if (guard->isFinished()) {
            if (guard->error() != QNetworkReply::NoError)
                throw SseStreamError(guard->errorString().toStdString());
            co_return;
        }
        co_await qCoro(guard.data()).waitForReadyRead(-1);
    }
    throw SseStreamError("The response was destroyed before its body ended.");
}
