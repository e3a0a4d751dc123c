// Hides home widgets from team members who lack the permission a widget's kind needs. The kind is the
// widget id's first segment (up to the first "_", lower-cased): `tasks_overdue` needs "task_view",
// `inbox_queue` needs nothing and shows to every member.
#pragma once

#include "models/home_widget.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the filter reads of the home context: whether the user is the workspace owner (who sees
// everything) and which permission keys the current team grants.
struct WidgetPermissionContext {
    bool isWorkspaceOwner = false;
    std::function<bool(const QString& key)> hasPermission;
};

class WidgetPermissionFilter {
public:
    WidgetPermissionFilter() = delete;

    // Without a context, or for the workspace owner, the list unchanged; otherwise the widgets, in order,
    // that need no permission or whose permission is granted.
    static QList<HomeWidget> filter(const QList<HomeWidget>& widgets,
                                    const std::optional<WidgetPermissionContext>& context);
    // The permission key the widget needs, or nothing.
    static std::optional<QString> getRequiredPermission(const QString& widgetId);
};
