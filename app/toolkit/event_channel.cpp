#include "toolkit/event_channel.h"

#include "toolkit/binary_messenger.h"
#include "toolkit/log_categories.h"

#include <QDebug>

#include <exception>

namespace {

const QString& eventChannelListenMethod()
{
    static const QString name = QStringLiteral("listen");
    return name;
}

const QString& eventChannelCancelMethod()
{
    static const QString name = QStringLiteral("cancel");
    return name;
}

} // namespace

EventSink::EventSink(QPointer<BinaryMessenger> messenger, QString eventsChannel)
    : messenger_(std::move(messenger))
    , eventsChannel_(std::move(eventsChannel))
{
}

void EventSink::success(const QVariant& event) { post(MethodResult::success(event)); }

void EventSink::error(const QString& code, const QString& message, const QVariant& details)
{
    post(MethodResult::failure(code, message, details));
}

void EventSink::post(const MethodResult& envelope)
{
    if (!active_ || !messenger_)
        return;
    messenger_->send(eventsChannel_, MethodCodec::encodeEnvelope(envelope), {});
}

EventChannel::EventChannel(QString name, BinaryMessenger* messenger)
    : name_(std::move(name))
    , messenger_(messenger ? messenger : &BinaryMessenger::instance())
{
}

EventChannel::~EventChannel()
{
    cancel();
    if (sink_ && sink_->isActive())
        endProducedStream(QVariant());
    if (messenger_ && controlRegistration_ != 0)
        messenger_->removeMessageHandler(name_, controlRegistration_);
}

QString EventChannel::eventsChannelName(const QString& name) { return name + QStringLiteral("#events"); }

void EventChannel::setStreamHandler(StreamHandler handler)
{
    if (sink_ && sink_->isActive())
        endProducedStream(QVariant());
    streamHandler_ = std::move(handler);
    if (!messenger_)
        return;
    if (!streamHandler_.onListen) {
        if (controlRegistration_ != 0)
            messenger_->removeMessageHandler(name_, controlRegistration_);
        controlRegistration_ = 0;
        return;
    }
    controlRegistration_ = messenger_->setMessageHandler(
        name_, [this](const QByteArray& message, BinaryMessenger::Reply reply) { handleControl(message, reply); });
}

void EventChannel::handleControl(const QByteArray& message, const std::function<void(const QByteArray&)>& reply)
{
    QString problem;
    const auto call = MethodCodec::decodeMethodCall(message, &problem);
    if (!call) {
        reply(MethodCodec::encodeEnvelope(MethodResult::failure(
            MethodCodec::kCodecErrorCode, QStringLiteral("Malformed stream request: %1").arg(problem))));
        return;
    }
    if (call->method == eventChannelCancelMethod()) {
        if (!sink_ || !sink_->isActive()) {
            reply(MethodCodec::encodeEnvelope(
                MethodResult::failure(kNotListeningCode, QStringLiteral("No stream to cancel on %1").arg(name_))));
            return;
        }
        endProducedStream(call->arguments);
        reply(MethodCodec::encodeEnvelope(MethodResult::success()));
        return;
    }
    if (call->method != eventChannelListenMethod()) {
        reply(MethodCodec::encodeEnvelope(MethodResult::notImplemented()));
        return;
    }
    if (sink_ && sink_->isActive())
        endProducedStream(call->arguments);
    sink_ = std::make_shared<EventSink>(messenger_, eventsChannelName(name_));
    std::optional<ChannelError> refusal;
    try {
        refusal = streamHandler_.onListen(call->arguments, sink_);
    } catch (const std::exception& error) {
        refusal = ChannelError {MethodCodec::kHandlerErrorCode, QString::fromUtf8(error.what()), {}};
    } catch (...) {
        refusal = ChannelError {MethodCodec::kHandlerErrorCode, QStringLiteral("The stream handler failed"), {}};
    }
    if (refusal) {
        sink_->active_ = false;
        reply(MethodCodec::encodeEnvelope(MethodResult::failure(refusal->code, refusal->message, refusal->details)));
        return;
    }
    reply(MethodCodec::encodeEnvelope(MethodResult::success()));
}

void EventChannel::endProducedStream(const QVariant& arguments)
{
    sink_->active_ = false;
    if (!streamHandler_.onCancel)
        return;
    try {
        streamHandler_.onCancel(arguments);
    } catch (const std::exception& error) {
        qCCritical(lcToolkit) << "onCancel of stream" << name_ << "threw:" << error.what();
    } catch (...) {
        qCCritical(lcToolkit) << "onCancel of stream" << name_ << "threw an unknown exception";
    }
}

void EventChannel::listen(const QVariant& arguments, EventCallback onEvent, ErrorCallback onError)
{
    cancel();
    if (!messenger_)
        return;
    QString problem;
    const auto message = MethodCodec::encodeMethodCall(MethodCall {eventChannelListenMethod(), arguments}, &problem);
    if (!message) {
        if (onError)
            onError(ChannelError {MethodCodec::kCodecErrorCode,
                                  QStringLiteral("Could not encode the listen arguments: %1").arg(problem), {}});
        return;
    }
    listening_ = true;
    const quint64 session = ++session_;
    onEvent_ = std::move(onEvent);
    onError_ = std::move(onError);
    eventsRegistration_ = messenger_->setMessageHandler(
        eventsChannelName(name_), [this](const QByteArray& event, const BinaryMessenger::Reply& reply) {
            reply(QByteArray());
            handleEvent(event);
        });
    std::weak_ptr<int> alive = alive_;
    messenger_->send(name_, *message, [this, alive, session](const QByteArray& reply) {
        if (alive.expired() || !listening_ || session != session_)
            return;
        const MethodResult result = MethodCodec::decodeEnvelope(reply);
        if (result.isSuccess())
            return;
        const ChannelError error = result.isError()
            ? result.error
            : ChannelError {kNoStreamHandlerCode, QStringLiteral("Nothing produces events on %1").arg(name_), {}};
        const ErrorCallback onError = onError_;
        stopListening();
        if (onError)
            onError(error);
    });
}

void EventChannel::handleEvent(const QByteArray& message)
{
    if (!listening_)
        return;
    const MethodResult event = MethodCodec::decodeEnvelope(message);
    // Copies: a callback may cancel or listen again.
    if (event.isSuccess()) {
        const EventCallback onEvent = onEvent_;
        if (onEvent)
            onEvent(event.value);
    } else if (event.isError()) {
        const ErrorCallback onError = onError_;
        if (onError)
            onError(event.error);
    }
}

void EventChannel::cancel()
{
    if (!listening_)
        return;
    stopListening();
    if (!messenger_)
        return;
    if (const auto message = MethodCodec::encodeMethodCall(MethodCall {eventChannelCancelMethod(), QVariant()}))
        messenger_->send(name_, *message, {});
}

void EventChannel::stopListening()
{
    listening_ = false;
    onEvent_ = {};
    onError_ = {};
    if (messenger_ && eventsRegistration_ != 0)
        messenger_->removeMessageHandler(eventsChannelName(name_), eventsRegistration_);
    eventsRegistration_ = 0;
}
