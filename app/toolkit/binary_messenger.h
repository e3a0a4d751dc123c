// Named channels carrying byte messages between parts of the program (the runner, plug-ins, the app).
//
// One handler per channel name answers each message with one reply. Everything is asynchronous and on
// the UI thread: `send` delivers the message on a later event-loop turn, and the reply reaches the
// sender on a later turn too. A channel without a handler answers an empty message. A handler replies
// exactly once: a second reply is ignored with a warning, and a handler that drops its reply function
// without calling it answers an empty message, so no sender waits forever.
// `BinaryMessenger::instance()` is the process-wide messenger; tests can make their own.
//
// Channels (`toolkit/binary_messenger.h`, `method_channel.h`, `event_channel.h`, codecs)
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>

class BinaryMessenger : public QObject {
public:
    using Reply = std::function<void(const QByteArray& reply)>;
    using MessageHandler = std::function<void(const QByteArray& message, Reply reply)>;

    explicit BinaryMessenger(QObject* parent = nullptr);
    ~BinaryMessenger() override;

    static BinaryMessenger& instance();

    // Replaces the channel's handler and returns an id for removeMessageHandler; an empty handler
    // removes it.
    quint64 setMessageHandler(const QString& channel, MessageHandler handler);
    // Removes the channel's handler only if it is still the one registered under `registration`.
    void removeMessageHandler(const QString& channel, quint64 registration);
    bool hasMessageHandler(const QString& channel) const;

    // Sends `message`; `onReply` (may be empty) gets the reply.
    void send(const QString& channel, const QByteArray& message, Reply onReply);
    // Sends `message` and resumes with the reply.
    QCoro::Task<QByteArray> send(QString channel, QByteArray message);

private:
    struct Registration {
        quint64 id = 0;
        MessageHandler handler;
    };

    void deliver(const QString& channel, const QByteArray& message, Reply onReply);

    QHash<QString, Registration> handlers_;
    quint64 nextRegistration_ = 1;
};
