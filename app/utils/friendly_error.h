// The one user-facing form of a failure: a short title, a sentence in the assistant's voice and the
// one action that would help. Pages never show raw errors; they pass them to translateError.
//
// Errors shown to people: `utils/friendly_error.h` `translateError(error, whatFailed)`; an exception type is read
// as a transport error when it derives from `TransportErrorCarrier` (`services/transport_error_info.h`), which the
// HTTP client's error and wrapping errors implement.
#pragma once

#include <QString>

#include <exception>
#include <optional>

struct TransportErrorInfo;

enum class FriendlyErrorCta {
    retry,
    reconnect,
    signIn,
    none,
};

// The error card's button text: "Try again", "Open Connections", "Sign in", or empty for none.
QString label(FriendlyErrorCta cta);

struct FriendlyError {
    QString title;
    QString message;
    FriendlyErrorCta cta = FriendlyErrorCta::retry;
    std::optional<QString> provider; // raw name of the service whose connection was lost

    friend bool operator==(const FriendlyError&, const FriendlyError&) = default;
};

// `whatFailed` names what was being loaded ("load your projects") and shapes the default title.
// None of these fail. Errors deriving from TransportErrorCarrier are read as transport errors; every
// other error (including a null pointer) is "something went wrong on my end".
FriendlyError translateError(const std::exception_ptr& error, const std::optional<QString>& whatFailed = std::nullopt);
FriendlyError translateError(const std::exception& error, const std::optional<QString>& whatFailed = std::nullopt);
FriendlyError translateError(const TransportErrorInfo& error, const std::optional<QString>& whatFailed = std::nullopt);

// The message of translateError.
QString friendlyErrorMessage(const std::exception_ptr& error, const std::optional<QString>& whatFailed = std::nullopt);
QString friendlyErrorMessage(const std::exception& error, const std::optional<QString>& whatFailed = std::nullopt);
QString friendlyErrorMessage(const TransportErrorInfo& error, const std::optional<QString>& whatFailed = std::nullopt);

// "google_ads" -> "Google Ads": "_" and "-" become spaces, each word's first character upper-cased.
QString providerTitleCase(const QString& provider);
