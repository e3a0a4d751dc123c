#include "widgets/home_v2/mobile_home_rails.h"

#include "theme/app_icons.h"
#include "toolkit/error_hooks.h"
#include "toolkit/router.h"

#include <QFile>
#include <QPointer>
#include <QWidget>

namespace {

constexpr char16_t kRailsCustomizeGlyph = 0xE245; // sliders
constexpr char16_t kRailsCheckGlyph = 0xE06C;     // check
constexpr char16_t kRailsRequestsGlyph = 0xE1A4;  // users

// An asset entry; a glyph stands in when the asset is not among the program's icons.
MobileRailItem railsEntry(const QString& label, const QString& asset, char16_t fallback, std::function<void()> onTap)
{
    MobileRailItem item;
    item.label = label;
    if (QFile::exists(assetResourcePath(asset)))
        item.iconAsset = asset;
    else
        item.icon = QChar(fallback);
    item.onTap = std::move(onTap);
    return item;
}

// The program has no icon asset for these entries; a glyph of the icon font stands in.
MobileRailItem railsGlyphEntry(const QString& label, char16_t glyph, std::function<void()> onTap)
{
    MobileRailItem item;
    item.label = label;
    item.icon = QChar(glyph);
    item.onTap = std::move(onTap);
    return item;
}

std::function<void(const QString&)> railsPusher(QWidget* context)
{
    QPointer<QWidget> guarded(context);
    return [guarded](const QString& route) {
        if (!guarded)
            return;
        if (Router* router = Router::of(guarded)) {
            auto push = [](QPointer<Router> r, QString location) -> QCoro::Task<> {
                if (r)
                    co_await r->push(location);
            };
            ErrorHooks::guardDetached(push(router, route));
        }
    };
}

} // namespace

QList<MobileRailItem> mobileSetupRailItems(const MobileSetupRailActions& actions,
                                           const std::function<void(const QString& route)>& push)
{
    QList<MobileRailItem> items;
    if (actions.canEditDashboard) {
        MobileRailItem customize;
        customize.label = QStringLiteral("Customize dashboard");
        customize.icon = QChar(kRailsCustomizeGlyph);
        customize.onTap = actions.openWidgetCatalog;
        items.append(customize);
    }
    items.append(railsEntry(QStringLiteral("+ widget"), QStringLiteral("assets/icons/magic.svg"), AppIcons::kFallbackGlyph,
                            actions.addWidget));
    items.append(railsEntry(QStringLiteral("Decisions"), QStringLiteral("assets/icons/automated.svg"), AppIcons::kFallbackGlyph,
                            [push] { push(QStringLiteral("/decisions")); }));
    items.append(railsEntry(QStringLiteral("Goals"), QStringLiteral("assets/icons/target.svg"), AppIcons::kFallbackGlyph,
                            [push] { push(QStringLiteral("/goals")); }));
    items.append(railsEntry(QStringLiteral("Accounts"), QStringLiteral("assets/icons/account.svg"), AppIcons::kFallbackGlyph,
                            [push] { push(QStringLiteral("/settings/accounts")); }));
    return items;
}

QList<MobileRailItem> mobileInboxRailItems(const std::function<void(const QString& route)>& push)
{
    return {
        railsEntry(QStringLiteral("Alerts"), QStringLiteral("assets/icons/notification.svg"), AppIcons::kAlert,
                   [push] { push(QStringLiteral("/notifications")); }),
        railsGlyphEntry(QStringLiteral("Approvals"), kRailsCheckGlyph, [push] { push(QStringLiteral("/approvals")); }),
        railsEntry(QStringLiteral("News"), QStringLiteral("assets/icons/notification.svg"), AppIcons::kAlert,
                   [push] { push(QStringLiteral("/news-alerts")); }),
        railsGlyphEntry(QStringLiteral("Amplify"), kRailsRequestsGlyph, [push] { push(QStringLiteral("/notifications?view=amplify")); }),
        railsEntry(QStringLiteral("System"), QStringLiteral("assets/icons/activity.svg"), AppIcons::kInfo,
                   [push] { push(QStringLiteral("/notifications?view=system")); }),
    };
}

QList<MobileRailItem> mobileInboxRailExtraItems(const std::function<void(const QString& route)>& push)
{
    return { railsEntry(QStringLiteral("Chats"), QStringLiteral("assets/icons/conversation.svg"), AppIcons::kMail,
                        [push] { push(QStringLiteral("/content")); }) };
}

MobileRailPanel* openMobileSetupRail(QWidget* context, const MobileSetupRailActions& actions)
{
    const auto push = railsPusher(context);
    return showMobileRail(context, true, mobileSetupRailItems(actions, push), [push] { push(QStringLiteral("/setup-hub")); });
}

MobileRailPanel* openMobileInboxRail(QWidget* context)
{
    const auto push = railsPusher(context);
    QPointer<QWidget> guarded(context);
    return showMobileRail(context, false, mobileInboxRailItems(push),
                          [guarded] {
                              if (guarded)
                                  if (Router* router = Router::of(guarded))
                                      router->go(QStringLiteral("/unified-home/ccc"));
                          },
                          mobileInboxRailExtraItems(push));
}

MobileHomeSwipe mobileHomeSwipeFor(qreal velocity)
{
    if (velocity > 500)
        return MobileHomeSwipe::setupHub;
    if (velocity < -500)
        return MobileHomeSwipe::commandCentre;
    return MobileHomeSwipe::none;
}

void runMobileHomeSwipe(QWidget* context, MobileHomeSwipe swipe)
{
    if (swipe == MobileHomeSwipe::setupHub)
        railsPusher(context)(QStringLiteral("/setup-hub"));
    else if (swipe == MobileHomeSwipe::commandCentre)
        if (Router* router = Router::of(context))
            router->go(QStringLiteral("/unified-home/ccc"));
}
