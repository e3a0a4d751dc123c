// What ArtifactIO raises. A plain `ArtifactIOError` carries a message meant for the user, shown unchanged;
// the typed ones below derive from it, so catch them first where the caller reacts differently (a stale
// copy, a held lease, a refused edit, an unavailable export). HTTP failures that an operation does not
// map pass on as `HttpFailure`; `ArtifactFetchException` is the failure of a fetch.
#pragma once

#include "services/http/http_failure.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

class ArtifactIOError : public std::runtime_error {
public:
    explicit ArtifactIOError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Another editor holds the write lease; the message is shown as it is.
class WriteLeaseLockedException : public ArtifactIOError {
public:
    using ArtifactIOError::ArtifactIOError;
};

// The stored copy changed since it was loaded (HTTP 409 on a save); callers offer a reload.
class StaleDocumentException : public ArtifactIOError {
public:
    using ArtifactIOError::ArtifactIOError;
};

// A save in place without a held write lease or without the expected hash of the copy being edited:
// refused before anything is sent, so an unguarded save never overwrites the stored copy.
class WriteLeaseMissingException : public ArtifactIOError {
public:
    using ArtifactIOError::ArtifactIOError;
};

// The server cannot produce the asked deck export format right now (HTTP 501).
class DeckExportUnavailableException : public ArtifactIOError {
public:
    using ArtifactIOError::ArtifactIOError;
};

class MagazineExportUnavailableException : public ArtifactIOError {
public:
    using ArtifactIOError::ArtifactIOError;
};

// The server refused a picture edit for a reason the user should read (or the repair engine is down).
class ImageEditRejectedException : public ArtifactIOError {
public:
    using ArtifactIOError::ArtifactIOError;
};

// Background removal is unavailable right now (HTTP 502).
class BackgroundRemovalUnavailableException : public ArtifactIOError {
public:
    using ArtifactIOError::ArtifactIOError;
};

// A failed fetch of an artifact's bytes. Reads as the HTTP client's error it wraps (`cause`), so the
// shared error wording can classify it.
class ArtifactFetchException : public std::runtime_error, public TransportErrorCarrier {
public:
    ArtifactFetchException(const QString& message, std::optional<int> statusCode, const HttpFailure& cause)
        : std::runtime_error(message.toStdString())
        , message_(message)
        , statusCode_(statusCode)
        , cause_(cause)
    {
    }
    const QString& message() const { return message_; }
    // None for time-outs and transport failures.
    std::optional<int> statusCode() const { return statusCode_; }
    const HttpFailure& cause() const { return cause_; }
    TransportErrorInfo transportError() const override { return cause_.transportError(); }

private:
    QString message_;
    std::optional<int> statusCode_;
    HttpFailure cause_;
};

// The grant of the exclusive right to save a document in place.
struct WriteLease {
    QString leaseToken;
    // None when the server sent none or an unreadable value.
    std::optional<QDateTime> expiresAt;
};
