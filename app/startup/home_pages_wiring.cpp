#include "startup/home_pages_wiring.h"

#include "pages/landing/leader/mobile_home_page.h"
#include "toolkit/error_hooks.h"
#include "widgets/dashboard/briefing_view_parts.h"
#include "widgets/dashboard/widget_catalog_drawer.h"
#include "widgets/home_v2/deck_icon_tile.h"
#include "widgets/home_v2/home_quiet_hero.h"
#include "widgets/home_v2/meditating_loading.h"
#include "widgets/home_v2/mobile_widget_carousel.h"

#include <QCoroTask>

void installHomePagesWiring()
{
    BriefingNeedLineRow::setIconTileFactory([](const HomeWidget& card) -> QWidget* { return new MobileDeckIconTile(card); });
    MobileWidgetCarousel::setLoadingViewFactory([]() -> QWidget* { return new MeditatingLoading; });
    MobileHomePage::setQuietHeroFactory([](std::optional<QString> firstName, QString subtitle) -> QWidget* {
        return new HomeQuietHero(HomeQuietHeroParams{.name = std::move(firstName), .subtitle = std::move(subtitle)});
    });
    MobileHomePage::setWidgetCatalogOpener([](QWidget* context, std::function<void()> changed) {
        ErrorHooks::guardDetached(showWidgetCatalogDrawer(context, std::move(changed)));
    });
}
