#include "shell/page_help.h"

#include "services/auth/auth_service.h"
#include "services/navigation/navigation_history.h"
#include "toolkit/error_hooks.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "shell/page_route.h"
#include "toolkit/widgets/route_page.h"
#include "toolkit/router.h"

#include <QPointer>

#include <utility>

namespace {

struct PageHelpRow {
    const char* prefix;
    HelpTopic topic;
};

// Checked top to bottom; the first prefix that matches decides.
constexpr PageHelpRow kPageHelpRows[] = {
    { "/goals", HelpTopic::GoalsPlans },
    { "/decisions", HelpTopic::GoalsPlans },
    { "/onboarding/connections", HelpTopic::Accounts },
    { "/input-streams", HelpTopic::Watching },
    { "/subjects", HelpTopic::Watching },
    { "/profile/competitors", HelpTopic::Watching },
    { "/profile/operates-subjects", HelpTopic::Watching },
    { "/mentions", HelpTopic::Watching },
    { "/cameras", HelpTopic::Watching },
    { "/audit", HelpTopic::Watching },
    { "/dashboard", HelpTopic::Dashboard },
    { "/updates", HelpTopic::Dashboard },
    { "/your-activity", HelpTopic::Dashboard },
    { "/approvals", HelpTopic::Approvals },
    { "/digests", HelpTopic::CheckIns },
    { "/digest", HelpTopic::CheckIns },
    { "/routines", HelpTopic::CheckIns },
    { "/messaging", HelpTopic::Messaging },
    { "/sequences", HelpTopic::Messaging },
    { "/flows", HelpTopic::Messaging },
    { "/configurations", HelpTopic::Messaging },
    { "/tasks", HelpTopic::Office },
    { "/calendar", HelpTopic::Office },
    { "/notes", HelpTopic::Office },
    { "/projects", HelpTopic::Office },
    { "/broadcast", HelpTopic::Publishing },
    { "/reviews", HelpTopic::Publishing },
    { "/team", HelpTopic::TeamSupporters },
    { "/my-leaders", HelpTopic::TeamSupporters },
    { "/my-supporters", HelpTopic::TeamSupporters },
    { "/contacts", HelpTopic::TeamSupporters },
    { "/associates", HelpTopic::TeamSupporters },
    { "/my-orlo-card", HelpTopic::TeamSupporters },
    { "/analytics", HelpTopic::Analytics },
    { "/reports", HelpTopic::Analytics },
    { "/ads", HelpTopic::Ads },
    { "/leads", HelpTopic::Money },
    { "/deals", HelpTopic::Money },
    { "/profile/playbooks", HelpTopic::Personalizing },
    { "/profile/memory", HelpTopic::Personalizing },
    { "/profile/research-context", HelpTopic::Research },
    { "/documents", HelpTopic::Documents },
    { "/profile/brand-kit", HelpTopic::Creating },
    { "/profile/what-i-make", HelpTopic::Creating },
    { "/settings/accounts", HelpTopic::Accounts },
};

bool pageHelpPrefixMatches(const QString& route, const QLatin1String& prefix)
{
    if (!route.startsWith(prefix))
        return false;
    if (route.size() == prefix.size())
        return true;
    const QChar next = route.at(prefix.size());
    return next == QLatin1Char('/') || next == QLatin1Char('?');
}

void pageHelpPush(QWidget* context, const QString& location)
{
    QPointer<Router> router = context ? Router::of(context) : nullptr;
    if (router)
        ErrorHooks::guardDetached([](QPointer<Router> r, QString to) -> QCoro::Task<> {
            QCoro::Task<QVariant> pushed = r->push(to);
            co_await std::move(pushed);
        }(router, location));
}

} // namespace

std::optional<HelpTopic> routeToHelpTopic(const QString& route)
{
    for (const PageHelpRow& row : kPageHelpRows) {
        if (pageHelpPrefixMatches(route, QLatin1String(row.prefix)))
            return row.topic;
    }
    return std::nullopt;
}

QString helpHubLocationFor(const QString& route)
{
    if (const auto topic = routeToHelpTopic(route))
        return QStringLiteral("/help?topic=") + toWire(*topic);
    return QStringLiteral("/help");
}

bool isHelpHubPath(const QString& path)
{
    return path == QLatin1String("/help") || path.startsWith(QLatin1String("/help/"));
}

void openPageHelp(QWidget* context)
{
    pageHelpPush(context, helpHubLocationFor(currentRoutePath(context)));
}

bool isTakeoverLocation(const QString& location)
{
    return NavigationHistory::isTakeoverPath(RoutePage::pathOf(location));
}

HelpChrome helpChromeFor(const QStringList& locationsUnderneath, bool signedIn)
{
    if (!signedIn)
        return HelpChrome::Bare;
    for (const QString& location : locationsUnderneath) {
        if (isTakeoverLocation(location))
            return HelpChrome::Bare;
    }
    return HelpChrome::Shell;
}

bool wantsBareHelpChrome(const QString& path, bool expanded, bool signedIn, const QStringList& locationsUnderneath)
{
    return isHelpHubPath(path) && expanded && helpChromeFor(locationsUnderneath, signedIn) == HelpChrome::Bare;
}

QString bareHelpBackFallback(bool signedIn, const QStringList& locationsUnderneath)
{
    if (signedIn) {
        for (const QString& location : locationsUnderneath) {
            if (isTakeoverLocation(location))
                return location;
        }
    }
    return QStringLiteral("/login");
}

QStringList helpLocationsUnderneath(const QWidget* context)
{
    QStringList locations;
    if (const Router* router = context ? Router::of(context) : nullptr) {
        for (const RouterPage& page : router->pages())
            locations.append(page.location);
    }
    return locations;
}

HelpChrome helpChromeFor(const QWidget* context, bool signedIn)
{
    return helpChromeFor(helpLocationsUnderneath(context), signedIn);
}

bool wantsBareHelpChrome(const QWidget* context, const QString& path, bool signedIn)
{
    return wantsBareHelpChrome(path, ResponsiveUtils::isExpanded(context), signedIn, helpLocationsUnderneath(context));
}

QString bareHelpBackFallback(const QWidget* context, bool signedIn)
{
    return bareHelpBackFallback(signedIn, helpLocationsUnderneath(context));
}

static ElegantIconButtonParams pageHelpActionParams(bool filled, QWidget* self)
{
    ElegantIconButtonParams params;
    params.svgAsset = QStringLiteral("assets/icons/help.svg");
    params.tooltip = QObject::tr("Help");
    params.filled = filled;
    params.onPressed = [self] { openPageHelp(self); };
    return params;
}

PageHelpAction::PageHelpAction(bool filled, QWidget* parent)
    : ElegantIconButton(pageHelpActionParams(filled, this), parent)
{
    setObjectName(QStringLiteral("PageHelpAction"));
}

QString HelpAction::contactLocation(bool signedIn, const QString& currentRoute)
{
    if (!signedIn || NavigationHistory::isTakeoverPath(currentRoute))
        return QStringLiteral("/contact");
    return QStringLiteral("/settings/contact");
}

static ElegantIconButtonParams helpActionParams(std::function<void()> onPressed, QWidget* self)
{
    ElegantIconButtonParams params;
    params.icon = HelpAction::kGlyph;
    params.tooltip = QObject::tr("Contact us");
    params.filled = true;
    if (onPressed) {
        params.onPressed = std::move(onPressed);
    } else {
        params.onPressed = [self] {
            const bool signedIn = AuthService::instance().currentUser().has_value();
            pageHelpPush(self, HelpAction::contactLocation(signedIn, currentRoutePath(self)));
        };
    }
    return params;
}

HelpAction::HelpAction(std::function<void()> onPressed, QWidget* parent)
    : ElegantIconButton(helpActionParams(std::move(onPressed), this), parent)
{
    setObjectName(QStringLiteral("HelpAction"));
}
