// What the rest of the client reads of a failed HTTP request: the kind of failure and, when the
// server answered, its status code and decoded body. The HTTP client's error type, and errors that
// wrap one (such as an artifact fetch error), expose it by deriving from TransportErrorCarrier.
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

enum class TransportErrorKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancelled,
    connectionError,
    unknown,
};

struct TransportErrorResponse {
    int statusCode = 0;
    QJsonValue body; // decoded JSON (an object for JSON error bodies), undefined when there was none
};

struct TransportErrorInfo {
    TransportErrorKind kind = TransportErrorKind::unknown;
    QString message;
    std::optional<TransportErrorResponse> response;
};

// Derive an exception type from this to have it read as a transport error of the HTTP client.
// An error that wraps another returns the wrapped one's info.
class TransportErrorCarrier {
public:
    virtual ~TransportErrorCarrier() = default;
    virtual TransportErrorInfo transportError() const = 0;
};
