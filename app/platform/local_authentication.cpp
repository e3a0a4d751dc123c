#include "platform/local_authentication.h"

namespace {

LocalAuthentication::Factory& localAuthFactory()
{
    static LocalAuthentication::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<LocalAuthentication> LocalAuthentication::create()
{
    if (const auto& factory = localAuthFactory())
        return factory();
    // No verification facility is wired on this platform yet.
    return std::make_unique<UnavailableLocalAuthentication>();
}

void LocalAuthentication::setFactory(Factory factory)
{
    localAuthFactory() = std::move(factory);
}

QCoro::Task<bool> UnavailableLocalAuthentication::isDeviceSupported()
{
    co_return false;
}

QCoro::Task<bool> UnavailableLocalAuthentication::canCheckBiometrics()
{
    co_return false;
}

QCoro::Task<QStringList> UnavailableLocalAuthentication::enrolledBiometrics()
{
    co_return QStringList();
}

QCoro::Task<bool> UnavailableLocalAuthentication::authenticate(QString, LocalAuthenticationOptions)
{
    co_return false;
}
