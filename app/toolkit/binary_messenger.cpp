#include "toolkit/binary_messenger.h"

#include "toolkit/log_categories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QPointer>

#include <coroutine>
#include <exception>
#include <memory>

namespace {

// Hands a reply to the sender on a later event-loop turn.
void messengerPostReply(BinaryMessenger::Reply onReply, QByteArray reply)
{
    if (!onReply)
        return;
    QObject* receiver = QCoreApplication::instance();
    if (!receiver)
        return;
    QMetaObject::invokeMethod(
        receiver,
        [onReply = std::move(onReply), reply = std::move(reply)] {
            try {
                onReply(reply);
            } catch (const std::exception& error) {
                qCCritical(lcToolkit) << "Channel reply callback threw:" << error.what();
            } catch (...) {
                qCCritical(lcToolkit) << "Channel reply callback threw an unknown exception";
            }
        },
        Qt::QueuedConnection);
}

// Shared by every copy of the reply function given to a handler: lets only the first reply through
// and answers an empty message when the last copy goes away unanswered.
class MessengerReplyState {
public:
    MessengerReplyState(QString channel, BinaryMessenger::Reply onReply)
        : channel_(std::move(channel))
        , onReply_(std::move(onReply))
    {
    }
    MessengerReplyState(const MessengerReplyState&) = delete;
    MessengerReplyState& operator=(const MessengerReplyState&) = delete;
    ~MessengerReplyState()
    {
        if (!replied_)
            messengerPostReply(std::move(onReply_), QByteArray());
    }

    void reply(const QByteArray& bytes)
    {
        if (replied_) {
            qCWarning(lcToolkit) << "A second reply on channel" << channel_ << "was ignored";
            return;
        }
        replied_ = true;
        messengerPostReply(std::move(onReply_), bytes);
    }

private:
    QString channel_;
    BinaryMessenger::Reply onReply_;
    bool replied_ = false;
};

// Where a coroutine waiting for a reply is parked. `waiting` is cleared when the coroutine goes away.
struct MessengerReplySlot {
    std::coroutine_handle<> handle;
    bool waiting = true;
    QByteArray reply;
};

class MessengerReplyAwaiter {
public:
    MessengerReplyAwaiter(BinaryMessenger& messenger, QString channel, QByteArray message)
        : messenger_(messenger)
        , channel_(std::move(channel))
        , message_(std::move(message))
        , slot_(std::make_shared<MessengerReplySlot>())
    {
    }
    MessengerReplyAwaiter(MessengerReplyAwaiter&& other) noexcept
        : messenger_(other.messenger_)
        , channel_(std::move(other.channel_))
        , message_(std::move(other.message_))
        , slot_(std::move(other.slot_))
    {
    }
    MessengerReplyAwaiter(const MessengerReplyAwaiter&) = delete;
    MessengerReplyAwaiter& operator=(const MessengerReplyAwaiter&) = delete;
    MessengerReplyAwaiter& operator=(MessengerReplyAwaiter&&) = delete;
    ~MessengerReplyAwaiter()
    {
        if (slot_)
            slot_->waiting = false;
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        slot_->handle = handle;
        messenger_.send(channel_, message_, [slot = slot_](const QByteArray& reply) {
            if (!slot->waiting)
                return;
            slot->reply = reply;
            slot->handle.resume();
        });
    }
    QByteArray await_resume() const { return slot_->reply; }

private:
    BinaryMessenger& messenger_;
    QString channel_;
    QByteArray message_;
    std::shared_ptr<MessengerReplySlot> slot_;
};

QCoro::Task<QByteArray> messengerSendAndWait(BinaryMessenger& messenger, QString channel, QByteArray message)
{
    QByteArray reply = co_await MessengerReplyAwaiter(messenger, std::move(channel), std::move(message));
    co_return reply;
}

} // namespace

BinaryMessenger::BinaryMessenger(QObject* parent)
    : QObject(parent)
{
}

BinaryMessenger::~BinaryMessenger() = default;

BinaryMessenger& BinaryMessenger::instance()
{
    static auto* messenger = new BinaryMessenger; // lives until the process ends
    return *messenger;
}

quint64 BinaryMessenger::setMessageHandler(const QString& channel, MessageHandler handler)
{
    if (!handler) {
        handlers_.remove(channel);
        return 0;
    }
    const quint64 id = nextRegistration_++;
    handlers_.insert(channel, Registration {id, std::move(handler)});
    return id;
}

void BinaryMessenger::removeMessageHandler(const QString& channel, quint64 registration)
{
    const auto found = handlers_.constFind(channel);
    if (found != handlers_.constEnd() && found->id == registration)
        handlers_.erase(found);
}

bool BinaryMessenger::hasMessageHandler(const QString& channel) const { return handlers_.contains(channel); }

void BinaryMessenger::send(const QString& channel, const QByteArray& message, Reply onReply)
{
    QObject* receiver = QCoreApplication::instance();
    if (!receiver) {
        qCWarning(lcToolkit) << "No event loop: message on channel" << channel << "dropped";
        return;
    }
    QPointer<BinaryMessenger> self(this);
    QMetaObject::invokeMethod(
        receiver,
        [self, channel, message, onReply = std::move(onReply)]() mutable {
            if (!self) {
                messengerPostReply(std::move(onReply), QByteArray());
                return;
            }
            self->deliver(channel, message, std::move(onReply));
        },
        Qt::QueuedConnection);
}

QCoro::Task<QByteArray> BinaryMessenger::send(QString channel, QByteArray message)
{
    return messengerSendAndWait(*this, std::move(channel), std::move(message));
}

void BinaryMessenger::deliver(const QString& channel, const QByteArray& message, Reply onReply)
{
    const auto found = handlers_.constFind(channel);
    if (found == handlers_.constEnd()) {
        messengerPostReply(std::move(onReply), QByteArray());
        return;
    }
    const MessageHandler handler = found->handler; // the handler may replace itself
    auto state = std::make_shared<MessengerReplyState>(channel, std::move(onReply));
    try {
        handler(message, [state](const QByteArray& reply) { state->reply(reply); });
    } catch (const std::exception& error) {
        qCCritical(lcToolkit) << "Handler of channel" << channel << "threw:" << error.what();
    } catch (...) {
        qCCritical(lcToolkit) << "Handler of channel" << channel << "threw an unknown exception";
    }
}
