#include "shell/composer_handoff.h"

#include "state/active_screen_context.h"
#include "state/screen_context_registry.h"
#include "toolkit/router.h"
#include "utils/url_helpers.h"

#include <QWidget>

ComposerHandoffNavigation planComposerHandoff(const QString& text, const QList<Attachment>& attachments,
    const QString& topRoute, const ActiveScreenContext* screenContext, const ScreenContextRegistry& dashboard,
    std::any declaredReference)
{
    const bool dashboardRoute = topRoute == QLatin1String("/dashboard") || topRoute == QLatin1String("/scope")
        || topRoute == QLatin1String("/unified-home");
    std::optional<ScreenSnapshot> snapshot;
    if (dashboardRoute)
        snapshot = dashboard.snapshot();
    else if (screenContext)
        snapshot = screenContext->snapshotForRoute(topRoute);

    std::optional<ScreenPageInfo> page;
    if (screenContext) {
        if (const ScreenPageInfoPtr info = screenContext->pageInfoForRoute(topRoute))
            page = *info;
    }
    if (snapshot)
        snapshot = ScreenSnapshot::withPage(*snapshot, page);
    else if (page)
        snapshot = ScreenSnapshot::pageOnly(*page);

    ComposerHandoffNavigation navigation;
    navigation.location = QStringLiteral("/conversation/new?query=") + url::queryComponent(text, QueryEncoding::Form);
    if (snapshot || !attachments.isEmpty() || declaredReference.has_value()) {
        ComposerHandoff handoff;
        handoff.reference = std::move(declaredReference);
        handoff.attachments = attachments;
        handoff.snapshot = std::move(snapshot);
        navigation.extra = std::move(handoff);
    }
    return navigation;
}

void submitComposerHandoff(QWidget* shellPage, const QString& text, const QList<Attachment>& attachments,
    std::any declaredReference)
{
    if (!shellPage)
        return;
    Router* router = Router::of(shellPage);
    if (!router || router->pages().empty())
        return;
    const QString topRoute = router->currentState().path;
    ComposerHandoffNavigation navigation = planComposerHandoff(text, attachments, topRoute,
        ActiveScreenContext::of(shellPage), ScreenContextRegistry::dashboard(), std::move(declaredReference));
    std::any extra;
    if (navigation.extra)
        extra = std::move(*navigation.extra);
    router->push(navigation.location, std::move(extra));
}
