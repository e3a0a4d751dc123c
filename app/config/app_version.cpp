#include "config/app_version.h"

#include "build_config.h"
#include "toolkit/log_categories.h"

#include <QDebug>

namespace {
struct AppVersionState {
    QString version;
    QString buildNumber;
    bool initialized = false;
    AppVersion::Reader reader;
};

AppVersionState& appVersionState()
{
    static AppVersionState state;
    return state;
}

std::optional<PackageInfo> appVersionReadBuildConfig(QString* error)
{
    PackageInfo info {QStringLiteral(QUENBY_VERSION_STRING), QStringLiteral(QUENBY_BUILD_NUMBER)};
    if (info.version.isEmpty() || info.buildNumber.isEmpty()) {
        *error = QStringLiteral("the build carries no version or build number");
        return std::nullopt;
    }
    return info;
}

void appVersionReadOnce()
{
    auto& state = appVersionState();
    if (state.initialized)
        return;
    QString error;
    const auto info = state.reader ? state.reader(&error) : appVersionReadBuildConfig(&error);
    if (!info) {
        qCInfo(lcConfig).noquote() << QStringLiteral("[AppVersion] init failed: ") + error;
        return;
    }
    state.version = info->version;
    state.buildNumber = info->buildNumber;
    state.initialized = true;
}
} // namespace

QCoro::Task<> AppVersion::initialize()
{
    appVersionReadOnce();
    co_return;
}

bool AppVersion::isInitialized() { return appVersionState().initialized; }
QString AppVersion::version() { return appVersionState().version; }
QString AppVersion::buildNumber() { return appVersionState().buildNumber; }

QString AppVersion::displayString()
{
    const auto& state = appVersionState();
    if (state.version.isEmpty())
        return {};
    return QStringLiteral("v%1 (%2)").arg(state.version, state.buildNumber);
}

void AppVersion::setReader(Reader reader) { appVersionState().reader = std::move(reader); }

void AppVersion::resetForTesting()
{
    auto& state = appVersionState();
    state.version.clear();
    state.buildNumber.clear();
    state.initialized = false;
}
