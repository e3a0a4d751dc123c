// App lock's view of the operating system's user verification and its on/off preference. Every user
// (the lock gate, the settings page, the sign-in page, the sign-out confirmation) makes its own service;
// they share only the preference `appLockEnabled`.
//
//     BiometricLockService lock;
//     if (co_await lock.isAvailable() && co_await lock.authenticate("Unlock with Windows Hello")) ...
#pragma once

#include "platform/local_authentication.h"

#include <QString>

#include <QCoroTask>

#include <memory>

class BiometricLockService {
public:
    static constexpr const char* kEnabledKey = "appLockEnabled";

    BiometricLockService();
    explicit BiometricLockService(std::unique_ptr<LocalAuthentication> facility);
    ~BiometricLockService();

    // The device supports local authentication, can use biometrics and has one enrolled; false on any
    // error.
    QCoro::Task<bool> isAvailable();
    // The name of the verification method shown to the user.
    static QString primaryBiometricLabel();
    // The preference; false when missing.
    QCoro::Task<bool> isEnabled();
    // Verifies the user with `reason`; only then turns app lock on. True when it was turned on.
    QCoro::Task<bool> enable(QString reason);
    // Turns app lock off without asking.
    QCoro::Task<> disable();
    // Asks the operating system to verify the user; false when cancelled, failed or on any error.
    QCoro::Task<bool> authenticate(QString reason);

private:
    std::unique_ptr<LocalAuthentication> facility_;
};
