#include "toolkit/method_channel.h"

#include "toolkit/binary_messenger.h"
#include "toolkit/frame_scheduler.h"

#include <exception>

namespace {

QCoro::Task<> methodChannelDispatch(MethodChannel::MethodCallHandler handler, MethodCall call,
                                    BinaryMessenger::Reply reply)
{
    MethodResult result;
    try {
        result = co_await handler(std::move(call));
    } catch (const std::exception& error) {
        result = MethodResult::failure(MethodCodec::kHandlerErrorCode, QString::fromUtf8(error.what()));
    } catch (...) {
        result = MethodResult::failure(MethodCodec::kHandlerErrorCode, QStringLiteral("The method handler failed"));
    }
    reply(MethodCodec::encodeEnvelope(result));
}

QCoro::Task<MethodResult> methodChannelInvoke(QPointer<BinaryMessenger> messenger, QString channel, QString method,
                                              QVariant arguments)
{
    QString problem;
    const auto message = MethodCodec::encodeMethodCall(MethodCall {method, arguments}, &problem);
    if (!message)
        co_return MethodResult::failure(MethodCodec::kCodecErrorCode,
                                        QStringLiteral("Could not encode the call of %1: %2").arg(method, problem));
    if (!messenger)
        co_return MethodResult::notImplemented();
    const QByteArray reply = co_await messenger->send(channel, *message);
    co_return MethodCodec::decodeEnvelope(reply);
}

} // namespace

MethodChannel::MethodChannel(QString name, BinaryMessenger* messenger)
    : name_(std::move(name))
    , messenger_(messenger ? messenger : &BinaryMessenger::instance())
{
}

MethodChannel::~MethodChannel()
{
    if (messenger_ && registration_ != 0)
        messenger_->removeMessageHandler(name_, registration_);
}

QCoro::Task<MethodResult> MethodChannel::invokeMethod(QString method, QVariant arguments)
{
    return methodChannelInvoke(messenger_, name_, std::move(method), std::move(arguments));
}

void MethodChannel::invokeMethod(const QString& method, const QVariant& arguments, ResultCallback onResult)
{
    QString problem;
    const auto message = MethodCodec::encodeMethodCall(MethodCall {method, arguments}, &problem);
    if (!message || !messenger_) {
        const MethodResult result = message
            ? MethodResult::notImplemented()
            : MethodResult::failure(MethodCodec::kCodecErrorCode,
                                    QStringLiteral("Could not encode the call of %1: %2").arg(method, problem));
        if (onResult)
            FrameScheduler::afterFrame(nullptr, [onResult, result] { onResult(result); });
        return;
    }
    messenger_->send(name_, *message, [onResult = std::move(onResult)](const QByteArray& reply) {
        if (onResult)
            onResult(MethodCodec::decodeEnvelope(reply));
    });
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    if (!messenger_)
        return;
    if (!handler) {
        if (registration_ != 0)
            messenger_->removeMessageHandler(name_, registration_);
        registration_ = 0;
        return;
    }
    registration_ = messenger_->setMessageHandler(
        name_, [handler = std::move(handler)](const QByteArray& message, BinaryMessenger::Reply reply) {
            QString problem;
            auto call = MethodCodec::decodeMethodCall(message, &problem);
            if (!call) {
                reply(MethodCodec::encodeEnvelope(MethodResult::failure(
                    MethodCodec::kCodecErrorCode, QStringLiteral("Malformed method call: %1").arg(problem))));
                return;
            }
            methodChannelDispatch(handler, std::move(*call), std::move(reply));
        });
}
