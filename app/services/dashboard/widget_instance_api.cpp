#include "services/dashboard/widget_instance_api.h"

#include "services/http/api_http_client.h"
#include "services/http/api_result.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QLoggingCategory>

QCoro::Task<WidgetInstanceSaveOutcome> WidgetInstanceApi::patch(QString widgetInstanceId, QJsonObject changes) const
{
    if (widgetInstanceId.isEmpty()) {
        qCWarning(lcDashboard) << "[WidgetInstanceApi] no widget instance to save";
        co_return WidgetInstanceSaveOutcome {};
    }
    const QString path = QStringLiteral("/dashboard/widget-instance/") + url::pathSegment(widgetInstanceId);
    const HttpResponse response = co_await ApiHttpClient::http().patch(ApiHttpClient::url(path), HttpBody(changes));
    WidgetInstanceSaveOutcome outcome;
    outcome.status = response.status;
    if (response.isSuccess() && response.status >= 200 && response.status < 300) {
        outcome.ok = true;
        co_return outcome;
    }
    qCInfo(lcDashboard).noquote() << "[WidgetInstanceApi] save failed:" << response.failureText();
    const QJsonObject body = response.object();
    for (const char* key : { "message", "error" }) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString() && !value.toString().trimmed().isEmpty()) {
            outcome.message = value.toString();
            co_return outcome;
        }
    }
    if (!response.hasStatus() && !response.errorText.trimmed().isEmpty())
        outcome.message = response.errorText;
    co_return outcome;
}
