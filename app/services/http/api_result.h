// How a service call reports its outcome: the value it read, or one typed error. A failed request, an
// answer that is not a success, data that does not read and a user's cancel all arrive the same way, so a
// caller tells them apart by `error().kind` instead of by exception type, empty optional or bare bool.
//
// The back end answers with the envelope {"status": "success", "data": ...} (or {"status": "error",
// "message": ...}); ApiEnvelope is the one place that reads it. ApiHttpClient::request sends a request,
// checks the envelope and hands `data` to a reader:
//
//     // The reader turns `data` into the value, or nothing when it does not read (kind Undecodable). Make
//     // it a plain function (or an ApiReader<T> built outside the coroutine): a lambda held across the
//     // co_await would sit in the coroutine frame.
//     std::optional<TeamMember> memberOf(const QJsonValue& data)
//     {
//         return data.isObject() ? TeamMember::fromJson(data.toObject()) : std::nullopt;
//     }
//
//     const ApiResult<TeamMember> member = co_await ApiHttpClient::request<TeamMember>(
//         "GET", "/teams/members/" + url::pathSegment(id), {}, &memberOf);
//     if (!member) {
//         qDebug() << "[TeamService] read failed:" << member.error().describe();
//         co_return std::nullopt;              // or: member.error().raise() where callers expect an exception
//     }
//     use(member.value());
//
// A reader may take a second parameter, `QString& why`, to say why the data did not read. A reader that
// needs values of the call is an ApiReader<T> made by a plain function and handed to
// ApiHttpClient::requestWith (as TeamService::getTeamMembers does). Calls whose
// answer carries nothing of interest read with ApiResult<ApiDone> and the reader `ApiEnvelope::done`.
// A user who cancels (a browser sign-in, a prompt of the operating system) gives ApiResult::cancelled():
// an outcome like any other, never an exception. Exceptions stay for programming faults and for the few
// flows that have to unwind (ApiError::raise turns an error into the exception older callers expect).
#pragma once

#include "services/http/http_client.h"

#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

enum class ApiErrorKind {
    // No answer came back: no connection, a time-out, an aborted request (see ApiError::transport).
    Transport,
    // The server answered with a status outside 200..299.
    HttpStatus,
    // A 2xx answer whose envelope is not a success (its "message" in ApiError::serverMessage).
    Refused,
    // A successful answer whose data is not in the shape the caller reads.
    Undecodable,
    // The user cancelled; nothing failed.
    Cancelled,
};

QString toWire(ApiErrorKind kind);

struct ApiError {
    ApiErrorKind kind = ApiErrorKind::Transport;
    // The answer's status; 0 when no answer came back (Transport, Cancelled).
    int httpStatus = 0;
    // The server's words ("message", else "error", of the answer body), trimmed; nothing when it sent none.
    std::optional<QString> serverMessage;
    // How the transport failed (None when the server answered).
    HttpErrorKind transport = HttpErrorKind::None;
    // Why, for logs: the transport's text, or why the data did not read.
    QString detail;
    // The failed answer itself, for Transport and HttpStatus (callers that still need its body or headers).
    std::optional<HttpResponse> response;

    // From a failed HttpResponse (isSuccess() false): Transport or HttpStatus.
    static ApiError fromFailedResponse(const HttpResponse& failed);
    static ApiError refused(int status, const QJsonValue& body);
    static ApiError undecodable(int status, QString why);
    static ApiError cancelled();

    bool isCancelled() const { return kind == ApiErrorKind::Cancelled; }
    // One line for logs: "HTTP 404: Not found", "connection error: ...", "refused: ...", ...
    QString describe() const;
    // Throws what callers of the older, throwing interface catch: HttpFailure for Transport and
    // HttpStatus; ServiceStateError for the rest, worded `refusedText` (else describe()) for Refused and
    // `detail` for Undecodable and Cancelled.
    [[noreturn]] void raise(const QString& refusedText = {}) const;
};

// The value of calls whose answer carries nothing the caller reads.
struct ApiDone {
    bool operator==(const ApiDone&) const = default;
};

template <typename T>
class [[nodiscard]] ApiResult {
public:
    ApiResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    ApiResult(ApiError error) : state_(std::in_place_index<1>, std::move(error)) {}
    static ApiResult cancelled() { return ApiResult(ApiError::cancelled()); }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    bool isCancelled() const { return !ok() && error().isCancelled(); }

    // Only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    // Only when !ok().
    const ApiError& error() const { return std::get<1>(state_); }

    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }
    std::optional<T> toOptional() const& { return ok() ? std::optional<T>(value()) : std::nullopt; }
    // The value, or the error raised as the exception older callers expect (ApiError::raise).
    T valueOrRaise(const QString& refusedText = {}) &&
    {
        if (!ok())
            error().raise(refusedText);
        return std::get<0>(std::move(state_));
    }

private:
    std::variant<T, ApiError> state_;
};

// A reader of an envelope's `data`: the value, or nothing (optionally saying why in `why`).
template <typename T>
using ApiReader = std::function<std::optional<T>(const QJsonValue& data, QString& why)>;

// The one reader of the back end's answer envelope.
namespace ApiEnvelope {

// Whether `body` is an object whose "status" is "success".
bool isSuccess(const QJsonValue& body);
// `data` of a success envelope; nothing for any other body.
std::optional<QJsonValue> successData(const QJsonValue& body);
// The server's words in a body: "message", else "error", trimmed; nothing when not a text or blank.
std::optional<QString> message(const QJsonValue& body);
// The reader of calls whose answer carries nothing the caller reads.
inline std::optional<ApiDone> done(const QJsonValue&)
{
    return ApiDone {};
}

// `reader` as an ApiReader: one taking (data, why) as it is, one taking (data) alone wrapped.
template <typename T, typename Reader>
ApiReader<T> readerOf(Reader reader)
{
    if constexpr (std::is_invocable_v<Reader&, const QJsonValue&, QString&>)
        return ApiReader<T>(std::move(reader));
    else
        return [reader = std::move(reader)](const QJsonValue& data, QString&) -> std::optional<T> { return reader(data); };
}

// Reads a finished HttpResponse: a failed request, then a refused envelope, then `reader` on `data`.
template <typename T, typename Reader>
ApiResult<T> read(const HttpResponse& answer, Reader&& reader)
{
    if (!answer.isSuccess())
        return ApiError::fromFailedResponse(answer);
    const QJsonValue body = answer.data();
    const std::optional<QJsonValue> data = successData(body);
    if (!data)
        return ApiError::refused(answer.status, body);
    QString why;
    std::optional<T> value;
    if constexpr (std::is_invocable_v<Reader&, const QJsonValue&, QString&>)
        value = reader(*data, why);
    else
        value = reader(*data);
    if (!value)
        return ApiError::undecodable(answer.status, why.isEmpty() ? QStringLiteral("unexpected response") : why);
    return std::move(*value);
}

} // namespace ApiEnvelope
