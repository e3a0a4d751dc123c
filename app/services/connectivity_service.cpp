#include "services/connectivity_service.h"

#include "toolkit/log_categories.h"

#include <QDebug>
#include <QNetworkInformation>

namespace {
QStringList connectivityKindsOf(QNetworkInformation* information)
{
    if (!information)
        return {QStringLiteral("unknown")};
    if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {QStringLiteral("none")};
    switch (information->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::WiFi:
        return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {QStringLiteral("bluetooth")};
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return {QStringLiteral("unknown")};
}
} // namespace

NetworkInformationSource::NetworkInformationSource(QObject* parent)
    : ConnectivitySource(parent)
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (auto* information = QNetworkInformation::instance()) {
        auto publish = [this, information] { emit kindsChanged(connectivityKindsOf(information)); };
        connect(information, &QNetworkInformation::reachabilityChanged, this, publish);
        connect(information, &QNetworkInformation::transportMediumChanged, this, publish);
    }
}

QStringList NetworkInformationSource::currentKinds() { return connectivityKindsOf(QNetworkInformation::instance()); }

ConnectivityService& ConnectivityService::instance()
{
    static auto* service = new ConnectivityService();
    return *service;
}

ConnectivityService::ConnectivityService() = default;
ConnectivityService::~ConnectivityService() = default;

void ConnectivityService::setSource(std::unique_ptr<ConnectivitySource> source) { source_ = std::move(source); }

bool ConnectivityService::isDisconnectedFor(const QStringList& kinds)
{
    return std::all_of(kinds.cbegin(), kinds.cend(), [](const QString& kind) { return kind == QLatin1String("none"); });
}

void ConnectivityService::init()
{
    if (started_)
        return;
    started_ = true;
    if (!source_)
        source_ = std::make_unique<NetworkInformationSource>();
    disconnected_ = isDisconnectedFor(source_->currentKinds());
    qCInfo(lcService).noquote() << QStringLiteral("[ConnectivityService] Initial state: ")
            + (disconnected_ ? QStringLiteral("disconnected") : QStringLiteral("connected"));
    connect(source_.get(), &ConnectivitySource::kindsChanged, this, &ConnectivityService::onConnectivityChanged);
    qCInfo(lcService).noquote() << QStringLiteral("[ConnectivityService] Started monitoring connectivity");
}

void ConnectivityService::onConnectivityChanged(const QStringList& kinds)
{
    const bool disconnected = isDisconnectedFor(kinds);
    qCInfo(lcService).noquote() << QStringLiteral("[ConnectivityService] Connectivity changed: [") + kinds.join(QStringLiteral(", "))
            + QStringLiteral("] (disconnected: ") + (disconnected ? QStringLiteral("true") : QStringLiteral("false"))
            + QLatin1Char(')');
    const bool wasDisconnected = std::exchange(disconnected_, disconnected);
    if (wasDisconnected && !disconnected && onBackOnline_)
        onBackOnline_();
}
