#include "utils/exception_text.h"
#include "services/diagnostics/diagnostics_events_client.h"
#include "toolkit/log_categories.h"

#include "config/app_version.h"
#include "config/env_config.h"
#include "services/auth/auth_state.h"
#include "services/diagnostics/crash_report_service.h"
#include "services/file_logger.h"
#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "toolkit/clock.h"
#include "toolkit/completer.h"
#include "utils/json_writer.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <vector>

struct DiagnosticsEventsClient::Queued {
    QString action;
    OrderedJsonObject record;
};

struct DiagnosticsEventsClient::State {
    Clock* clock = nullptr;
    std::deque<Queued> queue;
    ClockTimer timer;
    bool flushing = false;
    int generation = 0;
    std::optional<QString> deviceId;
    QHash<QString, qint64> crashLast;
    bool crashInProgress = false;
    std::shared_ptr<Completer<bool>> idle;
};

DiagnosticsEventsClient::State& DiagnosticsEventsClient::state()
{
    static State instance;
    return instance;
}

namespace {

DiagnosticsEventsClient::State& diagEventsState()
{
    return DiagnosticsEventsClient::state();
}

Clock& diagEventsClock()
{
    auto& state = diagEventsState();
    return state.clock ? *state.clock : Clock::system();
}

QString diagEventsIsoUtc(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

bool diagEventsIsCrash(const QString& action)
{
    return action.startsWith(QLatin1String("crash."));
}

// Starts the request and waits for it at most `limitMs` on the clock; the request is not cancelled.
// What the send gave: nothing when the limit passed first.
QCoro::Task<std::optional<HttpResponse>> diagEventsSendWithin(QCoro::Task<HttpResponse> request, qint64 limitMs)
{
    Completer<std::optional<HttpResponse>> done;
    ClockTimer limit = diagEventsClock().singleShot(limitMs, nullptr, [done] { done.complete(std::nullopt); });
    QCoro::Task<> waiting = [](QCoro::Task<HttpResponse> pending, Completer<std::optional<HttpResponse>> result) -> QCoro::Task<> {
        HttpResponse response = co_await pending;
        result.complete(std::optional<HttpResponse>(std::move(response)));
    }(std::move(request), done);
    std::optional<HttpResponse> result = co_await done.wait();
    limit.stop();
    co_return result;
}

// The plain clients of signed-out requests still running. A send gives up waiting on its request after a
// while but does not cancel it, so a request can outlive the clock it started with: each one follows the
// diagnostics clock when that is changed.
std::vector<std::weak_ptr<HttpClient>>& diagEventsAnonymousClients()
{
    static std::vector<std::weak_ptr<HttpClient>> clients;
    return clients;
}

void diagEventsFollowClock()
{
    auto& clients = diagEventsAnonymousClients();
    std::erase_if(clients, [](const std::weak_ptr<HttpClient>& client) { return client.expired(); });
    for (const auto& weak : clients) {
        if (const auto client = weak.lock())
            client->setClock(&diagEventsClock());
    }
}

// The one plain client for a signed-out request: no interceptors, 8 s time-outs.
QCoro::Task<HttpResponse> diagEventsSendAnonymous(QByteArray body)
{
    auto client = std::make_shared<HttpClient>();
    client->setClock(&diagEventsClock());
    std::erase_if(diagEventsAnonymousClients(), [](const std::weak_ptr<HttpClient>& c) { return c.expired(); });
    diagEventsAnonymousClients().push_back(client);
    QString base = ApiHttpClient::baseUrlFor(MicroserviceHost::Api);
    if (base.isEmpty())
        base = EnvConfig::apiBaseUrl();
    client->setBaseUrl(base);
    const qint64 t = DiagnosticsEventsClient::kAnonymousTimeoutMs;
    client->setTimeouts(t, t, t);
    HttpResponse response = co_await client->post(
        ApiHttpClient::url(QString::fromLatin1(DiagnosticsEventsClient::kAnonymousEventsPath)),
        HttpBody::raw(std::move(body), "application/json"));
    co_return response;
}

// Built outside the coroutine: g++ 12 mishandles initializer lists in coroutine bodies.
QByteArray diagEventsBatchBody(const QString& deviceId, const OrderedJsonArray& events)
{
    const OrderedJsonObject body {
        {QStringLiteral("service"), DiagnosticsEventsClient::kServiceWord},
        {QStringLiteral("appVersion"), AppVersion::displayString()},
        {QStringLiteral("platform"), "Windows"},
        {QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("events"), events},
    };
    return body.toJson();
}

QCoro::Task<HttpResponse> diagEventsSendSignedIn(QByteArray body)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    options.extras.diagnostics = true;
    HttpResponse response = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(QString::fromLatin1(DiagnosticsEventsClient::kEventsPath)),
        HttpBody::raw(std::move(body), "application/json"), options);
    co_return response;
}

} // namespace

QString DiagnosticsEventsClient::crashAction()
{
    return QStringLiteral("crash.") + QLatin1String(CrashReportService::kAppErrorWord);
}

void DiagnosticsEventsClient::emitEvent(const QString& action, const std::optional<QString>& errClass,
                                        const QJsonObject& metadata, const QString& status,
                                        const std::optional<QString>& step, const DiagnosticsEventOptions& options)
{
    try {
        auto& state = diagEventsState();
        if (!AuthState::instance().isAuthenticated() && !diagEventsIsCrash(action))
            return;
        OrderedJsonObject record {
            {QStringLiteral("action"), action},
            {QStringLiteral("status"), status},
            {QStringLiteral("occurredAt"), diagEventsIsoUtc(diagEventsClock().now())},
        };
        record.insertIf(QStringLiteral("traceId"), options.traceId);
        record.insertIf(QStringLiteral("trigger"), options.trigger);
        record.insertIf(QStringLiteral("flow"), options.flow);
        record.insertIf(QStringLiteral("step"), step);
        record.insertIf(QStringLiteral("op"), options.op);
        record.insertIf(QStringLiteral("outcome"), options.outcome);
        record.insertIf(QStringLiteral("errClass"), errClass);
        if (!metadata.isEmpty())
            record.insert(QStringLiteral("metadata"), metadata);

        state.queue.push_back({action, std::move(record)});
        while (int(state.queue.size()) > kMaxQueued)
            state.queue.pop_front();

        if (int(state.queue.size()) >= kBatchSize) {
            state.timer.stop();
            startFlush();
        } else if (!state.timer.isActive()) {
            state.timer = diagEventsClock().singleShot(kFlushDelayMs, nullptr, [] {
                diagEventsState().timer = ClockTimer();
                startFlush();
            });
        }
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[DiagEvents] emit failed: ") + exceptionText(std::current_exception());
    }
}

void DiagnosticsEventsClient::startFlush()
{
    // Runs on its own; flush() catches everything it could raise.
    QCoro::Task<> running = flush();
    Q_UNUSED(running);
}

QCoro::Task<> DiagnosticsEventsClient::flush()
{
    State& state = DiagnosticsEventsClient::state();
    if (state.flushing || state.queue.empty())
        co_return;
    state.flushing = true;
    auto idle = std::make_shared<Completer<bool>>();
    state.idle = idle;
    const int generation = state.generation;
    std::vector<Queued> batch;
    try {
        const bool signedIn = AuthState::instance().isAuthenticated();
        const int take = std::min<int>(int(state.queue.size()), kBatchSize);
        for (int i = 0; i < take; ++i) {
            batch.push_back(std::move(state.queue.front()));
            state.queue.pop_front();
        }
        if (!signedIn)
            std::erase_if(batch, [](const Queued& e) { return !diagEventsIsCrash(e.action); });

        if (!batch.empty()) {
            const QString deviceId = device().value_or(QStringLiteral("unknown_device"));
            if (generation == state.generation) {
                OrderedJsonArray events;
                for (const auto& e : batch)
                    events.append(e.record);
                const QByteArray body = diagEventsBatchBody(deviceId, events);
                auto request = signedIn ? diagEventsSendSignedIn(body) : diagEventsSendAnonymous(body);
                std::optional<HttpResponse> sent = co_await diagEventsSendWithin(std::move(request), kAnswerLimitMs);

                std::optional<QString> failure;
                bool permanent = false;
                if (!sent) {
                    failure = QStringLiteral("no answer within 15 s");
                } else if (!sent->isSuccess()) {
                    const HttpResponse& r = *sent;
                    failure = r.hasStatus() ? QStringLiteral("HTTP %1").arg(r.status)
                                            : label(r.error) + (r.errorText.isEmpty() ? QString() : QStringLiteral(": ") + r.errorText);
                    permanent = r.error == HttpErrorKind::BadResponse && r.status >= 400 && r.status <= 499
                        && r.status != 401 && r.status != 408 && r.status != 429;
                }
                if (failure) {
                    qCDebug(lcDiagnostics).noquote() << QStringLiteral("[DiagEvents] flush failed: ") + *failure;
                    if (generation == state.generation && !permanent) {
                        for (auto it = batch.rbegin(); it != batch.rend(); ++it)
                            state.queue.push_front(std::move(*it));
                        while (int(state.queue.size()) > kBatchSize)
                            state.queue.pop_front();
                    }
                }
            }
        }
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[DiagEvents] flush failed: ") + exceptionText(std::current_exception());
    }
    // A reset (tests) may have started another flush meanwhile; only this flush's own mark is cleared.
    if (state.idle == idle)
        state.flushing = false;
    idle->complete(true);
}

std::optional<QString> DiagnosticsEventsClient::device()
{
    auto& state = diagEventsState();
    if (state.deviceId)
        return state.deviceId;
    QString error;
    std::optional<QString> id = FileLogger::getDeviceId(&error);
    if (id)
        state.deviceId = id;
    return id;
}

void DiagnosticsEventsClient::resetForSignOut()
{
    auto& state = diagEventsState();
    ++state.generation;
    state.timer.stop();
    state.queue.clear();
}

void DiagnosticsEventsClient::reportCrash(const QString& errorType, const std::optional<QString>& stackTrace)
{
    auto& state = diagEventsState();
    if (state.crashInProgress)
        return;
    state.crashInProgress = true;
    try {
        const QString hash = stackHash(stackTrace);
        const QString key = errorType + QLatin1Char(':') + hash;
        const qint64 now = diagEventsClock().now().toMSecsSinceEpoch();
        const auto last = state.crashLast.constFind(key);
        if (last == state.crashLast.cend() || now - *last >= kCrashQuietMs) {
            state.crashLast.insert(key, now);
            if (state.crashLast.size() > kMaxCrashKeys)
                state.crashLast.clear();
            emitEvent(crashAction(), errorType, QJsonObject {{QStringLiteral("stackHash"), hash}}, QStringLiteral("failed"));
        }
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[DiagEvents] crash report failed: ") + exceptionText(std::current_exception());
    }
    state.crashInProgress = false;
}

QString DiagnosticsEventsClient::stackHash(const std::optional<QString>& stackTrace)
{
    static const QRegularExpression address(QStringLiteral("0x[0-9a-fA-F]+"));
    static const QRegularExpression number(QStringLiteral("\\b\\d+(:\\d+)*\\b"));
    QStringList kept;
    for (const QString& line : stackTrace.value_or(QString()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        QString cleaned = line;
        cleaned.remove(address);
        cleaned.remove(number);
        kept.append(cleaned.trimmed());
        if (kept.size() == 5)
            break;
    }
    const QString joined = kept.join(QLatin1Char('|'));
    quint32 hash = 0x811C9DC5u;
    for (QChar unit : joined) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0'));
}

int DiagnosticsEventsClient::queuedCount()
{
    return int(diagEventsState().queue.size());
}

bool DiagnosticsEventsClient::flushTimerPending()
{
    return diagEventsState().timer.isActive();
}

bool DiagnosticsEventsClient::flushing()
{
    return diagEventsState().flushing;
}

QCoro::Task<> DiagnosticsEventsClient::waitForIdle()
{
    auto idle = diagEventsState().idle;
    if (idle && diagEventsState().flushing)
        co_await idle->wait();
}

void DiagnosticsEventsClient::setClock(Clock* clock)
{
    diagEventsState().clock = clock;
    diagEventsFollowClock();
}

void DiagnosticsEventsClient::resetForTest()
{
    auto& state = diagEventsState();
    ++state.generation;
    state.timer.stop();
    state.queue.clear();
    state.flushing = false;
    state.idle.reset();
    state.deviceId.reset();
    state.crashLast.clear();
    state.crashInProgress = false;
    state.clock = nullptr;
    diagEventsFollowClock();
}
