// Prints what one error answer with a huge body costs the shared HTTP client: the longest stall of the
// event loop while it is handled, the growth of the peak resident size, and the characters it leaves in
// the file log and the in-app console. A loopback server answers 500 with a 20 MiB JSON body.
#include "config/brand_config.h"
#include "platform/memory_secure_store_backend.h"
#include "services/console_log_service.h"
#include "services/file_logger.h"
#include "services/http/api_http_client.h"
#include "services/log_message_handler.h"
#include "services/secure_storage.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// VmHWM of /proc/self/status in KiB (0 where there is none).
qint64 errorBenchPeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    BrandConfig::initialize();
    FileLogger::setDocumentsFolder(folder.path());
    LogMessageHandler::install();
    SerializedSecureStorage::setInstanceBackend(std::make_unique<MemorySecureStoreBackend>());

    constexpr qsizetype kBodyBytes = 20 * 1024 * 1024;
    const QByteArray body = "{\"message\": \"" + QByteArray(kBodyBytes, 'e') + "\"}";
    const QByteArray answer = "HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;

    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &answer] {
            socket->readAll();
            socket->write(answer);
            socket->disconnectFromHost();
        });
    });
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    for (auto host : {MicroserviceHost::Api, MicroserviceHost::Auth, MicroserviceHost::Ai, MicroserviceHost::Sm})
        ApiHttpClient::setBaseUrlOverride(host, address);
    QCoro::waitFor(ApiHttpClient::instance().init());

    // The longest gap between ticks of a 1 ms timer: how long the event loop was held up at once.
    QElapsedTimer sinceTick;
    qint64 longestStallMs = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStallMs = std::max(longestStallMs, sinceTick.restart());
    });

    const qint64 peakBefore = errorBenchPeakKiB();
    ConsoleLogService::instance().clear();
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    ticker.start();
    const HttpResponse response = QCoro::waitFor(ApiHttpClient::http().get(QStringLiteral("/boom"), options));
    ticker.stop();
    const qint64 totalMs = total.elapsed();
    QCoreApplication::processEvents();

    qsizetype consoleChars = 0;
    for (const ConsoleLogEntry& entry : ConsoleLogService::instance().logs())
        consoleChars += entry.message.size();
    QFile log(FileLogger::getLogFilePath());
    const qint64 logBytes = log.open(QIODevice::ReadOnly) ? log.size() : 0;

    std::printf("500 with a %lld MiB body: status %d, %lld ms in all, longest event-loop stall %lld ms\n",
                static_cast<long long>(kBodyBytes >> 20), response.status, static_cast<long long>(totalMs),
                static_cast<long long>(longestStallMs));
    std::printf("peak resident size grew by %lld MiB\n", static_cast<long long>((errorBenchPeakKiB() - peakBefore) / 1024));
    std::printf("console: %lld characters; file log: %lld bytes\n", static_cast<long long>(consoleChars),
                static_cast<long long>(logBytes));
    LogMessageHandler::uninstall();
    return 0;
}
