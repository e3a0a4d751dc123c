#include "state/theme_provider.h"

#include "toolkit/preferences.h"

QString toWire(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("light");
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("system");
}

template <>
std::optional<ThemeMode> fromWire<ThemeMode>(const QString& wire)
{
    for (auto mode : {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark}) {
        if (toWire(mode) == wire)
            return mode;
    }
    return std::nullopt;
}

QString label(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("Light");
    case ThemeMode::Dark:
        return QStringLiteral("Dark");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("System");
}

ThemeProvider::ThemeProvider(QObject* parent)
    : ChangeNotifier(parent)
{
    load();
}

void ThemeProvider::load()
{
    const auto stored = Preferences::instance().string(QString::fromLatin1(kPreferenceKey));
    if (!stored)
        return;
    mode_ = fromWire<ThemeMode>(*stored).value_or(ThemeMode::System);
    notifyListeners();
}

void ThemeProvider::setThemeMode(ThemeMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    notifyListeners();
    Preferences::instance().setString(QString::fromLatin1(kPreferenceKey), toWire(mode));
}

void ThemeProvider::cycle()
{
    switch (mode_) {
    case ThemeMode::System:
        setThemeMode(ThemeMode::Light);
        break;
    case ThemeMode::Light:
        setThemeMode(ThemeMode::Dark);
        break;
    case ThemeMode::Dark:
        setThemeMode(ThemeMode::System);
        break;
    }
}

namespace {

std::function<bool()>& themeProviderSystemPrefersDark()
{
    static std::function<bool()> reader;
    return reader;
}

} // namespace

bool ThemeProvider::resolvesDark() const
{
    switch (mode_) {
    case ThemeMode::Dark:
        return true;
    case ThemeMode::Light:
        return false;
    case ThemeMode::System:
        break;
    }
    const auto& reader = themeProviderSystemPrefersDark();
    return reader && reader();
}

void ThemeProvider::setSystemPrefersDark(std::function<bool()> reader)
{
    themeProviderSystemPrefersDark() = std::move(reader);
}
