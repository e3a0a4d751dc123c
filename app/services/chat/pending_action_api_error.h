// The refusal of a reply draft's approve or decline, as the thread's page shows it: the server's words for
// the operator (else its message, else the caller's fallback), the server's outcome word and the HTTP
// status when an answer came.
//
//     try { co_await drafts->approve(id); }
//     catch (const PendingActionApiError& refused) { toast(refused.message); }
#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

class HttpFailure;

class PendingActionApiError : public std::runtime_error {
public:
    PendingActionApiError(QString message, std::optional<QString> outcome = std::nullopt, std::optional<int> status = std::nullopt);

    QString message;
    std::optional<QString> outcome;
    std::optional<int> status;

    // "PendingActionApiError(status=409, outcome=stale, message=...)", null for a missing value.
    QString toString() const;

    // From a failure of the HTTP client: an object body gives its trimmed, non-blank `operatorMessage`,
    // else its `message` (a non-empty text), else `fallback`; its `outcome` when a text; and the status.
    // Without an answer, or with a body that is no object: `fallback` and the status when there was one.
    static PendingActionApiError fromHttpError(const HttpFailure& failure, const QString& fallback);
    // Anything else: `fallback` alone (an HttpFailure inside is read as above).
    static PendingActionApiError fromHttpError(const std::exception_ptr& failure, const QString& fallback);
};
