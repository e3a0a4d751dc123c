#include "config/route_chrome.h"

#include <array>

namespace {

constexpr std::array<const char*, 7> kRouteChromeShellModes { "dashboard", "conversation", "notifications", "setup",
    "commandCenter", "settings", "scope" };
constexpr std::array<const char*, 2> kRouteChromeHelpChromes { "shell", "bare" };
constexpr std::array<const char*, 17> kRouteChromeHelpTopics { "goalsPlans", "watching", "dashboard", "approvals",
    "checkIns", "messaging", "office", "publishing", "teamSupporters", "analytics", "ads", "money", "personalizing",
    "research", "documents", "creating", "accounts" };
constexpr std::array<const char*, 3> kRouteChromeComposerPolicies { "always", "never", "inheritFromArea" };

template <typename E, size_t N>
std::optional<E> routeChromeFromName(const std::array<const char*, N>& names, const QString& wire)
{
    for (size_t i = 0; i < N; ++i) {
        if (wire == QLatin1String(names[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace

QString toWire(ShellMode value) { return QLatin1String(kRouteChromeShellModes.at(static_cast<size_t>(value))); }
QString toWire(HelpChrome value) { return QLatin1String(kRouteChromeHelpChromes.at(static_cast<size_t>(value))); }
QString toWire(HelpTopic value) { return QLatin1String(kRouteChromeHelpTopics.at(static_cast<size_t>(value))); }
QString toWire(FloatingComposerPolicy value)
{
    return QLatin1String(kRouteChromeComposerPolicies.at(static_cast<size_t>(value)));
}

template <>
std::optional<ShellMode> fromWire<ShellMode>(const QString& wire)
{
    return routeChromeFromName<ShellMode>(kRouteChromeShellModes, wire);
}
template <>
std::optional<HelpChrome> fromWire<HelpChrome>(const QString& wire)
{
    return routeChromeFromName<HelpChrome>(kRouteChromeHelpChromes, wire);
}
template <>
std::optional<HelpTopic> fromWire<HelpTopic>(const QString& wire)
{
    return routeChromeFromName<HelpTopic>(kRouteChromeHelpTopics, wire);
}
template <>
std::optional<FloatingComposerPolicy> fromWire<FloatingComposerPolicy>(const QString& wire)
{
    return routeChromeFromName<FloatingComposerPolicy>(kRouteChromeComposerPolicies, wire);
}

QString label(ShellMode value) { return QStringLiteral("ShellMode.") + toWire(value); }
QString label(HelpChrome value) { return QStringLiteral("HelpChrome.") + toWire(value); }
QString label(HelpTopic value) { return QStringLiteral("HelpTopic.") + toWire(value); }
QString label(FloatingComposerPolicy value) { return QStringLiteral("FloatingComposerPolicy.") + toWire(value); }

QList<ShellMode> allShellModes()
{
    QList<ShellMode> all;
    for (size_t i = 0; i < kRouteChromeShellModes.size(); ++i)
        all.append(static_cast<ShellMode>(i));
    return all;
}

QList<HelpTopic> allHelpTopics()
{
    QList<HelpTopic> all;
    for (size_t i = 0; i < kRouteChromeHelpTopics.size(); ++i)
        all.append(static_cast<HelpTopic>(i));
    return all;
}
