#include "services/biometric_lock_service.h"

#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "utils/exception_text.h"

#include <QDebug>

#include <exception>

BiometricLockService::BiometricLockService()
    : BiometricLockService(LocalAuthentication::create())
{
}

BiometricLockService::BiometricLockService(std::unique_ptr<LocalAuthentication> facility)
    : facility_(facility ? std::move(facility) : std::make_unique<UnavailableLocalAuthentication>())
{
}

BiometricLockService::~BiometricLockService() = default;

QCoro::Task<bool> BiometricLockService::isAvailable()
{
    try {
        const bool supported = co_await facility_->isDeviceSupported();
        // Both queries always run.
        const bool canCheck = co_await facility_->canCheckBiometrics();
        const QStringList enrolled = co_await facility_->enrolledBiometrics();
        co_return supported && canCheck && !enrolled.isEmpty();
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[BiometricLock] availability check failed: ")
                + exceptionText(std::current_exception());
        co_return false;
    }
}

QString BiometricLockService::primaryBiometricLabel()
{
    return QStringLiteral("Windows Hello");
}

QCoro::Task<bool> BiometricLockService::isEnabled()
{
    co_return Preferences::instance().boolValue(QString::fromLatin1(kEnabledKey)).value_or(false);
}

QCoro::Task<bool> BiometricLockService::enable(QString reason)
{
    const bool verified = co_await authenticate(std::move(reason));
    if (!verified)
        co_return false;
    Preferences::instance().setBool(QString::fromLatin1(kEnabledKey), true);
    co_return true;
}

QCoro::Task<> BiometricLockService::disable()
{
    Preferences::instance().setBool(QString::fromLatin1(kEnabledKey), false);
    co_return;
}

QCoro::Task<bool> BiometricLockService::authenticate(QString reason)
{
    try {
        const bool verified = co_await facility_->authenticate(std::move(reason), LocalAuthenticationOptions {});
        co_return verified;
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[BiometricLock] verification failed: ")
                + exceptionText(std::current_exception());
        co_return false;
    }
}
