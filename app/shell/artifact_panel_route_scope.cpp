#include "shell/artifact_panel_route_scope.h"

#include "shell/shell_mode.h"
#include "toolkit/router.h"

#include <QUrl>
#include <QUrlQuery>

QString topRouteUri(const Router& router)
{
    const auto& pages = router.pages();
    return pages.empty() ? QString() : pages.back().location;
}

bool artifactPanelSurvivesRoute(const QString& location)
{
    const QUrl url(location);
    const QString path = url.path();
    if (path.startsWith(QLatin1String("/documents/"))
        && (path.endsWith(QLatin1String("/editor")) || path.endsWith(QLatin1String("/compose"))
            || path.endsWith(QLatin1String("/scenes"))))
        return true;
    if (path == QLatin1String("/unified-home")) {
        const QUrlQuery query(url);
        return !query.queryItemValue(QStringLiteral("conversationId"), QUrl::FullyDecoded).isEmpty();
    }
    for (const QString& prefix : ShellModes::conversationPrefixes())
        if (ShellModes::isUnderPrefix(path, prefix))
            return true;
    return false;
}
