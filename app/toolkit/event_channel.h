// A stream of events across a `BinaryMessenger`: one side produces, the other listens.
//
// The producing side sets a StreamHandler. When a listener starts, onListen gets the listen arguments
// and an EventSink to send events and error events through; returning an error refuses the stream.
// When the listener cancels (or listens again), onCancel runs and the sink goes inactive.
// The listening side calls listen(arguments, onEvent, onError) and cancel(). Events reach onEvent only
// while listening: anything arriving before listen() or after cancel() is dropped. A refused listen (or
// a channel without a producer, code kNoStreamHandlerCode) reaches onError and ends the listening.
//
// On the messenger, listen and cancel are method calls ("listen", "cancel") on the channel's name;
// events are result envelopes sent to eventsChannelName(name). Destroying the channel cancels what it
// listens to, ends the stream it produces and removes its handlers.
#pragma once

#include "toolkit/method_codec.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class BinaryMessenger;

// Where a producer sends events; inactive once its listener cancelled.
class EventSink {
public:
    EventSink(QPointer<BinaryMessenger> messenger, QString eventsChannel);

    void success(const QVariant& event);
    void error(const QString& code, const QString& message, const QVariant& details = {});
    bool isActive() const { return active_; }

private:
    friend class EventChannel;
    void post(const MethodResult& envelope);

    QPointer<BinaryMessenger> messenger_;
    QString eventsChannel_;
    bool active_ = true;
};

class EventChannel {
public:
    struct StreamHandler {
        // Returns an error to refuse the stream.
        std::function<std::optional<ChannelError>(const QVariant& arguments, std::shared_ptr<EventSink> sink)>
            onListen;
        std::function<void(const QVariant& arguments)> onCancel;
    };
    using EventCallback = std::function<void(const QVariant& event)>;
    using ErrorCallback = std::function<void(const ChannelError& error)>;

    static constexpr QLatin1String kNoStreamHandlerCode {"no-stream-handler"};
    static constexpr QLatin1String kNotListeningCode {"not-listening"};

    // Uses BinaryMessenger::instance() when `messenger` is null.
    explicit EventChannel(QString name, BinaryMessenger* messenger = nullptr);
    ~EventChannel();
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    const QString& name() const { return name_; }
    static QString eventsChannelName(const QString& name);

    // Producing side. A handler without onListen removes it (ending a running stream).
    void setStreamHandler(StreamHandler handler);

    // Listening side. Listening again cancels the running stream first.
    void listen(const QVariant& arguments, EventCallback onEvent, ErrorCallback onError = {});
    void cancel();
    bool isListening() const { return listening_; }

private:
    void handleControl(const QByteArray& message, const std::function<void(const QByteArray&)>& reply);
    void handleEvent(const QByteArray& message);
    void endProducedStream(const QVariant& arguments);
    void stopListening();

    QString name_;
    QPointer<BinaryMessenger> messenger_;
    // producing side
    StreamHandler streamHandler_;
    std::shared_ptr<EventSink> sink_;
    quint64 controlRegistration_ = 0;
    // listening side
    bool listening_ = false;
    quint64 session_ = 0;
    EventCallback onEvent_;
    ErrorCallback onError_;
    quint64 eventsRegistration_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
