// Which back end this build talks to and the base URL of each back-end host. Fixed by the build
// (QUENBY_ENVIRONMENT in CMake); nothing changes it at run time.
#pragma once

#include "models/wire_enum.h"

#include <QCoroTask>
#include <QString>

#include <optional>

enum class Environment { Local, Development, Production };

QString toWire(Environment environment);
template <>
std::optional<Environment> fromWire<Environment>(const QString& wire);
// The badge text of the environment: "LOCAL", "DEV" or "PROD".
QString label(Environment environment);

class EnvConfig {
public:
    EnvConfig() = delete;

    // Nothing to do in this build; start-up waits for it.
    static QCoro::Task<> init();

    // The environment this build was configured for.
    static Environment environment();

    // "http://localhost:<port>" in the local and development environments, else `productionUrl`.
    static QString resolveUrl(int port, const QString& productionUrl);
    static QString resolveUrlFor(Environment environment, int port, const QString& productionUrl);

    static QString apiBaseUrl();
    static QString authBaseUrl();
    static QString aiBaseUrl();
    static QString smBaseUrl();

    static bool isLocal();
    static bool isDevelopment();
    static bool isProduction();
    static QString environmentName();

    // Local ports and production origins of the four hosts (origins without a path or trailing "/").
    static constexpr int kApiPort = 9999;
    static constexpr int kAuthPort = 9998;
    static constexpr int kSmPort = 9997;
    static constexpr int kAiPort = 9996;
    static const char* const kApiOrigin;
    static const char* const kAuthOrigin;
    static const char* const kAiOrigin;
    static const char* const kSmOrigin;
};
