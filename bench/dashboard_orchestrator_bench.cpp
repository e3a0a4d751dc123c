// The orchestrator under a long stream: 41 modules, each updated 50 times, arrive one event per network
// write at a tiny local server; one listener re-reads every card each time it is told. Prints the cost
// per update at the start and at the end of the stream (the end should stay within 1.5x of the start:
// nothing grows with the number of updates already seen) and the listener calls against the network
// turns that delivered updates (the calls never outnumber them). Build in Release for meaningful figures.
#include "models/home/widget_provider.h"
#include "services/dashboard/widget_cache_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "toolkit/preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kModules = 41;
constexpr int kRounds = 50;

QString benchModule(int i) { return QStringLiteral("module_%1").arg(i, 2, 10, QLatin1Char('0')); }

class BenchProvider : public WidgetProvider {
public:
    BenchProvider(QString module, WidgetOrchestrator* orchestrator) : module_(std::move(module)), orchestrator_(orchestrator) {}
    QString moduleId() const override { return module_; }
    int priority() const override { return 10; }
    QCoro::Task<bool> hasWidgets() override { co_return orchestrator_->getModuleData(module_).has_value(); }
    QCoro::Task<QList<HomeWidget>> getWidgets() override
    {
        HomeWidget card;
        card.id = module_ + QStringLiteral("_card");
        card.title = orchestrator_->getModuleData(module_).value_or(QJsonObject {}).value(QStringLiteral("title")).toString();
        co_return QList<HomeWidget> { card };
    }

private:
    QString module_;
    WidgetOrchestrator* orchestrator_;
};

QByteArray benchChunk(const QByteArray& bytes) { return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n"; }

QByteArray benchEvent(int module, int round)
{
    const QJsonObject update {
        { "module", benchModule(module) },
        { "data", QJsonObject { { "title", QStringLiteral("Round %1").arg(round) }, { "count", round } } },
        { "hash", QStringLiteral("h-%1-%2").arg(module).arg(round) },
        { "computedAt", "2026-03-02T09:30:00.000Z" },
    };
    return "event: module-update\ndata: " + QJsonDocument(update).toJson(QJsonDocument::Compact) + "\n\n";
}

double benchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The cache marker goes to preferences of the bench's own.
    QTemporaryDir folder;
    Preferences::instance().useFile(folder.filePath(QStringLiteral("prefs.ini")));

    // The server writes one event per turn of its own event loop, so each arrives on its own.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n");
            auto next = std::make_shared<int>(0);
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, next, timer] {
                const int i = (*next)++;
                if (i == kModules * kRounds) {
                    socket->write(benchChunk("event: complete\ndata: {}\n\n") + "0\r\n\r\n");
                    timer->stop();
                    return;
                }
                socket->write(benchChunk(benchEvent(i % kModules, i / kModules)));
            });
            timer->start(0);
        });
    });

    HttpClient http;
    http.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    auto cache = std::make_shared<WidgetCacheService>();
    cache->setStoreSetUp([]() -> QCoro::Task<void> { co_return; });
    cache->setBoxOpener([](QString name) -> QCoro::Task<std::shared_ptr<WidgetCacheBox>> {
        co_return std::make_shared<WidgetCacheMemoryBox>(name);
    });
    WidgetOrchestrator orchestrator(&http, cache);
    for (int i = 0; i < kModules; ++i)
        orchestrator.registerProvider(std::make_shared<BenchProvider>(benchModule(i), &orchestrator));

    // Per listener call: how many updates it covered and what the call cost.
    std::vector<double> perUpdateUs;
    std::vector<int> coveredAt;
    int listenerCalls = 0;
    int seenUpdates = 0;
    QObject page;
    orchestrator.addUpdateListener(&page, [&] {
        ++listenerCalls;
        int updates = 0;
        for (int i = 0; i < kModules; ++i)
            updates += orchestrator.getModuleData(benchModule(i)).value_or(QJsonObject {}).value(QStringLiteral("count")).toInt(-1) + 1;
        const int covered = updates - seenUpdates;
        seenUpdates = updates;
        QElapsedTimer timer;
        timer.start();
        auto reread = orchestrator.getAllWidgets({ .skipBackgroundFetch = true });
        Q_UNUSED(reread);
        if (covered > 0) {
            perUpdateUs.push_back(double(timer.nsecsElapsed()) / 1000.0 / covered);
            coveredAt.push_back(updates);
        }
    });

    // Network turns that delivered bytes of the stream.
    int deliveryTurns = 0;
    QElapsedTimer wall;
    wall.start();
    auto first = orchestrator.getAllWidgets();
    Q_UNUSED(first);
    QTimer poll;
    // Ends once the stream is over and the listener has heard of every update (the last frame's
    // notification comes after the stream closes), or half a second after the stream closed.
    QElapsedTimer sinceClosed;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (orchestrator.isStreaming())
            return;
        if (!sinceClosed.isValid())
            sinceClosed.start();
        if (seenUpdates == kModules * kRounds || sinceClosed.elapsed() > 500)
            app.quit();
    });
    int lastSeen = -1;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (seenUpdates != lastSeen) {
            lastSeen = seenUpdates;
            ++deliveryTurns;
        }
    });
    turns.start(0);
    poll.start(5);
    app.exec();

    // Compared once every module holds a payload (each re-read then builds all 41 cards): the first and
    // the last tenth of the re-reads after that.
    std::vector<double> steady;
    for (size_t i = 0; i < perUpdateUs.size(); ++i)
        if (coveredAt[i] > kModules)
            steady.push_back(perUpdateUs[i]);
    const size_t tenth = std::max<size_t>(1, steady.size() / 10);
    const double start = steady.empty() ? 0 : benchMedian(std::vector<double>(steady.begin(), steady.begin() + tenth));
    const double end = steady.empty() ? 0 : benchMedian(std::vector<double>(steady.end() - tenth, steady.end()));
    std::printf("updates: %d (%d modules x %d), wall %.1f ms\n", seenUpdates, kModules, kRounds, wall.nsecsElapsed() / 1e6);
    std::printf("re-read cost per update: start %.1f us, end %.1f us (end/start %.2f, goal <= 1.50)\n", start, end,
                start > 0 ? end / start : 0.0);
    std::printf("listener calls: %d, frames with new updates: %d (calls never exceed frames: %s)\n", listenerCalls,
                deliveryTurns, listenerCalls <= deliveryTurns + 1 ? "yes" : "NO");
    std::printf("last fetch error: %s\n", orchestrator.lastFetchError() ? "yes" : "none");
    return 0;
}
