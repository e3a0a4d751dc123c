// The error a service throws for a failed request of the HTTP client: the server's answer when there
// was one (status and decoded body), else the transport failure. HttpClient itself never throws;
// services that hand failures on to their callers turn a failed HttpResponse into this.
//
//     const HttpResponse answer = co_await ApiHttpClient::http().get(path);
//     HttpFailure::throwIfFailed(answer);
//
// Failures that services throw on: `services/http/http_failure.h` (`HttpFailure::throwIfFailed(answer)`; status,
// decoded body, kind; a `TransportErrorCarrier`, so `friendlyErrorMessage` words it; its text is "HTTP 403 on GET
// /path", without the query) and `services/service_state_error.h` (`ServiceStateError`: an answer of the wrong
// shape, or a record in it that does not read). Models read without throwing (`std::optional<T> fromJson(obj,
// &error)`).
#pragma once

#include "services/http/http_client.h"
#include "services/transport_error_info.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <stdexcept>

class HttpFailure : public std::runtime_error, public TransportErrorCarrier {
public:
    explicit HttpFailure(const HttpResponse& response);

    // Throws HttpFailure when the request failed (a status outside 200..299 or a transport failure).
    static void throwIfFailed(const HttpResponse& response);

    // Whether the server answered (false for transport failures and time-outs).
    bool hasResponse() const { return status_ > 0; }
    int status() const { return status_; }
    // The decoded answer body; undefined without an answer or with an empty body.
    const QJsonValue& body() const { return body_; }
    HttpErrorKind kind() const { return kind_; }
    const QByteArray& method() const { return method_; }
    const QString& path() const { return path_; }

    // What error wording reads of it (utils/friendly_error.h).
    TransportErrorInfo transportError() const override;

private:
    int status_ = 0;
    QJsonValue body_;
    HttpErrorKind kind_ = HttpErrorKind::Unknown;
    QByteArray method_;
    QString path_;
    QString transportText_;
};
