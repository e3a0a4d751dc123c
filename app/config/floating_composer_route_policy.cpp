#include "config/floating_composer_route_policy.h"

namespace {

constexpr FloatingComposerPolicy kComposerAlways = FloatingComposerPolicy::Always;
constexpr FloatingComposerPolicy kComposerNever = FloatingComposerPolicy::Never;

constexpr const char* kComposerPage = "a working page: ask about what it shows";
constexpr const char* kComposerStudio = "studio editors mount their own composer";
constexpr const char* kComposerForm = "forms have their own fields";
constexpr const char* kComposerOwnActions = "the rows carry their own action";
constexpr const char* kComposerMenu = "menus and settings carry their own action on every row";
constexpr const char* kComposerSignIn = "sign-in pages must not offer chat";
constexpr const char* kComposerOwnWindow = "mounts its own composer";

QList<QStringView> composerPolicySegments(QStringView path)
{
    QList<QStringView> segments;
    for (QStringView segment : path.split(u'/')) {
        if (!segment.isEmpty())
            segments.append(segment);
    }
    return segments;
}

} // namespace

const QList<FloatingComposerRouteRule>& floatingComposerRouteRules()
{
    static const QList<FloatingComposerRouteRule> rules {
        { "/dashboard", kComposerAlways, kComposerPage },
        { "/scope", kComposerAlways, kComposerPage },
        { "/unified-home", kComposerAlways, kComposerPage },
        { "/approvals", kComposerAlways, kComposerPage },
        { "/goals", kComposerAlways, kComposerPage },
        { "/decisions", kComposerAlways, kComposerPage },
        { "/tasks", kComposerAlways, kComposerPage },
        { "/calendar", kComposerAlways, kComposerPage },
        { "/notes", kComposerAlways, kComposerPage },
        { "/subjects", kComposerAlways, kComposerPage },
        { "/input-streams", kComposerAlways, kComposerPage },
        { "/rest-of-the-world", kComposerAlways, kComposerPage },
        { "/office", kComposerAlways, kComposerPage },
        { "/conversation", kComposerAlways, kComposerPage },
        { "/messaging", kComposerAlways, kComposerPage },
        { "/insight", kComposerAlways, kComposerPage },
        { "/leads", kComposerAlways, kComposerPage },
        { "/deals", kComposerAlways, kComposerPage },
        { "/invoices", kComposerAlways, kComposerPage },
        { "/customers", kComposerAlways, kComposerPage },
        { "/spending", kComposerAlways, kComposerPage },
        { "/cash-position", kComposerAlways, kComposerPage },
        { "/bookings", kComposerAlways, kComposerPage },
        { "/emails", kComposerAlways, kComposerPage },
        { "/tickets", kComposerAlways, kComposerPage },
        { "/reviews", kComposerAlways, kComposerPage },
        { "/contacts", kComposerAlways, kComposerPage },
        { "/my-supporters", kComposerAlways, kComposerPage },
        { "/updates", kComposerAlways, kComposerPage },
        { "/mentions", kComposerAlways, kComposerPage },
        { "/analytics", kComposerAlways, kComposerPage },
        { "/ads", kComposerAlways, kComposerPage },
        { "/routines", kComposerAlways, kComposerPage },
        { "/flows", kComposerAlways, kComposerPage },
        { "/projects", kComposerAlways, kComposerPage },
        { "/reports", kComposerAlways, kComposerPage },
        { "/audit", kComposerAlways, kComposerPage },
        { "/documents", kComposerAlways, kComposerPage },
        { "/documents/deck/*/editor", kComposerNever, kComposerStudio },
        { "/documents/magazine/*/editor", kComposerNever, kComposerStudio },
        { "/documents/image/*/editor", kComposerNever, kComposerStudio },
        { "/documents/video/*/editor", kComposerNever, kComposerStudio },
        { "/documents/video/*/compose", kComposerNever, kComposerStudio },
        { "/documents/audio/*/editor", kComposerNever, kComposerStudio },
        { "/digests", kComposerAlways, kComposerPage },
        { "/digest", kComposerAlways, kComposerPage },
        { "/sales-mix", kComposerAlways, kComposerPage },
        { "/team", kComposerAlways, kComposerPage },
        { "/profile/competitors", kComposerAlways, kComposerPage },
        { "/profile/memory", kComposerAlways, kComposerPage },
        { "/profile/relevance", kComposerAlways, kComposerPage },
        { "/profile/research-context", kComposerAlways, kComposerPage },
        { "/profile/operates-subjects", kComposerAlways, kComposerPage },
        { "/profile/track", kComposerAlways, kComposerPage },
        { "/broadcast", kComposerAlways, kComposerPage },
        { "/your-activity", kComposerAlways, kComposerPage },
        { "/contact-lists", kComposerAlways, kComposerPage },
        { "/configurations", kComposerAlways, kComposerPage },
        { "/my-leaders", kComposerAlways, kComposerPage },
        { "/associates", kComposerAlways, kComposerPage },
        { "/profile/brand-kit", kComposerAlways, kComposerPage },
        { "/profile/what-i-make", kComposerAlways, kComposerPage },
        { "/settings/accounts/review", kComposerAlways, "reviewing accounts is a working page" },
        { "/my-orlo-card", kComposerAlways, kComposerPage },
        { "/content", kComposerAlways, kComposerPage },
        { "/chat", kComposerAlways, kComposerPage },
        { "/contacts/new", kComposerNever, kComposerForm },
        { "/contacts/*/edit", kComposerNever, kComposerForm },
        { "/contact-lists/new", kComposerNever, kComposerForm },
        { "/team/member/*/edit", kComposerNever, kComposerForm },
        { "/profile/operates-subjects/add", kComposerNever, kComposerForm },
        { "/profile/operates-subjects/*/edit", kComposerNever, kComposerForm },
        { "/profile/track/*/add", kComposerNever, kComposerForm },
        { "/configurations/*/edit", kComposerNever, kComposerForm },
        { "/notifications", kComposerNever, kComposerOwnActions },
        { "/news-alerts", kComposerNever, kComposerOwnActions },
        { "/notifications/comment", kComposerAlways, "a comment thread: ask about it" },
        { "/pending-action", kComposerAlways, "a pending action: ask about it" },
        { "/setup-hub", kComposerNever, kComposerMenu },
        { "/settings-hub", kComposerNever, kComposerMenu },
        { "/notifications-hub", kComposerNever, kComposerMenu },
        { "/unified-home/profile", kComposerNever, kComposerMenu },
        { "/unified-home/ccc", kComposerNever, kComposerMenu },
        { "/settings", kComposerNever, kComposerMenu },
        { "/profile/playbooks/library", kComposerAlways, kComposerPage },
        { "/profile/playbooks", kComposerAlways, kComposerPage },
        { "/login", kComposerNever, kComposerSignIn },
        { "/reset-password", kComposerNever, kComposerSignIn },
        { "/collect-email", kComposerNever, kComposerSignIn },
        { "/dev", kComposerNever, "developer tools" },
        { "/help", kComposerNever, "the help hub has its own questions" },
        { "/compact", kComposerNever, kComposerOwnWindow },
        { "/profile", FloatingComposerPolicy::InheritFromArea, "off until the profile area decides" },
    };
    return rules;
}

FloatingComposerPolicy policyForRoute(QStringView routePath)
{
    if (routePath.isEmpty() || routePath == u"/")
        return kComposerAlways;
    const QList<QStringView> route = composerPolicySegments(routePath);
    const FloatingComposerRouteRule* best = nullptr;
    qsizetype bestSegments = -1;
    qsizetype bestLiterals = -1;
    for (const FloatingComposerRouteRule& rule : floatingComposerRouteRules()) {
        const QString pattern = QString::fromLatin1(rule.pattern);
        const QList<QStringView> segments = composerPolicySegments(pattern);
        if (segments.size() > route.size())
            continue;
        qsizetype literals = 0;
        bool matches = true;
        for (qsizetype i = 0; i < segments.size() && matches; ++i) {
            if (segments.at(i) == u"*")
                continue;
            ++literals;
            matches = segments.at(i) == route.at(i);
        }
        if (!matches)
            continue;
        if (segments.size() > bestSegments || (segments.size() == bestSegments && literals > bestLiterals)) {
            best = &rule;
            bestSegments = segments.size();
            bestLiterals = literals;
        }
    }
    if (!best || best->policy == FloatingComposerPolicy::InheritFromArea)
        return kComposerNever;
    return best->policy;
}
