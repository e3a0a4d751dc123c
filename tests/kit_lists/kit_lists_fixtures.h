// Shared pieces of the list-kit tests: an error that reads as a transport failure, and a window that
// lets the tests drive a control as a user would.
#pragma once

#include "services/transport_error_info.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <exception>
#include <stdexcept>

class KitListsTransportError : public std::runtime_error, public TransportErrorCarrier {
public:
    explicit KitListsTransportError(TransportErrorInfo info)
        : std::runtime_error("transport")
        , info_(std::move(info))
    {
    }
    TransportErrorInfo transportError() const override { return info_; }

private:
    TransportErrorInfo info_;
};

inline std::exception_ptr kitListsAnswerError(int status, const QByteArray& json = {})
{
    TransportErrorInfo info { TransportErrorKind::badResponse, QString(),
                              TransportErrorResponse { status, json.isEmpty() ? QJsonValue() : QJsonDocument::fromJson(json).object() } };
    return std::make_exception_ptr(KitListsTransportError(info));
}

inline std::exception_ptr kitListsTimeoutError()
{
    return std::make_exception_ptr(KitListsTransportError(TransportErrorInfo { TransportErrorKind::receiveTimeout, {}, {} }));
}
