#include "models/briefing_time_window.h"

QString toWire(BriefingTimeWindow window)
{
    switch (window) {
    case BriefingTimeWindow::today:
        return QStringLiteral("today");
    case BriefingTimeWindow::yesterday:
        return QStringLiteral("yesterday");
    case BriefingTimeWindow::lastWeek:
        return QStringLiteral("last_week");
    case BriefingTimeWindow::lastMonth:
        return QStringLiteral("last_month");
    }
    return {};
}

template <>
std::optional<BriefingTimeWindow> fromWire<BriefingTimeWindow>(const QString& wire)
{
    for (BriefingTimeWindow window : { BriefingTimeWindow::today, BriefingTimeWindow::yesterday,
             BriefingTimeWindow::lastWeek, BriefingTimeWindow::lastMonth }) {
        if (toWire(window) == wire)
            return window;
    }
    return std::nullopt;
}

QString label(BriefingTimeWindow window)
{
    switch (window) {
    case BriefingTimeWindow::today:
        return QStringLiteral("Today");
    case BriefingTimeWindow::yesterday:
        return QStringLiteral("Yesterday");
    case BriefingTimeWindow::lastWeek:
        return QStringLiteral("Last week");
    case BriefingTimeWindow::lastMonth:
        return QStringLiteral("Last month");
    }
    return {};
}
