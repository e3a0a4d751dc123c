// What the diagnostics tests share: a stand-in back end behind the application's HTTP client, an
// in-memory secure store with a valid access token, preferences, log and crash folder in a temporary
// folder, a fake clock, and the sign-in state.
#pragma once

#include "stand_in_service.h"

#include "platform/memory_secure_store_backend.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/diagnostics/crash_report_service.h"
#include "services/diagnostics/diagnostics_events_client.h"
#include "services/diagnostics/diagnostics_reporter.h"
#include "services/file_logger.h"
#include "services/log_message_handler.h"
#include "services/http/api_http_client.h"
#include "services/notifications/notification_service.h"
#include "services/secure_storage.h"
#include "toolkit/fake_clock.h"
#include "toolkit/preferences.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <QCoroTask>

#include <memory>

struct DiagnosticsFixture {
    DiagnosticsFixture()
    {
        service.listen();
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Api, service.url().toString());
        QCoro::waitFor(ApiHttpClient::instance().init());
        ApiHttpClient::instance().resetState();
        SerializedSecureStorage::setInstanceBackend(std::make_unique<MemorySecureStoreBackend>());
        QCoro::waitFor(SerializedSecureStorage::instance().write(QStringLiteral("access_token"), QStringLiteral("tok")));
        QCoro::waitFor(SerializedSecureStorage::instance().write(QStringLiteral("token_expires_at"), QStringLiteral("9999999999999")));
        Preferences::instance().useFile(dir.filePath(QStringLiteral("prefs.ini")));
        FileLogger::setDocumentsFolder(dir.filePath(QStringLiteral("docs")));
        LogMessageHandler::install();
        FileLogger::setDeviceIdProvider([](QString*) { return std::optional<QString>(QStringLiteral("device-1")); });
        qputenv("LOCALAPPDATA", dir.path().toUtf8());
        QDir().mkpath(crashDir());
        AuthState::instance().setAuthenticated(false);
        AuthService::instance().setCurrentUser(std::nullopt);
        DiagnosticsEventsClient::resetForTest();
        DiagnosticsEventsClient::setClock(&clock);
        CrashReportService::instance().resetForTest();
        CrashReportService::instance().setClock(&clock);
        DiagnosticsReporter::resetForTest();
        DiagnosticsReporter::setClock(&clock);
        NotificationService::instance().resetForTest();
    }
    ~DiagnosticsFixture()
    {
        DiagnosticsEventsClient::resetForTest();
        CrashReportService::instance().resetForTest();
        DiagnosticsReporter::resetForTest();
        NotificationService::instance().resetForTest();
        AuthState::instance().setAuthenticated(false);
        AuthService::instance().setCurrentUser(std::nullopt);
        Preferences::instance().useFile(QString());
        LogMessageHandler::uninstall();
        FileLogger::setDocumentsFolder(QString());
        FileLogger::setDeviceIdProvider({});
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Api, QString());
        qunsetenv("LOCALAPPDATA");
    }

    QString crashDir() const { return dir.path() + QStringLiteral("/Quenby/crashes"); }

    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(crashDir() + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QStringList crashFiles() const { return QDir(crashDir()).entryList(QDir::Files, QDir::Name); }

    QString logText() const
    {
        QFile file(FileLogger::getLogFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir dir;
    StandInService service;
    FakeClock clock;
};

// One part of a multipart form: its headers' text and its bytes.
struct DiagnosticsFormPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray body;
};

inline QList<DiagnosticsFormPart> diagnosticsFormParts(const QByteArray& contentType, const QByteArray& body)
{
    QList<DiagnosticsFormPart> parts;
    const auto at = contentType.indexOf("boundary=");
    if (at < 0)
        return parts;
    const QByteArray delimiter = "--" + contentType.mid(at + 9);
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd);
        if (headersEnd < 0 || next < 0)
            break;
        const QByteArray headers = body.mid(pos, headersEnd - pos);
        DiagnosticsFormPart part;
        const auto nameAt = headers.indexOf("name=\"");
        part.name = headers.mid(nameAt + 6, headers.indexOf('"', nameAt + 6) - nameAt - 6);
        const auto fileAt = headers.indexOf("filename=\"");
        if (fileAt >= 0)
            part.fileName = headers.mid(fileAt + 10, headers.indexOf('"', fileAt + 10) - fileAt - 10);
        part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        pos = next + 2;
    }
    return parts;
}
