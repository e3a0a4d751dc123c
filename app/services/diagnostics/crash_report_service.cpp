#include "utils/exception_text.h"
#include "services/diagnostics/crash_report_service.h"

#include "config/app_version.h"
#include "services/auth/auth_state.h"
#include "services/diagnostics/diagnostics_events_client.h"
#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "toolkit/clock.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <exception>
#include <stdexcept>

struct CrashReportService::FlushWaiters {
    Completer<bool> done;
};

namespace {

void crashRecordSet(CrashRecord& record, const QString& key, const QJsonValue& value)
{
    for (auto& entry : record) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    record.append({key, value});
}

std::optional<QJsonValue> crashRecordGet(const CrashRecord& record, const QString& key)
{
    for (const auto& entry : record) {
        if (entry.first == key)
            return entry.second;
    }
    return std::nullopt;
}

QByteArray crashRecordJson(const CrashRecord& record)
{
    OrderedJsonObject object;
    for (const auto& [key, value] : record)
        object.insert(key, value);
    return object.toJson();
}

// The keys of a JSON object's text in the order they are written (top level only).
QStringList crashTopLevelKeys(const QByteArray& json)
{
    QStringList keys;
    int depth = 0;
    bool expectKey = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (c == '"') {
            const qsizetype start = i;
            for (++i; i < json.size() && json.at(i) != '"'; ++i) {
                if (json.at(i) == '\\')
                    ++i;
            }
            if (depth == 1 && expectKey) {
                const QByteArray quoted = json.mid(start, i - start + 1);
                const QJsonDocument doc = QJsonDocument::fromJson("[" + quoted + "]");
                keys.append(doc.array().at(0).toString());
                expectKey = false;
            }
        } else if (c == '{' || c == '[') {
            ++depth;
            expectKey = depth == 1 && c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return keys;
}

// The report file as a record in its own key order; fails on unreadable or non-object content.
CrashRecord crashReadReportFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(error.errorString().toStdString());
    if (!doc.isObject())
        throw std::runtime_error("the report is not a JSON object");
    const QJsonObject object = doc.object();
    CrashRecord record;
    for (const QString& key : crashTopLevelKeys(bytes)) {
        if (object.contains(key))
            crashRecordSet(record, key, object.value(key));
    }
    return record;
}

// The form's body and its content type.
std::pair<QByteArray, QByteArray> crashMultipart(const QByteArray& report, const std::optional<std::pair<QString, QByteArray>>& dump)
{
    const QByteArray boundary = "----quenby-crash-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray body;
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"report\"\r\n\r\n";
    body += report + "\r\n";
    if (dump) {
        QByteArray fileName = dump->first.toUtf8();
        fileName.replace('"', "%22").replace('\r', "").replace('\n', "");
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"dump\"; filename=\"" + fileName + "\"\r\n";
        body += "Content-Type: application/octet-stream\r\n\r\n";
        body += dump->second + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return {body, "multipart/form-data; boundary=" + boundary};
}

} // namespace

namespace {

// Built outside the coroutine: g++ 12 mishandles initializer lists in coroutine bodies.
CrashRecord crashAppErrorRecord(const QString& errorClass, const QString& errorDetail, const QString& stackTrace,
                                const QString& timestamp)
{
    return CrashRecord {
        {QStringLiteral("schemaVersion"), 1},
        {QStringLiteral("type"), QString::fromLatin1(CrashReportService::kAppErrorWord)},
        {QStringLiteral("platform"), QStringLiteral("windows")},
        {QStringLiteral("appVersion"), AppVersion::version()},
        {QStringLiteral("buildNumber"), AppVersion::buildNumber()},
        {QStringLiteral("errorClass"), errorClass},
        {QStringLiteral("errorDetail"), errorDetail.left(CrashReportService::kMaxErrorDetailChars)},
        {QStringLiteral("stackTrace"), stackTrace.left(CrashReportService::kMaxStackTraceChars)},
        {QStringLiteral("timestampUtc"), timestamp},
    };
}

} // namespace

CrashReportService& CrashReportService::instance()
{
    static CrashReportService* service = new CrashReportService();
    return *service;
}

void CrashReportService::setClock(Clock* clock)
{
    clock_ = clock;
}

qint64 CrashReportService::nowMs() const
{
    return (clock_ ? *clock_ : Clock::system()).now().toMSecsSinceEpoch();
}

void CrashReportService::resetForTest()
{
    QObject::disconnect(listener_);
    lastReport_.clear();
    flushInFlight_ = false;
    listenerAttached_ = false;
    flushStarted_ = false;
    flushWaiters_.reset();
    clock_ = nullptr;
}

bool CrashReportService::reportAppError(const QString& errorClass, const QString& errorDetail, const QString& stackTrace)
{
    try {
        if (!AuthState::instance().isAuthenticated())
            return false;
        const qint64 now = nowMs();
        const auto last = lastReport_.constFind(errorClass);
        if (last != lastReport_.cend() && now - *last < kReportQuietMs)
            return false;
        lastReport_.insert(errorClass, now);
        QCoro::Task<> posting = postAppError(errorClass, errorDetail, stackTrace);
        Q_UNUSED(posting);
        return true;
    } catch (...) {
        return false;
    }
}

QCoro::Task<> CrashReportService::postAppError(QString errorClass, QString errorDetail, QString stackTrace)
{
    QString failure;
    try {
        CrashRecord record = crashAppErrorRecord(errorClass, errorDetail, stackTrace,
                                                 QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::UTC).toString(Qt::ISODateWithMs));
        const auto [formBody, formType] = crashMultipart(encodeReportWithByteSafety(std::move(record)), std::nullopt);
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(QString::fromLatin1(kCrashReportPath)),
                                                                    HttpBody::raw(formBody, formType), options);
        if (!response.isSuccess())
            failure = response.failureText();
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] ") + QLatin1String(kAppErrorWord) + QStringLiteral(" error report failed: ") + failure;
        DiagnosticsEventsClient::reportCrash(errorClass, stackTrace);
    }
}

QByteArray CrashReportService::encodeReportWithByteSafety(CrashRecord record)
{
    QByteArray json = crashRecordJson(record);
    while (json.size() > kMaxRecordBytes) {
        bool cut = false;
        for (const char* key : {"stackTrace", "errorDetail"}) {
            const auto value = crashRecordGet(record, QLatin1String(key));
            if (value && value->isString() && !value->toString().isEmpty()) {
                const QString text = value->toString();
                crashRecordSet(record, QLatin1String(key), text.left(text.size() / 2));
                cut = true;
                break;
            }
        }
        if (!cut)
            break;
        json = crashRecordJson(record);
    }
    return json;
}

std::optional<QString> CrashReportService::crashDir()
{
    const QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty())
        return std::nullopt;
    return base + QStringLiteral("/Quenby/crashes");
}

QStringList CrashReportService::pairStems(const QString& dir)
{
    QSet<QString> stems;
    const QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("*.dmp"), QStringLiteral("*.json")}, QDir::Files);
    for (const QFileInfo& info : files) {
        const QString name = info.fileName();
        stems.insert(name.left(name.size() - (name.endsWith(QLatin1String(".dmp")) ? 4 : 5)));
    }
    QStringList sorted(stems.cbegin(), stems.cend());
    std::sort(sorted.begin(), sorted.end(), std::greater<QString>());
    return sorted;
}

QCoro::Task<> CrashReportService::flushPending()
{
    if (flushStarted_)
        co_return;
    flushStarted_ = true;
    const std::optional<QString> dir = crashDir();
    if (!dir)
        co_return;
    sweepAge(*dir);
    if (AuthState::instance().isAuthenticated()) {
        co_await flushNow();
    } else {
        enforceCap(*dir);
        attachOneShotAuthListener();
    }
}

void CrashReportService::sweepAge(const QString& dir)
{
    try {
        const qint64 now = nowMs();
        for (const QString& stem : pairStems(dir)) {
            QFileInfo dump(dir + QLatin1Char('/') + stem + QStringLiteral(".dmp"));
            QFileInfo report(dir + QLatin1Char('/') + stem + QStringLiteral(".json"));
            const QFileInfo& dated = dump.exists() ? dump : report;
            if (!dated.exists())
                continue;
            if (now - dated.lastModified().toMSecsSinceEpoch() > kMaxPairAgeMs) {
                qCInfo(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] age sweep delete ") + stem;
                deletePairBestEffort(dir, stem);
            }
        }
    } catch (...) {
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] age sweep failed: ") + exceptionText(std::current_exception());
    }
}

void CrashReportService::enforceCap(const QString& dir)
{
    try {
        int kept = 0;
        for (const QString& stem : pairStems(dir)) {
            if (!QFileInfo::exists(dir + QLatin1Char('/') + stem + QStringLiteral(".dmp"))
                && !QFileInfo::exists(dir + QLatin1Char('/') + stem + QStringLiteral(".json")))
                continue;
            if (kept < kMaxPairs) {
                ++kept;
                continue;
            }
            qCInfo(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] cap delete ") + stem;
            deletePairBestEffort(dir, stem);
        }
    } catch (...) {
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] cap enforcement failed: ") + exceptionText(std::current_exception());
    }
}

void CrashReportService::attachOneShotAuthListener()
{
    if (listenerAttached_)
        return;
    listenerAttached_ = true;
    listener_ = QObject::connect(&AuthState::instance(), &ChangeNotifier::changed, &AuthState::instance(), [this] {
        if (!AuthState::instance().isAuthenticated())
            return;
        QObject::disconnect(listener_);
        listenerAttached_ = false;
        QCoro::Task<> pass = flushNow();
        Q_UNUSED(pass);
    });
}

QCoro::Task<> CrashReportService::flushNow()
{
    if (flushInFlight_)
        co_return;
    flushInFlight_ = true;
    auto waiters = std::make_shared<FlushWaiters>();
    flushWaiters_ = waiters;
    try {
        if (const std::optional<QString> dir = crashDir()) {
            co_await flushImpl(*dir);
            enforceCap(*dir);
        }
    } catch (...) {
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] flush failed: ") + exceptionText(std::current_exception());
    }
    if (flushWaiters_ == waiters)
        flushInFlight_ = false;
    waiters->done.complete(true);
}

QCoro::Task<> CrashReportService::waitForFlush()
{
    auto waiters = flushWaiters_;
    if (waiters && flushInFlight_)
        co_await waiters->done.wait();
}

QCoro::Task<> CrashReportService::flushImpl(QString dir)
{
    for (const QString& stem : pairStems(dir)) {
        const QString dumpPath = dir + QLatin1Char('/') + stem + QStringLiteral(".dmp");
        const QString reportPath = dir + QLatin1Char('/') + stem + QStringLiteral(".json");
        const bool hasDump = QFileInfo::exists(dumpPath);
        const bool hasReport = QFileInfo::exists(reportPath);
        if (!hasDump && !hasReport)
            continue;
        // Arguments are settled before the await (g++ 12 mishandles temporaries of conditional
        // expressions inside co_await).
        QString dumpArgument;
        if (hasDump)
            dumpArgument = dumpPath;
        QString reportArgument;
        if (hasReport)
            reportArgument = reportPath;
        const bool done = co_await uploadPair(dumpArgument, reportArgument, stem);
        if (done)
            deletePairBestEffort(dir, stem);
    }
}

CrashRecord CrashReportService::minimalReport()
{
    return {
        {QStringLiteral("schemaVersion"), 1},
        {QStringLiteral("type"), QStringLiteral("native")},
        {QStringLiteral("appVersion"), AppVersion::version()},
        {QStringLiteral("buildNumber"), AppVersion::buildNumber()},
    };
}

QCoro::Task<bool> CrashReportService::uploadPair(QString dumpPath, QString reportPath, QString stem)
{
    try {
        CrashRecord record;
        if (reportPath.isEmpty()) {
            record = minimalReport();
        } else {
            try {
                record = crashReadReportFile(reportPath);
            } catch (...) {
                qCInfo(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] ") + stem + QStringLiteral(": corrupt sidecar, uploading minimal metadata (")
                         + exceptionText(std::current_exception()) + QStringLiteral(")");
                record = minimalReport();
            }
        }
        crashRecordSet(record, QStringLiteral("platform"), QStringLiteral("windows"));
        if (!crashRecordGet(record, QStringLiteral("type")))
            crashRecordSet(record, QStringLiteral("type"), QStringLiteral("native"));
        if (crashRecordGet(record, QStringLiteral("type")) == QJsonValue(QStringLiteral("native")))
            crashRecordSet(record, QStringLiteral("clientReference"), stem);

        std::optional<std::pair<QString, QByteArray>> dump;
        if (!dumpPath.isEmpty()) {
            QFile file(dumpPath);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(("cannot read the minidump: " + file.errorString()).toStdString());
            dump = std::make_pair(stem + QStringLiteral(".dmp"), file.readAll());
        }
        const auto [formBody, formType] = crashMultipart(encodeReportWithByteSafety(std::move(record)), dump);
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        options.sendTimeoutMs = kNativeUploadTimeoutMs;
        options.receiveTimeoutMs = kNativeUploadTimeoutMs;
        const QString address = ApiHttpClient::url(QString::fromLatin1(kCrashReportPath));
        HttpBody form = HttpBody::raw(formBody, formType);
        HttpResponse response = co_await ApiHttpClient::http().post(address, std::move(form), options);
        if (response.isSuccess()) {
            if (response.status < 200 || response.status > 299) {
                qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] ") + stem + QStringLiteral(" upload unexpected status=") + QString::number(response.status);
                co_return false;
            }
            if (dump && response.object().value(QStringLiteral("dumpStored")) == QJsonValue(false)) {
                qCInfo(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] ") + stem + QStringLiteral(" upload succeeded but dumpStored=false \u2014 keeping pair for retry");
                co_return false;
            }
            qCInfo(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] ") + stem + QStringLiteral(" upload delivered");
            co_return true;
        }
        if (response.error == HttpErrorKind::BadResponse) {
            const int status = response.status;
            if (status == 413 && dump) {
                qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] ") + stem + QStringLiteral(": dump rejected (413), retrying report-only");
                const QString noDump;
                const bool retried = co_await uploadPair(noDump, reportPath, stem);
                co_return retried;
            }
            const bool permanent = status >= 400 && status <= 499 && status != 401 && status != 403 && status != 408
                && status != 429;
            qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] ") + stem + QStringLiteral(" upload failed status=") + QString::number(status) + QStringLiteral(" permanent=")
                     + (permanent ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(": ")
                     + response.failureText();
            co_return permanent;
        }
        if (response.error != HttpErrorKind::None) {
            // A request that got no answer counts as an HTTP error without a status.
            qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] ") + stem + QStringLiteral(" upload failed status=null permanent=false: ") + response.failureText();
            co_return false;
        }
        co_return false;
    } catch (...) {
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] ") + stem + QStringLiteral(" upload error: ") + exceptionText(std::current_exception());
        co_return false;
    }
}

void CrashReportService::deletePairBestEffort(const QString& dir, const QString& stem)
{
    QFile dump(dir + QLatin1Char('/') + stem + QStringLiteral(".dmp"));
    if (dump.exists() && !dump.remove())
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] delete dump failed: ") + dump.errorString();
    QFile report(dir + QLatin1Char('/') + stem + QStringLiteral(".json"));
    if (report.exists() && !report.remove())
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("[CRASH_FORWARDER] delete sidecar failed: ") + report.errorString();
}
