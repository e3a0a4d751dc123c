// The operating system's user verification (on Windows: Windows Hello), behind a small interface of our
// own. Every user of it makes its own instance through create(); tests install a factory that hands out
// fakes. The system implementation of a machine without such a facility reports that nothing is
// supported and never verifies anyone.
//
// User verification: `LocalAuthentication` is the seam over the operating system's facility;
// `LocalAuthentication::setFactory` installs another (tests: `tests/signout/signout_test_support.h`). This build
// has no system facility: it reports nothing available. `BiometricLockService`
// (`services/biometric_lock_service.h`): `isAvailable`, `primaryBiometricLabel`, `isEnabled`/`enable`/`disable`
// (preference `appLockEnabled`), `authenticate`.
#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>

// How a verification request is made: other methods than biometrics (the device PIN) are accepted, the
// request survives the app losing focus, and the platform's own error dialogs are not used.
struct LocalAuthenticationOptions {
    bool biometricOnly = false;
    bool stickyAuth = true;
    bool useErrorDialogs = false;
};

class LocalAuthentication {
public:
    virtual ~LocalAuthentication() = default;

    // Any of these may throw; callers count an error as "no".
    virtual QCoro::Task<bool> isDeviceSupported() = 0;
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    // The kinds of biometrics enrolled on the device ("face", "fingerprint", "strong"...).
    virtual QCoro::Task<QStringList> enrolledBiometrics() = 0;
    // Asks the user to verify, showing `reason`; true when verified.
    virtual QCoro::Task<bool> authenticate(QString reason, LocalAuthenticationOptions options) = 0;

    using Factory = std::function<std::unique_ptr<LocalAuthentication>()>;
    // A new instance from the installed factory (by default the system one).
    static std::unique_ptr<LocalAuthentication> create();
    // Replaces the factory (tests); an empty one restores the system's.
    static void setFactory(Factory factory);
};

// The facility of a machine that has none: not supported, no biometrics, every request fails.
class UnavailableLocalAuthentication : public LocalAuthentication {
public:
    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<bool> canCheckBiometrics() override;
    QCoro::Task<QStringList> enrolledBiometrics() override;
    QCoro::Task<bool> authenticate(QString reason, LocalAuthenticationOptions options) override;
};
