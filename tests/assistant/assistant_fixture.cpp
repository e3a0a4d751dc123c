#include "assistant_fixture.h"

#include "config/brand_config.h"
#include "platform/memory_secure_store_backend.h"
#include "services/console_log_service.h"
#include "services/file_logger.h"
#include "services/http/api_http_client.h"
#include "services/log_message_handler.h"
#include "services/secure_storage.h"
#include "toolkit/preferences.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonDocument>

AssistantFixture::AssistantFixture()
{
    ConsoleLogService::instance().clear();
    BrandConfig::initialize();
    Preferences::instance().useFile(folder_.filePath(QStringLiteral("preferences.ini")));
    FileLogger::setDocumentsFolder(folder_.path());
    LogMessageHandler::install();
    SerializedSecureStorage::setInstanceBackend(std::make_unique<MemorySecureStoreBackend>());
    service.listen();
    const QString base = service.url().toString();
    for (auto host : { MicroserviceHost::Api, MicroserviceHost::Auth, MicroserviceHost::Ai, MicroserviceHost::Sm })
        ApiHttpClient::setBaseUrlOverride(host, base);
    QCoro::waitFor(ApiHttpClient::instance().init());
    ApiHttpClient::instance().resetState();
}

AssistantFixture::~AssistantFixture()
{
    ApiHttpClient::instance().resetState();
    Preferences::instance().useFile({});
    LogMessageHandler::uninstall();
}

void AssistantFixture::storeToken(const QString& access)
{
    auto& store = SerializedSecureStorage::instance();
    QCoro::waitFor(store.write(QStringLiteral("access_token"), access));
    QCoro::waitFor(store.write(QStringLiteral("refresh_token"), QStringLiteral("refresh-1")));
    const qint64 expires = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
    QCoro::waitFor(store.write(QStringLiteral("token_expires_at"), QString::number(expires)));
}

void AssistantFixture::removeToken()
{
    QCoro::waitFor(SerializedSecureStorage::instance().deleteAll());
}

QByteArray AssistantFixture::sseLines(const QList<QJsonObject>& chunks)
{
    QByteArray out;
    for (const QJsonObject& chunk : chunks)
        out += "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
    return out;
}

QJsonObject AssistantFixture::token(const QString& text, bool synthesis, int round)
{
    QJsonObject metadata { { QStringLiteral("type"), QStringLiteral("llm_token") }, { QStringLiteral("isSynthesis"), synthesis } };
    if (round >= 0)
        metadata.insert(QStringLiteral("roundIndex"), round);
    return { { QStringLiteral("text"), text }, { QStringLiteral("metadata"), metadata } };
}

QString AssistantFixture::consoleText()
{
    QStringList lines;
    for (const auto& entry : ConsoleLogService::instance().logs())
        lines.append(entry.message);
    return lines.join(QLatin1Char('\n'));
}
