// Method calls and their replies as sent over a `BinaryMessenger`, on top of `StandardMessageCodec`.
//
// A call is the list [method name, arguments]. A reply is an envelope:
//   success          [0, result]
//   error            [1, code, message, details]
//   not implemented  an empty message (also what the messenger answers when no handler is registered)
#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QVariant>

#include <optional>

struct MethodCall {
    QString method;
    QVariant arguments;
};

// An error sent over a channel: a machine-readable code, a message for people and optional details.
struct ChannelError {
    QString code;
    QString message;
    QVariant details;
};

enum class MethodResultKind { Success, Error, NotImplemented };

QString toWire(MethodResultKind kind);
std::optional<MethodResultKind> methodResultKindFromWire(const QString& wire);
QString label(MethodResultKind kind);

// The outcome of a method call: a value, an error, or "the other side does not implement it".
struct MethodResult {
    MethodResultKind kind = MethodResultKind::NotImplemented;
    QVariant value;
    ChannelError error;

    static MethodResult success(QVariant value = {});
    static MethodResult failure(QString code, QString message, QVariant details = {});
    static MethodResult notImplemented();

    bool isSuccess() const { return kind == MethodResultKind::Success; }
    bool isError() const { return kind == MethodResultKind::Error; }
    bool isNotImplemented() const { return kind == MethodResultKind::NotImplemented; }
};

class MethodCodec {
public:
    // Error code of a call or reply that could not be encoded or decoded.
    static constexpr QLatin1String kCodecErrorCode {"codec-error"};
    // Error code of a handler that threw instead of answering.
    static constexpr QLatin1String kHandlerErrorCode {"handler-error"};

    static std::optional<QByteArray> encodeMethodCall(const MethodCall& call, QString* error = nullptr);
    static std::optional<MethodCall> decodeMethodCall(const QByteArray& message, QString* error = nullptr);

    // A result whose value cannot be encoded is sent as a codec error instead.
    static QByteArray encodeEnvelope(const MethodResult& result);
    // A malformed envelope reads as a codec error.
    static MethodResult decodeEnvelope(const QByteArray& message);
};
