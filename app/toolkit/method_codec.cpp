#include "toolkit/method_codec.h"

#include "toolkit/standard_message_codec.h"

#include <QVariantList>

namespace {

constexpr int kMethodEnvelopeSuccess = 0;
constexpr int kMethodEnvelopeError = 1;

MethodResult methodCodecFailure(const QString& message)
{
    return MethodResult::failure(MethodCodec::kCodecErrorCode, message);
}

} // namespace

QString toWire(MethodResultKind kind)
{
    switch (kind) {
    case MethodResultKind::Success:
        return QStringLiteral("success");
    case MethodResultKind::Error:
        return QStringLiteral("error");
    case MethodResultKind::NotImplemented:
        return QStringLiteral("notImplemented");
    }
    return {};
}

std::optional<MethodResultKind> methodResultKindFromWire(const QString& wire)
{
    for (const auto kind : {MethodResultKind::Success, MethodResultKind::Error, MethodResultKind::NotImplemented}) {
        if (toWire(kind) == wire)
            return kind;
    }
    return std::nullopt;
}

QString label(MethodResultKind kind)
{
    switch (kind) {
    case MethodResultKind::Success:
        return QStringLiteral("Success");
    case MethodResultKind::Error:
        return QStringLiteral("Error");
    case MethodResultKind::NotImplemented:
        return QStringLiteral("Not implemented");
    }
    return {};
}

MethodResult MethodResult::success(QVariant value)
{
    MethodResult result;
    result.kind = MethodResultKind::Success;
    result.value = std::move(value);
    return result;
}

MethodResult MethodResult::failure(QString code, QString message, QVariant details)
{
    MethodResult result;
    result.kind = MethodResultKind::Error;
    result.error = ChannelError {std::move(code), std::move(message), std::move(details)};
    return result;
}

MethodResult MethodResult::notImplemented() { return MethodResult(); }

std::optional<QByteArray> MethodCodec::encodeMethodCall(const MethodCall& call, QString* error)
{
    return StandardMessageCodec::encode(QVariantList {call.method, call.arguments}, error);
}

std::optional<MethodCall> MethodCodec::decodeMethodCall(const QByteArray& message, QString* error)
{
    QString problem;
    const auto value = StandardMessageCodec::decode(message, &problem);
    if (value) {
        const QVariantList parts = value->toList();
        if (value->typeId() == QMetaType::QVariantList && parts.size() == 2
            && parts[0].typeId() == QMetaType::QString)
            return MethodCall {parts[0].toString(), parts[1]};
        problem = QStringLiteral("a method call is a list of a method name and its arguments");
    }
    if (error)
        *error = problem;
    return std::nullopt;
}

QByteArray MethodCodec::encodeEnvelope(const MethodResult& result)
{
    QVariantList envelope;
    switch (result.kind) {
    case MethodResultKind::NotImplemented:
        return {};
    case MethodResultKind::Success:
        envelope = {kMethodEnvelopeSuccess, result.value};
        break;
    case MethodResultKind::Error:
        envelope = {kMethodEnvelopeError, result.error.code, result.error.message, result.error.details};
        break;
    }
    QString problem;
    if (auto bytes = StandardMessageCodec::encode(envelope, &problem))
        return *bytes;
    const QVariantList fallback {kMethodEnvelopeError, QString(kCodecErrorCode),
                                 QStringLiteral("Could not encode the reply: %1").arg(problem), QVariant()};
    return StandardMessageCodec::encode(fallback).value_or(QByteArray());
}

MethodResult MethodCodec::decodeEnvelope(const QByteArray& message)
{
    if (message.isEmpty())
        return MethodResult::notImplemented();
    QString problem;
    const auto value = StandardMessageCodec::decode(message, &problem);
    if (!value)
        return methodCodecFailure(QStringLiteral("Malformed reply: %1").arg(problem));
    const QVariantList parts = value->toList();
    if (value->typeId() == QMetaType::QVariantList && !parts.isEmpty() && parts[0].typeId() == QMetaType::Int) {
        const int status = parts[0].toInt();
        if (status == kMethodEnvelopeSuccess && parts.size() == 2)
            return MethodResult::success(parts[1]);
        if (status == kMethodEnvelopeError && parts.size() == 4 && parts[1].typeId() == QMetaType::QString
            && (parts[2].typeId() == QMetaType::QString || !parts[2].isValid()))
            return MethodResult::failure(parts[1].toString(), parts[2].toString(), parts[3]);
    }
    return methodCodecFailure(QStringLiteral("Malformed reply: not a result envelope"));
}
