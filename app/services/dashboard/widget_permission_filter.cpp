#include "services/dashboard/widget_permission_filter.h"

#include <QHash>

namespace {

const QHash<QString, QString>& widgetPermissionTable()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("tasks"), QStringLiteral("task_view") },
        { QStringLiteral("task"), QStringLiteral("task_view") },
        { QStringLiteral("calendar"), QStringLiteral("calendar_view") },
        { QStringLiteral("events"), QStringLiteral("calendar_view") },
        { QStringLiteral("content"), QStringLiteral("content_management") },
        { QStringLiteral("notes"), QStringLiteral("notes_management") },
        { QStringLiteral("note"), QStringLiteral("notes_management") },
        { QStringLiteral("analytics"), QStringLiteral("analytics_access") },
        { QStringLiteral("stats"), QStringLiteral("analytics_access") },
        { QStringLiteral("team"), QStringLiteral("team_view") },
        { QStringLiteral("associates"), QStringLiteral("team_view") },
        { QStringLiteral("social"), QStringLiteral("social_media_view") },
        { QStringLiteral("broadcast"), QStringLiteral("social_media_view") },
        { QStringLiteral("files"), QStringLiteral("files_management") },
        { QStringLiteral("documents"), QStringLiteral("files_management") },
    };
    return table;
}

} // namespace

std::optional<QString> WidgetPermissionFilter::getRequiredPermission(const QString& widgetId)
{
    const QString segment = widgetId.section(QLatin1Char('_'), 0, 0).toLower();
    const auto it = widgetPermissionTable().constFind(segment);
    if (it == widgetPermissionTable().constEnd())
        return std::nullopt;
    return *it;
}

QList<HomeWidget> WidgetPermissionFilter::filter(const QList<HomeWidget>& widgets,
                                                 const std::optional<WidgetPermissionContext>& context)
{
    if (!context || context->isWorkspaceOwner)
        return widgets;
    QList<HomeWidget> shown;
    for (const HomeWidget& widget : widgets) {
        const std::optional<QString> needed = getRequiredPermission(widget.id);
        if (!needed || (context->hasPermission && context->hasPermission(*needed)))
            shown.append(widget);
    }
    return shown;
}
