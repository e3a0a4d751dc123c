// The dashboard's two event streams, sent as GET requests through the shared HTTP client (its token,
// delegation headers and session rules apply) with `Accept: text/event-stream`, `Accept-Encoding:
// identity` and `Cache-Control: no-cache`; the body is read as it arrives by `readSseEvents`.
//
// - `streamAllModules`: GET /dashboard/stream[?full=true][&drill=..|&scope=..][&modules=a,b]: every module
//   (or the listed ones) as one `module-update` each, ended by `complete {served: [...]}`. An asynchronous
//   stream of `DashboardModuleUpdate`: nothing is sent before the first element is asked for; destroying
//   the generator, or `DashboardStreamCancel::cancel()`, closes the connection. A bad `module-update` is
//   logged and skipped; `module-error` goes to the widget-failure bus; `error` is logged; other events are
//   ignored. A failed request or body ends the stream with `DashboardStreamError`, which keeps the answer's
//   status and headers (a refused scope pick: 403 with "x-quenby-scope-refused: 1").
// - `refreshModule`: GET /dashboard/refresh/<module>[?scope=..]: the first update (possibly of another
//   module), or none; never throws.
//
// Both are background work: their failures never show the client's general error toast
// (`suppressErrorToast`); the callers show their own state (the orchestrator's `lastFetchError`).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcoroasyncgenerator.h>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

class HttpClient;

// One module payload of the stream.
struct DashboardModuleUpdate {
    QString module;
    std::optional<QString> shapeId;
    QJsonObject data;
    QString hash;             // empty when the server sent none
    QDateTime computedAt;     // when the server computed the payload
    QString computedAtText;   // as sent (kept for the cache)
    bool fromCache = false;   // only the JSON value true counts

    // Throws std::invalid_argument (naming the field) when `module`, `data` or `computedAt` is missing,
    // when `computedAt` does not parse, or when `module`, `shapeId`, `data`, `hash` or `computedAt` has
    // the wrong JSON type.
    static DashboardModuleUpdate fromJson(const QJsonObject& json);
    // The same without throwing.
    static std::optional<DashboardModuleUpdate> tryFromJson(const QJsonObject& json, QString* error = nullptr);

    friend bool operator==(const DashboardModuleUpdate&, const DashboardModuleUpdate&) = default;
};

// The served module ids of a `complete` event's data: the text entries of its `served` array in order;
// none when the data is not a JSON object with a `served` array.
std::optional<QStringList> servedFromComplete(const QString& data);

// How a module stream failed: the request (status 0: transport failure, time-out) or its body.
class DashboardStreamError : public std::runtime_error {
public:
    DashboardStreamError(QString message, int status = 0, QList<std::pair<QByteArray, QByteArray>> headers = {},
                         QByteArray body = {});

    int status() const { return status_; }
    bool hasResponse() const { return status_ > 0; }
    const QList<std::pair<QByteArray, QByteArray>>& headers() const { return headers_; }
    // A header of the answer, the name compared case-insensitively.
    std::optional<QByteArray> header(const QByteArray& name) const;
    const QByteArray& body() const { return body_; }
    QString message() const { return QString::fromStdString(what()); }
    // 403 with "x-quenby-scope-refused" equal to "1": the server refused the requested scope pick.
    bool isScopeRefused() const;

private:
    int status_;
    QList<std::pair<QByteArray, QByteArray>> headers_;
    QByteArray body_;
};

// Closes a running module stream from outside its reader (a reset, a newer fetch): the connection is
// aborted and the stream ends without an error. Cancelling before the stream opens keeps it from opening.
class DashboardStreamCancel {
public:
    void cancel();
    bool isCancelled() const { return cancelled_; }

private:
    friend class DashboardSseClient;
    bool cancelled_ = false;
    std::function<void()> abort_;
};

struct DashboardStreamOptions {
    std::optional<QString> drill;          // a non-empty drill subject replaces the scope
    bool fullRefresh = false;
    std::optional<QStringList> modules;    // none or empty: every module
    std::function<void(const QStringList& served)> onServed; // after `complete` with a served list
    std::shared_ptr<DashboardStreamCancel> cancel;
};

class DashboardSseClient {
public:
    // Over the shared client by default.
    DashboardSseClient();
    explicit DashboardSseClient(HttpClient& http);

    QCoro::AsyncGenerator<DashboardModuleUpdate> streamAllModules(std::optional<QString> scope,
                                                                  DashboardStreamOptions options = {});
    QCoro::Task<std::optional<DashboardModuleUpdate>> refreshModule(
        QString module, std::function<void(const QStringList& served)> onServed = {},
        std::optional<QString> scope = std::nullopt);

    // "/dashboard/stream" with its query parts in order: full=true, drill= (else scope=), modules= (each id
    // encoded on its own, joined by plain commas); a space is sent as "+".
    static QString streamPath(const std::optional<QString>& scope, const std::optional<QString>& drill,
                              bool fullRefresh, const std::optional<QStringList>& modules);
    // "/dashboard/refresh/" + the module id as one path segment [+ "?scope=" + the encoded scope].
    static QString refreshPath(const QString& module, const std::optional<QString>& scope);

private:
    HttpClient* http_;
};
