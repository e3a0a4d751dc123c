#include "utils/exception_text.h"
#include "services/diagnostics/diagnostics_reporter.h"
#include "toolkit/log_categories.h"

#include "config/app_version.h"
#include "services/connectivity_service.h"
#include "services/file_logger.h"
#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "services/log_redaction.h"
#include "services/secure_storage.h"
#include "toolkit/clock.h"
#include "toolkit/preferences.h"
#include "utils/json_writer.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QStringList>
#include <QSysInfo>

#include <exception>
#include <stdexcept>

namespace {

struct DiagReporterState {
    Clock* clock = nullptr;
    QHash<QString, qint64> lastReportedAt;
    QHash<QString, ReportOutcome> lastOutcome;
    bool flushing = false;
    int flushRun = 0;
};

DiagReporterState& diagReporterState()
{
    static DiagReporterState state;
    return state;
}

Clock& diagReporterClock()
{
    auto& state = diagReporterState();
    return state.clock ? *state.clock : Clock::system();
}

// The record's keys in the order they are sent.
const QStringList& diagReporterKeyOrder()
{
    static const QStringList keys {
        QStringLiteral("surface"), QStringLiteral("errorClass"), QStringLiteral("capturedForUserId"),
        QStringLiteral("errorDetail"), QStringLiteral("appVersion"), QStringLiteral("platform"),
        QStringLiteral("osVersion"), QStringLiteral("deviceModel"), QStringLiteral("deviceId"),
        QStringLiteral("locale"), QStringLiteral("logTail"), QStringLiteral("occurredAt"),
    };
    return keys;
}

OrderedJsonObject diagReporterOrdered(const QJsonObject& record)
{
    OrderedJsonObject out;
    for (const QString& key : diagReporterKeyOrder()) {
        if (record.contains(key))
            out.insert(key, record.value(key));
    }
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (!diagReporterKeyOrder().contains(it.key()))
            out.insert(it.key(), QJsonValue(it.value()));
    }
    return out;
}

QByteArray diagReporterArrayJson(const QJsonArray& queue)
{
    OrderedJsonArray out;
    for (const QJsonValue& entry : queue)
        out.append(diagReporterOrdered(entry.toObject()));
    return out.toJson();
}

QString diagReporterKeyFor(const QJsonObject& record)
{
    const QJsonValue user = record.value(QStringLiteral("capturedForUserId"));
    const QString owner = user.isString() && !user.toString().isEmpty() ? user.toString() : QStringLiteral("anon");
    return owner + QLatin1Char(':') + record.value(QStringLiteral("surface")).toString() + QLatin1Char(':')
        + record.value(QStringLiteral("errorClass")).toString();
}

// Built outside the coroutine: g++ 12 mishandles initializer lists in coroutine bodies.
QJsonObject diagReporterDegraded(const QString& errorDetail, const std::optional<QString>& userId, const QString& failure)
{
    return QJsonObject {
        {QStringLiteral("surface"), QLatin1String(DiagnosticsReporter::kSurface)},
        {QStringLiteral("errorClass"), QLatin1String(DiagnosticsReporter::kErrorClass)},
        {QStringLiteral("capturedForUserId"), userId ? QJsonValue(*userId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("errorDetail"), errorDetail + QStringLiteral(" | payload assembly failed: ") + failure},
        {QStringLiteral("occurredAt"), diagReporterClock().now().toUTC().toString(Qt::ISODateWithMs)},
    };
}

} // namespace

QString toWire(ReportOutcome outcome)
{
    return outcome == ReportOutcome::delivered ? QStringLiteral("delivered") : QStringLiteral("queued");
}

template <>
std::optional<ReportOutcome> fromWire<ReportOutcome>(const QString& wire)
{
    if (wire == QLatin1String("delivered"))
        return ReportOutcome::delivered;
    if (wire == QLatin1String("queued"))
        return ReportOutcome::queued;
    return std::nullopt;
}

QString label(ReportOutcome outcome)
{
    return outcome == ReportOutcome::delivered ? QStringLiteral("Team notified") : QStringLiteral("Report queued");
}

QCoro::Task<ReportOutcome> DiagnosticsReporter::report(QString errorDetail)
{
    const std::optional<QString> userId = co_await currentUserId();
    const QString key = cooldownKey(userId);
    const qint64 now = diagReporterClock().now().toMSecsSinceEpoch();
    {
        const auto& reported = diagReporterState().lastReportedAt;
        const auto last = reported.constFind(key);
        if (last != reported.cend() && now - *last < kCooldownMs)
            co_return diagReporterState().lastOutcome.value(key, ReportOutcome::delivered);
    }

    QJsonObject record;
    try {
        record = buildPayload(errorDetail, userId);
    } catch (...) {
        const QString failure = exceptionText(std::current_exception());
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] degraded payload (") + failure + QStringLiteral(")");
        record = diagReporterDegraded(errorDetail, userId, failure);
    }

    const bool delivered = co_await send(record);
    const ReportOutcome outcome = delivered ? ReportOutcome::delivered : ReportOutcome::queued;
    if (!delivered)
        enqueue(record);
    diagReporterState().lastReportedAt.insert(key, diagReporterClock().now().toMSecsSinceEpoch());
    diagReporterState().lastOutcome.insert(key, outcome);
    co_return outcome;
}

QCoro::Task<std::optional<ReportOutcome>> DiagnosticsReporter::outcomeFor()
{
    const std::optional<QString> userId = co_await currentUserId();
    const auto& outcomes = diagReporterState().lastOutcome;
    const auto found = outcomes.constFind(cooldownKey(userId));
    if (found == outcomes.cend())
        co_return std::nullopt;
    co_return *found;
}

QCoro::Task<std::optional<QString>> DiagnosticsReporter::currentUserId()
{
    try {
        const SecureStoreReply reply = co_await SerializedSecureStorage::instance().read(QStringLiteral("user_id"));
        if (!reply.ok) {
            qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] user id unavailable: ") + reply.error;
            co_return std::nullopt;
        }
        if (reply.value && !reply.value->isEmpty())
            co_return reply.value;
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] user id unavailable: ") + exceptionText(std::current_exception());
    }
    co_return std::nullopt;
}

QString DiagnosticsReporter::cooldownKey(const std::optional<QString>& userId)
{
    return userId.value_or(QStringLiteral("anon")) + QLatin1Char(':') + QLatin1String(kSurface) + QLatin1Char(':')
        + QLatin1String(kErrorClass);
}

QJsonObject DiagnosticsReporter::buildPayload(const QString& errorDetail, const std::optional<QString>& userId)
{
    QString deviceError;
    const QString deviceId = FileLogger::getDeviceId(&deviceError).value_or(QStringLiteral("unknown_device"));
    return QJsonObject {
        {QStringLiteral("surface"), QLatin1String(kSurface)},
        {QStringLiteral("errorClass"), QLatin1String(kErrorClass)},
        {QStringLiteral("capturedForUserId"), userId ? QJsonValue(*userId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("errorDetail"), errorDetail},
        {QStringLiteral("appVersion"), AppVersion::displayString()},
        {QStringLiteral("platform"), QStringLiteral("Windows")},
        {QStringLiteral("osVersion"), QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion()},
        {QStringLiteral("deviceModel"), deviceModel()},
        {QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("locale"), QLocale::system().name()},
        {QStringLiteral("logTail"), logTail()},
        {QStringLiteral("occurredAt"), diagReporterClock().now().toUTC().toString(Qt::ISODateWithMs)},
    };
}

QString DiagnosticsReporter::deviceModel()
{
    const QString name = QSysInfo::prettyProductName();
    if (name.isEmpty()) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] device model unavailable: the platform gave no product name");
        return QStringLiteral("unknown");
    }
    return name;
}

QString DiagnosticsReporter::logTail()
{
    try {
        const QString path = FileLogger::getLogFilePath();
        QFile file(path);
        if (path.isEmpty() || !file.exists())
            return QString();
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const qint64 size = file.size();
        const qint64 start = std::max<qint64>(0, size - kLogTailBytes);
        if (!file.seek(start))
            throw std::runtime_error(file.errorString().toStdString());
        const QString text = QString::fromUtf8(file.read(kLogTailBytes));
        QStringList lines = text.split(QLatin1Char('\n'));
        if (start > 0 && !lines.isEmpty())
            lines.removeFirst();
        if (lines.size() > kLogTailLines)
            lines = lines.mid(lines.size() - kLogTailLines);
        return redactSensitive(lines.join(QLatin1Char('\n')));
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] log tail unavailable: ") + exceptionText(std::current_exception());
        return QString();
    }
}

QCoro::Task<bool> DiagnosticsReporter::send(QJsonObject record)
{
    try {
        HttpResponse response = co_await ApiHttpClient::http().post(
            ApiHttpClient::url(QString::fromLatin1(kClientFailurePath)), HttpBody(diagReporterOrdered(record)));
        if (!response.isSuccess()) {
            qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] report not delivered: ")
                              + (response.hasStatus() ? QStringLiteral("HTTP %1").arg(response.status)
                                                      : label(response.error) + QStringLiteral(" ") + response.errorText);
            co_return false;
        }
        const QJsonValue notified = response.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("notified"));
        co_return notified == QJsonValue(true);
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] report not delivered: ") + exceptionText(std::current_exception());
        co_return false;
    }
}

QJsonArray DiagnosticsReporter::readQueue()
{
    try {
        const std::optional<QString> raw = Preferences::instance().string(QString::fromLatin1(kQueueKey));
        if (!raw || raw->isEmpty())
            return {};
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(raw->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            return {};
        const QJsonArray array = doc.array();
        for (const QJsonValue& entry : array) {
            if (!entry.isObject())
                return {};
        }
        return array;
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] could not read queue: ") + exceptionText(std::current_exception());
        return {};
    }
}

bool DiagnosticsReporter::writeQueue(const QJsonArray& queue)
{
    try {
        if (queue.isEmpty())
            Preferences::instance().remove(QString::fromLatin1(kQueueKey));
        else
            Preferences::instance().setString(QString::fromLatin1(kQueueKey), QString::fromUtf8(diagReporterArrayJson(queue)));
        return true;
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] could not write queue: ") + exceptionText(std::current_exception());
        return false;
    }
}

void DiagnosticsReporter::enqueue(const QJsonObject& record)
{
    try {
        QJsonArray queue = readQueue();
        const QJsonValue surface = record.value(QStringLiteral("surface"));
        const QJsonValue errorClass = record.value(QStringLiteral("errorClass"));
        for (qsizetype i = queue.size() - 1; i >= 0; --i) {
            const QJsonObject queued = queue.at(i).toObject();
            if (queued.value(QStringLiteral("surface")) == surface && queued.value(QStringLiteral("errorClass")) == errorClass)
                queue.removeAt(i);
        }
        queue.append(record);
        while (queue.size() > kMaxQueued)
            queue.removeFirst();
        writeQueue(queue);
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] could not queue report: ") + exceptionText(std::current_exception());
    }
}

QCoro::Task<> DiagnosticsReporter::flushQueued()
{
    if (diagReporterState().flushing)
        co_return;
    diagReporterState().flushing = true;
    const int run = ++diagReporterState().flushRun;
    try {
        co_await flushQueuedImpl();
    } catch (...) {
        qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] flush failed: ") + exceptionText(std::current_exception());
    }
    if (diagReporterState().flushRun == run)
        diagReporterState().flushing = false;
}

QCoro::Task<> DiagnosticsReporter::flushQueuedImpl()
{
    const QJsonArray queued = readQueue();
    if (queued.isEmpty())
        co_return;
    QList<QJsonObject> delivered;
    for (const QJsonValue& entry : queued) {
        const QJsonObject record = entry.toObject();
        if (co_await send(record)) {
            delivered.append(record);
            diagReporterState().lastOutcome.insert(diagReporterKeyFor(record), ReportOutcome::delivered);
        }
    }
    // Reports may have been queued (or replaced) while the records were sent: start again from what is
    // stored now and take out only what was delivered.
    if (!delivered.isEmpty()) {
        QJsonArray remaining;
        for (const QJsonValue& entry : readQueue()) {
            if (!delivered.contains(entry.toObject()))
                remaining.append(entry);
        }
        writeQueue(remaining);
    }
    qCDebug(lcDiagnostics).noquote() << QStringLiteral("[Diagnostics] flushed %1/%2 queued reports").arg(delivered.size()).arg(queued.size());
}

void DiagnosticsReporter::attachTo(ConnectivityService& service)
{
    service.setOnBackOnline([] {
        QCoro::Task<> flushing = flushQueued();
        Q_UNUSED(flushing);
    });
}

void DiagnosticsReporter::setClock(Clock* clock)
{
    diagReporterState().clock = clock;
}

void DiagnosticsReporter::resetForTest()
{
    auto& state = diagReporterState();
    state.clock = nullptr;
    state.lastReportedAt.clear();
    state.lastOutcome.clear();
    state.flushing = false;
    ++state.flushRun;
}
