#include "models/home/widget_provider.h"

QCoro::Task<> WidgetProvider::onWidgetTapped(const QString& widgetId)
{
    Q_UNUSED(widgetId);
    co_return;
}

QCoro::Task<> WidgetProvider::onWidgetDismissed(const QString& widgetId)
{
    Q_UNUSED(widgetId);
    co_return;
}
