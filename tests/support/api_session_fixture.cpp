#include "api_session_fixture.h"

#include "config/brand_config.h"
#include "platform/memory_secure_store_backend.h"
#include "services/auth/auth_service.h"
#include "services/data_cache.h"
#include "services/file_logger.h"
#include "services/log_message_handler.h"
#include "services/http/api_http_client.h"
#include "services/secure_storage.h"
#include "state/session_context_cache.h"
#include "toolkit/preferences.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTcpServer>

QStringList RecordingNoticeSink::titles() const
{
    QStringList result;
    for (const Notice& notice : notices)
        result.append(notice.title);
    return result;
}

ApiSessionFixture::ApiSessionFixture(bool fakeTime)
{
    BrandConfig::initialize();
    Preferences::instance().useFile(folder_.filePath(QStringLiteral("preferences.ini")));
    FileLogger::setDocumentsFolder(folder_.path());
    LogMessageHandler::install();
    SerializedSecureStorage::setInstanceBackend(std::make_unique<MemorySecureStoreBackend>());
    service.listen();
    const QString base = service.url().toString();
    for (auto host : {MicroserviceHost::Api, MicroserviceHost::Auth, MicroserviceHost::Ai, MicroserviceHost::Sm})
        ApiHttpClient::setBaseUrlOverride(host, base);

    ApiHttpClient& client = ApiHttpClient::instance();
    QCoro::waitFor(client.init());
    client.resetState();
    client.setNoticeSink(&sink);
    client.setReconnectHandler({});
    Clock* time = fakeTime ? static_cast<Clock*>(&clock) : &Clock::system();
    client.setClock(time);
    AuthService::instance().resetForTest();
    AuthService::instance().setClock(time);
    AuthService::instance().setDeviceZoneSource([] { return std::optional<QString>(); });
    DataCache::setClock(time);
    SessionContextCache::setClock(time);
    SessionContextCache::invalidate();
}

ApiSessionFixture::~ApiSessionFixture()
{
    // Work the test left queued (a session end's move to the sign-in page) lands here, not in the next test.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ApiHttpClient& client = ApiHttpClient::instance();
    client.setNoticeSink(nullptr);
    client.setClock(nullptr);
    client.resetState();
    AuthService::instance().resetForTest();
    AuthService::instance().setClock(nullptr);
    DataCache::setClock(nullptr);
    SessionContextCache::setClock(nullptr);
    Preferences::instance().useFile({});
    LogMessageHandler::uninstall();
}

qint64 ApiSessionFixture::nowMs() const
{
    return ApiHttpClient::instance().clock().now().toMSecsSinceEpoch();
}

void ApiSessionFixture::storeTokens(const QString& access, const QString& refresh, qint64 expiresInMs)
{
    writeSecure(QString::fromLatin1(AuthService::kAccessTokenKey), access);
    writeSecure(QString::fromLatin1(AuthService::kRefreshTokenKey), refresh);
    writeSecure(QString::fromLatin1(AuthService::kTokenExpiresAtKey), QString::number(nowMs() + expiresInMs));
}

void ApiSessionFixture::writeSecure(const QString& key, const QString& value)
{
    QCoro::waitFor(SerializedSecureStorage::instance().write(key, value));
}

std::optional<QString> ApiSessionFixture::stored(const QString& key)
{
    return QCoro::waitFor(SerializedSecureStorage::instance().read(key)).value;
}

HttpResponse ApiSessionFixture::get(const QString& path, HttpRequestOptions options)
{
    return QCoro::waitFor(ApiHttpClient::http().get(ApiHttpClient::url(path), std::move(options)));
}

QString ApiSessionFixture::deadAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:") + QString::number(port);
}

QString ApiSessionFixture::logText() const
{
    QFile file(FileLogger::getLogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
