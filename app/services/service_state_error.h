// A service's answer was not in the shape it needs ("unexpected response", "... malformed response").
// Thrown on to the caller like a failed request.
#pragma once

#include <QString>

#include <stdexcept>

class ServiceStateError : public std::runtime_error {
public:
    explicit ServiceStateError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};
