// The installed version and build number, read once during start-up.
#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

struct PackageInfo {
    QString version;     // major.minor.patch
    QString buildNumber;
};

class AppVersion {
public:
    AppVersion() = delete;

    // Reads the package information when not yet initialized. On failure both texts stay empty and a
    // later call tries again.
    static QCoro::Task<> initialize();
    static bool isInitialized();
    static QString version();
    static QString buildNumber();
    // "" until read, else "v<version> (<build number>)".
    static QString displayString();

    // Where the package information comes from: by default the values this build was configured with.
    // The reader returns nothing and fills `error` when it cannot tell.
    using Reader = std::function<std::optional<PackageInfo>(QString* error)>;
    static void setReader(Reader reader);
    // Forgets what was read (tests).
    static void resetForTesting();
};
