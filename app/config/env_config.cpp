#include "config/env_config.h"

#include "build_config.h"

const char* const EnvConfig::kApiOrigin = "https://api.quenby.app";
const char* const EnvConfig::kAuthOrigin = "https://auth.quenby.app";
const char* const EnvConfig::kAiOrigin = "https://ai.quenby.app";
const char* const EnvConfig::kSmOrigin = "https://sm.quenby.app";

QString toWire(Environment environment)
{
    switch (environment) {
    case Environment::Local:
        return QStringLiteral("local");
    case Environment::Development:
        return QStringLiteral("development");
    case Environment::Production:
        break;
    }
    return QStringLiteral("production");
}

template <>
std::optional<Environment> fromWire<Environment>(const QString& wire)
{
    for (auto environment : {Environment::Local, Environment::Development, Environment::Production}) {
        if (toWire(environment) == wire)
            return environment;
    }
    return std::nullopt;
}

QString label(Environment environment)
{
    switch (environment) {
    case Environment::Local:
        return QStringLiteral("LOCAL");
    case Environment::Development:
        return QStringLiteral("DEV");
    case Environment::Production:
        break;
    }
    return QStringLiteral("PROD");
}

QCoro::Task<> EnvConfig::init()
{
    co_return;
}

Environment EnvConfig::environment()
{
    static const Environment current =
        fromWire<Environment>(QStringLiteral(QUENBY_ENVIRONMENT_NAME)).value_or(Environment::Production);
    return current;
}

QString EnvConfig::resolveUrlFor(Environment environment, int port, const QString& productionUrl)
{
    if (environment == Environment::Local || environment == Environment::Development)
        return QStringLiteral("http://localhost:") + QString::number(port);
    return productionUrl;
}

QString EnvConfig::resolveUrl(int port, const QString& productionUrl)
{
    return resolveUrlFor(environment(), port, productionUrl);
}

QString EnvConfig::apiBaseUrl() { return resolveUrl(kApiPort, QString::fromLatin1(kApiOrigin)); }
QString EnvConfig::authBaseUrl() { return resolveUrl(kAuthPort, QString::fromLatin1(kAuthOrigin)); }
QString EnvConfig::aiBaseUrl() { return resolveUrl(kAiPort, QString::fromLatin1(kAiOrigin)); }
QString EnvConfig::smBaseUrl() { return resolveUrl(kSmPort, QString::fromLatin1(kSmOrigin)); }

bool EnvConfig::isLocal() { return environment() == Environment::Local; }
bool EnvConfig::isDevelopment() { return environment() == Environment::Development; }
bool EnvConfig::isProduction() { return environment() == Environment::Production; }
QString EnvConfig::environmentName() { return label(environment()); }
