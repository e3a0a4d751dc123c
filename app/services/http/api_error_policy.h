// The decisions of the shared client's error hook that need no network and no state: which paths are
// sign-in paths, whether a 401 means the session is gone, which toast a failure shows.
#pragma once

#include "services/http/error_notice_sink.h"

#include <QJsonValue>
#include <QString>

#include <optional>

struct HttpResponse;

namespace api_errors {

// The answer's `error`, lower-cased; nothing when the body is no object or has no text `error`.
std::optional<QString> errorCode(const QJsonValue& body);

// Sign-in and sign-out paths: "/auth/(login|signup|refresh|logout)" ending at a word boundary,
// "/auth/(google|twitter|facebook)" at the end or before "?", "/oauth/(verify-otp|verify-email|
// apple/mobile|desktop-exchange)" at a word boundary, or "/push-notification/device" anywhere.
bool isSignInOrLogoutPath(const QString& path);

// Paths whose 401 their callers handle themselves (no refresh, no session end).
bool skipsUnauthorizedHandling(const QString& path);

// Whether a 401 answer means the session is gone (true) or is a permission problem (false).
// `logLine` receives the debug line that explains the verdict.
bool unauthorizedEndsSession(const HttpResponse& failure, QString* logLine = nullptr);

// The general error toast for a failure, or nothing (exempt paths, 402, 403, 429).
std::optional<Notice> generalErrorNotice(const HttpResponse& failure);

// The permission toast's text: `message`, else `error`, else the fixed text.
QString permissionDeniedText(const QJsonValue& body);

// The provider to reconnect when the body says a connected account's authorisation lapsed.
std::optional<QString> reconnectProvider(const QJsonValue& body);
// "<Provider> connection expired"
QString reconnectTitle(const QString& provider);

// Builds the exception from a 403 body whose `error` is "brand_mismatch" (any case); nothing otherwise.
std::optional<BrandMismatchException> brandMismatch(const QJsonValue& body);

} // namespace api_errors
