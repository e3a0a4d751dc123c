#include "services/dashboard/dashboard_sse_client.h"

#include "services/file_logger.h"
#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "services/shell/widget_failure_bus.h"
#include "services/sse_event_stream.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <exception>
#include <stdexcept>

namespace {

// The bytes of one streamed answer, handed from the request (producer) to the event reader (consumer).
struct DashboardSsePipe {
    QList<QByteArray> chunks;
    bool done = false;
    bool readerGone = false;
    std::optional<HttpResponse> failure;
    std::optional<Completer<bool>> wake;
    std::shared_ptr<HttpAbortHandle> abort = std::make_shared<HttpAbortHandle>();
    std::shared_ptr<DashboardStreamCancel> cancel;

    void wakeReader()
    {
        if (wake)
            std::exchange(wake, std::nullopt)->complete(true);
    }
};

void dashboardSseLog(const QString& debugLine, const std::optional<QString>& fileLine = std::nullopt)
{
    qCDebug(lcDashboard).noquote() << debugLine;
    if (fileLine)
        FileLogger::log(*fileLine);
}

HttpRequestOptions dashboardSseOptions()
{
    HttpRequestOptions options;
    options.headers = {
        {QByteArrayLiteral("Accept"), QByteArrayLiteral("text/event-stream")},
        {QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity")},
        {QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache")},
    };
    // A background read: the dashboard shows its own state, never the client's general toast.
    options.extras.suppressErrorToast = true;
    // The event reader bounds each line; a stream as a whole may run long.
    options.maxResponseBytes = 0;
    return options;
}

// Runs the request and feeds the pipe; the pipe ends with the answer's failure when there is one.
QCoro::Task<void> dashboardSseFetch(HttpClient* http, QString path, std::shared_ptr<DashboardSsePipe> pipe)
{
    HttpRequestOptions options = dashboardSseOptions();
    options.abortHandle = pipe->abort;
    std::weak_ptr<DashboardSsePipe> weak = pipe;
    options.onBodyChunk = [weak](const QByteArray& chunk) {
        const auto target = weak.lock();
        if (!target || target->readerGone)
            return false;
        target->chunks.append(chunk);
        target->wakeReader();
        return true;
    };
    try {
        HttpResponse answer = co_await http->get(ApiHttpClient::url(path), std::move(options));
        if (!answer.isSuccess())
            pipe->failure = std::move(answer);
    } catch (const std::exception& error) {
        pipe->failure = HttpResponse::failure({}, HttpErrorKind::Unknown, QString::fromUtf8(error.what()));
    } catch (...) {
        pipe->failure = HttpResponse::failure({}, HttpErrorKind::Unknown, QStringLiteral("unknown error"));
    }
    pipe->done = true;
    pipe->wakeReader();
}

DashboardStreamError dashboardSseError(const HttpResponse& failure)
{
    return DashboardStreamError(failure.failureText(), failure.status, failure.headers, failure.body);
}

bool dashboardSseCancelled(const DashboardSsePipe& pipe)
{
    return (pipe.cancel && pipe.cancel->isCancelled()) || pipe.abort->isAborted();
}

// The answer's body as chunks. Leaving it (the reader stopped) aborts the request.
QCoro::AsyncGenerator<QByteArray> dashboardSseChunks(HttpClient* http, QString path,
                                                     std::shared_ptr<DashboardSsePipe> pipe)
{
    struct Leave {
        std::shared_ptr<DashboardSsePipe> pipe;
        ~Leave()
        {
            pipe->readerGone = true;
            if (!pipe->done)
                pipe->abort->abort();
        }
    } leave {pipe};
    // Started here, so that nothing is sent before the first event is asked for. The task runs on
    // its own; the pipe outlives it.
    dashboardSseFetch(http, path, pipe);
    while (true) {
        if (!pipe->chunks.isEmpty()) {
            co_yield pipe->chunks.takeFirst();
            continue;
        }
        if (pipe->done) {
            if (pipe->failure && !dashboardSseCancelled(*pipe))
                throw dashboardSseError(*pipe->failure);
            co_return;
        }
        Completer<bool> wake;
        pipe->wake = wake;
        co_await wake.wait();
    }
}

// Publishes a `module-error` on the widget-failure bus; anything that goes wrong is dropped quietly.
void dashboardSsePublishFailure(const QString& data)
{
    try {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return;
        if (const auto failure = WidgetFailure::fromJson(document.object()))
            WidgetFailureBus::instance().publish(*failure);
    } catch (...) {
    }
}

std::optional<DashboardModuleUpdate> dashboardSseParseUpdate(const QString& data, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("the data is not a JSON object");
        return std::nullopt;
    }
    return DashboardModuleUpdate::tryFromJson(document.object(), error);
}

QString dashboardSseWhat(const std::exception& error)
{
    if (const auto* stream = dynamic_cast<const DashboardStreamError*>(&error))
        return stream->message();
    return QString::fromUtf8(error.what());
}

} // namespace

std::optional<DashboardModuleUpdate> DashboardModuleUpdate::tryFromJson(const QJsonObject& json, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<DashboardModuleUpdate> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const auto absent = [](const QJsonValue& value) { return value.isUndefined() || value.isNull(); };
    DashboardModuleUpdate update;

    const QJsonValue module = json.value(QStringLiteral("module"));
    if (!module.isString())
        return fail(absent(module) ? QStringLiteral("module is missing") : QStringLiteral("module is not a text"));
    update.module = module.toString();

    const QJsonValue shapeId = json.value(QStringLiteral("shapeId"));
    if (!absent(shapeId)) {
        if (!shapeId.isString())
            return fail(QStringLiteral("shapeId is not a text"));
        update.shapeId = shapeId.toString();
    }

    const QJsonValue data = json.value(QStringLiteral("data"));
    if (!data.isObject())
        return fail(absent(data) ? QStringLiteral("data is missing") : QStringLiteral("data is not an object"));
    update.data = data.toObject();

    const QJsonValue hash = json.value(QStringLiteral("hash"));
    if (!absent(hash)) {
        if (!hash.isString())
            return fail(QStringLiteral("hash is not a text"));
        update.hash = hash.toString();
    }

    const QJsonValue computedAt = json.value(QStringLiteral("computedAt"));
    if (!computedAt.isString())
        return fail(absent(computedAt) ? QStringLiteral("computedAt is missing")
                                       : QStringLiteral("computedAt is not a text"));
    update.computedAtText = computedAt.toString();
    update.computedAt = QDateTime::fromString(update.computedAtText, Qt::ISODateWithMs);
    if (!update.computedAt.isValid())
        return fail(QStringLiteral("computedAt is not a date-time: ") + update.computedAtText);

    update.fromCache = json.value(QStringLiteral("fromCache")) == QJsonValue(true);
    return update;
}

DashboardModuleUpdate DashboardModuleUpdate::fromJson(const QJsonObject& json)
{
    QString error;
    auto update = tryFromJson(json, &error);
    if (!update)
        throw std::invalid_argument(error.toStdString());
    return std::move(*update);
}

std::optional<QStringList> servedFromComplete(const QString& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue served = document.object().value(QStringLiteral("served"));
    if (!served.isArray())
        return std::nullopt;
    QStringList modules;
    for (const QJsonValue& entry : served.toArray()) {
        if (entry.isString())
            modules.append(entry.toString());
    }
    return modules;
}

DashboardStreamError::DashboardStreamError(QString message, int status, QList<std::pair<QByteArray, QByteArray>> headers,
                                           QByteArray body)
    : std::runtime_error(message.toStdString())
    , status_(status)
    , headers_(std::move(headers))
    , body_(std::move(body))
{
}

std::optional<QByteArray> DashboardStreamError::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers_) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

bool DashboardStreamError::isScopeRefused() const
{
    return status_ == 403 && header("x-quenby-scope-refused").value_or(QByteArray()).trimmed() == "1";
}

void DashboardStreamCancel::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    if (auto abort = std::exchange(abort_, {}))
        abort();
}

DashboardSseClient::DashboardSseClient()
    : http_(&ApiHttpClient::http())
{
}

DashboardSseClient::DashboardSseClient(HttpClient& http)
    : http_(&http)
{
}

QString DashboardSseClient::streamPath(const std::optional<QString>& scope, const std::optional<QString>& drill,
                                       bool fullRefresh, const std::optional<QStringList>& modules)
{
    QStringList parts;
    if (fullRefresh)
        parts.append(QStringLiteral("full=true"));
    if (drill && !drill->isEmpty())
        parts.append(QStringLiteral("drill=") + url::queryComponent(*drill));
    else if (scope && !scope->isEmpty())
        parts.append(QStringLiteral("scope=") + url::queryComponent(*scope));
    if (modules && !modules->isEmpty()) {
        QStringList encoded;
        for (const QString& module : *modules)
            encoded.append(url::queryComponent(module));
        parts.append(QStringLiteral("modules=") + encoded.join(QLatin1Char(',')));
    }
    if (parts.isEmpty())
        return QStringLiteral("/dashboard/stream");
    return QStringLiteral("/dashboard/stream?") + parts.join(QLatin1Char('&'));
}

QString DashboardSseClient::refreshPath(const QString& module, const std::optional<QString>& scope)
{
    QString path = QStringLiteral("/dashboard/refresh/") + url::pathSegment(module);
    if (scope && !scope->isEmpty())
        path += QStringLiteral("?scope=") + url::queryComponent(*scope);
    return path;
}

QCoro::AsyncGenerator<DashboardModuleUpdate> DashboardSseClient::streamAllModules(std::optional<QString> scope,
                                                                                  DashboardStreamOptions options)
{
    const QString path = streamPath(scope, options.drill, options.fullRefresh, options.modules);
    auto pipe = std::make_shared<DashboardSsePipe>();
    pipe->cancel = options.cancel;
    if (pipe->cancel) {
        if (pipe->cancel->isCancelled())
            co_return;
        pipe->cancel->abort_ = [abort = pipe->abort] { abort->abort(); };
    }
    dashboardSseLog(QStringLiteral("[DashboardSSE] 🌊 Opening ") + path + QStringLiteral(" connection"),
                    QStringLiteral("[DashboardSSE] Opening ") + path + QStringLiteral(" connection"));

    QCoro::AsyncGenerator<SseEvent> events = readSseEvents(dashboardSseChunks(http_, path, pipe));
    bool completed = false;
    std::optional<QStringList> served;
    try {
        auto it = co_await events.begin();
        while (it != events.end()) {
            const SseEvent event = *it;
            if (event.event == QLatin1String("module-update")) {
                QString error;
                if (auto update = dashboardSseParseUpdate(event.data, &error)) {
                    dashboardSseLog(QStringLiteral("[DashboardSSE] ✅ Module update: ") + update->module,
                                    QStringLiteral("[DashboardSSE] Module update received: ") + update->module);
                    co_yield std::move(*update);
                    if (dashboardSseCancelled(*pipe))
                        break;
                } else {
                    dashboardSseLog(QStringLiteral("[DashboardSSE] ❌ Failed to parse module-update: ") + error,
                                    QStringLiteral("[DashboardSSE] Failed to parse module-update: ") + error);
                }
            } else if (event.event == QLatin1String("complete")) {
                dashboardSseLog(QStringLiteral("[DashboardSSE] 🏁 Stream complete"),
                                QStringLiteral("[DashboardSSE] Stream complete"));
                completed = true;
                served = servedFromComplete(event.data);
                break;
            } else if (event.event == QLatin1String("module-error")) {
                dashboardSseLog(QStringLiteral("[DashboardSSE] ❌ Module error: ") + event.data,
                                QStringLiteral("[DashboardSSE] Module error: ") + event.data);
                dashboardSsePublishFailure(event.data);
            } else if (event.event == QLatin1String("error")) {
                dashboardSseLog(QStringLiteral("[DashboardSSE] ❌ Server error: ") + event.data,
                                QStringLiteral("[DashboardSSE] Server error: ") + event.data);
            }
            co_await ++it;
        }
    } catch (const std::exception& error) {
        if (pipe->cancel)
            pipe->cancel->abort_ = {};
        if (dashboardSseCancelled(*pipe))
            co_return;
        const QString what = dashboardSseWhat(error);
        dashboardSseLog(QStringLiteral("[DashboardSSE] ❌ Stream error: ") + what,
                        QStringLiteral("[DashboardSSE] Stream error: ") + what);
        if (const auto* stream = dynamic_cast<const DashboardStreamError*>(&error))
            throw DashboardStreamError(*stream);
        throw DashboardStreamError(what);
    }
    if (pipe->cancel)
        pipe->cancel->abort_ = {};
    // Whatever ended the reading, the connection is closed now.
    pipe->readerGone = true;
    if (!pipe->done)
        pipe->abort->abort();
    if (completed) {
        if (served && options.onServed)
            options.onServed(*served);
    } else if (!dashboardSseCancelled(*pipe)) {
        dashboardSseLog(QStringLiteral("[DashboardSSE] 🔌 Stream ended"),
                        QStringLiteral("[DashboardSSE] Stream ended normally"));
    }
}

QCoro::Task<std::optional<DashboardModuleUpdate>> DashboardSseClient::refreshModule(
    QString module, std::function<void(const QStringList&)> onServed, std::optional<QString> scope)
{
    dashboardSseLog(QStringLiteral("[DashboardSSE] 🔄 Refreshing module: ") + module);
    const QString path = refreshPath(module, scope);
    auto pipe = std::make_shared<DashboardSsePipe>();
    std::optional<DashboardModuleUpdate> result;
    try {
        QCoro::AsyncGenerator<SseEvent> events = readSseEvents(dashboardSseChunks(http_, path, pipe));
        auto it = co_await events.begin();
        bool answered = false;
        while (it != events.end() && !answered) {
            const SseEvent event = *it;
            if (event.event == QLatin1String("module-update")) {
                QString error;
                result = dashboardSseParseUpdate(event.data, &error);
                if (result)
                    dashboardSseLog(QStringLiteral("[DashboardSSE] ✅ Module refreshed: ") + result->module);
                else
                    dashboardSseLog(QStringLiteral("[DashboardSSE] ❌ Failed to parse module-update: ") + error);
                answered = true;
                break;
            }
            if (event.event == QLatin1String("module-error")) {
                dashboardSseLog(QStringLiteral("[DashboardSSE] ❌ Module error: ") + event.data);
                dashboardSsePublishFailure(event.data);
                answered = true;
                break;
            }
            if (event.event == QLatin1String("complete")) {
                if (const auto served = servedFromComplete(event.data); served && onServed)
                    onServed(*served);
                break;
            }
            co_await ++it;
        }
        if (!answered)
            dashboardSseLog(QStringLiteral("[DashboardSSE] ⚠️ No module-update received for ") + module);
    } catch (const std::exception& error) {
        dashboardSseLog(QStringLiteral("[DashboardSSE] ❌ Refresh error for ") + module + QStringLiteral(": ")
                        + dashboardSseWhat(error));
        result.reset();
    } catch (...) {
        dashboardSseLog(QStringLiteral("[DashboardSSE] ❌ Refresh error for ") + module + QStringLiteral(": unknown"));
        result.reset();
    }
    pipe->readerGone = true;
    if (!pipe->done)
        pipe->abort->abort();
    co_return result;
}
