#include "services/dashboard/widget_instance_api.h"

QCoro::Task<WidgetInstanceSaveOutcome> WidgetInstanceApi::patch(QString, QJsonObject) const
{
    co_return WidgetInstanceSaveOutcome {};
}
