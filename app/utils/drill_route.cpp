#include "utils/drill_route.h"

#include "models/home_widget.h"
#include "toolkit/log_categories.h"
#include "services/navigation/route_resolves.h"
#include "utils/url_helpers.h"

#include <QLoggingCategory>

std::optional<QString> drillRouteFor(const HomeWidget& card, const Router* router)
{
    if (const std::optional<QString> destination = card.destinationRoute()) {
        if (routeResolves(router, *destination))
            return destination;
        qCDebug(lcRouter).noquote() << QStringLiteral("[drillRouteFor] ") + card.id + QStringLiteral(" declares destination \"")
                + *destination
                + QStringLiteral("\" which this router cannot match — falling through. Either the page was renamed or "
                                 "the api shape is pointing at a route that was never built.");
    }
    const std::optional<QString> layout = card.drillLayoutId();
    if (!layout)
        return std::nullopt;

    QueryItems query;
    const QJsonValue subject = card.metadata ? card.metadata->value(widget_meta::subject) : QJsonValue();
    const QString subjectId = subject.toObject().value(QLatin1StringView("id")).toString();
    if (!subjectId.isEmpty())
        query.append({ QStringLiteral("subjectId"), subjectId });
    if (!card.title.isEmpty())
        query.append({ QStringLiteral("title"), card.title });

    QString route = QStringLiteral("/insight/") + url::pathSegment(*layout);
    if (!query.isEmpty())
        route += QLatin1Char('?') + url::buildQuery(query, QueryEncoding::Form);
    return route;
}
