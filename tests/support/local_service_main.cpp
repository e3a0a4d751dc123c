// local_service: the stand-in back end on the four local ports, with seeded demo data, so that a local
// build of quenby can be run against it. Stops on SIGTERM or SIGINT.
#include "local_service_seeds.h"
#include "platform/stop_signals.h"
#include "stand_in_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("local_service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves seeded demo data on the local ports of the four back-end hosts: general API 9999, "
        "authentication 9998, social media 9997, assistant 9996."));
    parser.addHelpOption();
    const QCommandLineOption portBase(
        QStringLiteral("port-base"),
        QStringLiteral("Moves all four ports: the assistant host gets <port>, social media <port>+1, "
                       "authentication <port>+2, general API <port>+3 (default 9996)."),
        QStringLiteral("port"), QStringLiteral("9996"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not print each request."));
    parser.addOption(portBase);
    parser.addOption(quiet);
    parser.process(app);

    bool ok = false;
    const int base = parser.value(portBase).toInt(&ok);
    if (!ok || base < 1 || base > 65535 - 3) {
        std::fprintf(stderr, "local_service: --port-base must be a port number from 1 to 65532\n");
        return 2;
    }

    quitOnStopSignals(app);

    std::vector<std::unique_ptr<StandInService>> services;
    for (const LocalHost host : kAllLocalHosts) {
        auto service = std::make_unique<StandInService>();
        service->setRecording(false);
        seedLocalService(*service, host);
        const quint16 port = quint16(base + (defaultLocalPort(host) - defaultLocalPort(LocalHost::Assistant)));
        if (!service->listen(port)) {
            std::fprintf(stderr, "local_service: cannot listen on 127.0.0.1:%u for the %s host: %s\n", port,
                         qPrintable(label(host)), qPrintable(service->errorString()));
            return 1;
        }
        if (!parser.isSet(quiet)) {
            const QString name = toWire(host);
            QObject::connect(service.get(), &StandInService::requestReceived, &app,
                             [name](const StandInRequest& request) {
                                 std::printf("local_service: [%s] %s %s\n", qPrintable(name),
                                             request.method.constData(), request.target.constData());
                                 std::fflush(stdout);
                             });
        }
        std::printf("local_service: %s host on %s\n", qPrintable(label(host)),
                    qPrintable(service->url().toString()));
        services.push_back(std::move(service));
    }
    std::fflush(stdout);

    const int status = QCoreApplication::exec();
    services.clear();
    std::printf("local_service: stopped\n");
    return status;
}
