// Calls named methods across a `BinaryMessenger` channel, and answers them.
//
// The caller side: `co_await channel.invokeMethod("name", args)` gives a `MethodResult` (a value, an
// error, or not implemented when nothing on the other side answers). The answering side registers one
// handler with setMethodCallHandler; it returns a MethodResult (MethodResult::notImplemented() for
// methods it does not know), and a handler that throws answers an error with code
// MethodCodec::kHandlerErrorCode. Destroying the channel removes the handler it registered.
//
// `MethodChannel ch("quenby/window")`: `co_await ch.invokeMethod("resize", args)` gives a `MethodResult`
// (`isSuccess()` + `value`, `isError()` + `error.code/message/details`, `isNotImplemented()`).
// `ch.setMethodCallHandler([](MethodCall c) -> QCoro::Task<MethodResult> { ... })`; return
// `MethodResult::notImplemented()` for unknown methods; a throwing handler answers `handler-error`, an unencodable
// value `codec-error`. The channel removes its handler when destroyed.
#pragma once

#include "toolkit/method_codec.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <functional>

class BinaryMessenger;

class MethodChannel {
public:
    using MethodCallHandler = std::function<QCoro::Task<MethodResult>(MethodCall call)>;
    using ResultCallback = std::function<void(const MethodResult& result)>;

    // Uses BinaryMessenger::instance() when `messenger` is null.
    explicit MethodChannel(QString name, BinaryMessenger* messenger = nullptr);
    ~MethodChannel();
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;

    const QString& name() const { return name_; }

    QCoro::Task<MethodResult> invokeMethod(QString method, QVariant arguments = {});
    // The callback form: `onResult` runs on a later event-loop turn.
    void invokeMethod(const QString& method, const QVariant& arguments, ResultCallback onResult);

    // An empty handler removes the current one.
    void setMethodCallHandler(MethodCallHandler handler);

private:
    QString name_;
    QPointer<BinaryMessenger> messenger_;
    quint64 registration_ = 0;
};
