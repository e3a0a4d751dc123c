#include "services/dashboard/dashboard_config_service.h"

#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "services/service_state_error.h"
#include "toolkit/log_categories.h"

#include <QDebug>
#include <QJsonArray>
#include <QMap>

namespace {

// A failed request as the dashboard configuration reports it. Null when the request succeeded with a
// status in `accepted`.
std::optional<DashboardConfigException> dashboardConfigFailure(const HttpResponse& answer, const QString& fallback,
                                                               bool anySuccess = false)
{
    if (!answer.isSuccess()) {
        QString message = fallback;
        const QJsonValue serverMessage = answer.object().value(QStringLiteral("message"));
        if (serverMessage.isString() && !serverMessage.toString().isEmpty())
            message = serverMessage.toString();
        const std::optional<int> status = answer.hasStatus() ? std::optional<int>(answer.status) : std::nullopt;
        qCDebug(lcService).noquote() << QStringLiteral("[DashboardConfigService] %1: %2")
                                            .arg(status ? QString::number(*status) : QStringLiteral("null"), message);
        return DashboardConfigException(message, status);
    }
    if (answer.status == 200 || (anySuccess && answer.status >= 200 && answer.status < 300))
        return std::nullopt;
    return DashboardConfigException(QStringLiteral("Unexpected response (%1)").arg(answer.status), answer.status);
}

// The object body of a 200 answer, or the failure.
QJsonObject dashboardConfigBody(const HttpResponse& answer, const QString& fallback)
{
    if (auto failure = dashboardConfigFailure(answer, fallback))
        throw *failure;
    const QJsonValue body = answer.data();
    if (!body.isObject())
        throw DashboardConfigException(QStringLiteral("Unexpected response (%1)").arg(answer.status), answer.status);
    return body.toObject();
}

QList<WidgetCustomization> dashboardConfigReadList(const QJsonObject& body)
{
    const QJsonValue list = body.value(QStringLiteral("customizations"));
    if (list.isUndefined() || list.isNull())
        return {};
    if (!list.isArray())
        throw ServiceStateError(QStringLiteral("customizations: expected array"));
    QList<WidgetCustomization> out;
    const QJsonArray entries = list.toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString error;
        std::optional<WidgetCustomization> entry;
        if (entries.at(i).isObject())
            entry = WidgetCustomization::fromJson(entries.at(i).toObject(), &error);
        else
            error = QStringLiteral("expected object");
        if (!entry)
            throw ServiceStateError(QStringLiteral("customizations[%1]: %2").arg(i).arg(error));
        out.append(*entry);
    }
    return out;
}

OrderedJsonObject dashboardConfigMap(const QHash<QString, QString>& map)
{
    // Sorted keys: the same map always gives the same body.
    QMap<QString, QString> sorted;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        sorted.insert(it.key(), it.value());
    OrderedJsonObject json;
    for (auto it = sorted.constBegin(); it != sorted.constEnd(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

} // namespace

DashboardConfigService::DashboardConfigService(HttpClient* http)
    : http_(http)
{
}

HttpClient& DashboardConfigService::http() const { return http_ ? *http_ : ApiHttpClient::http(); }

QCoro::Task<DashboardConfig> DashboardConfigService::getConfig(bool quiet)
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = quiet;
    const HttpResponse answer = co_await http().get(ApiHttpClient::url(QStringLiteral("/dashboard/config")), options);
    const QJsonObject body = dashboardConfigBody(answer, QStringLiteral("Couldn't load dashboard config"));
    QString error;
    std::optional<DashboardConfig> config = DashboardConfig::fromJson(body, &error);
    if (!config)
        throw ServiceStateError(QStringLiteral("dashboard config: ") + error);
    co_return *config;
}

QCoro::Task<QList<WidgetCustomization>> DashboardConfigService::patchConfig(QList<WidgetCustomization> customizations)
{
    OrderedJsonArray list;
    for (const WidgetCustomization& entry : customizations)
        list.append(entry.toJson());
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("customizations"), list);
    const HttpResponse answer = co_await http().patch(ApiHttpClient::url(QStringLiteral("/dashboard/config")), payload);
    const QJsonObject body = dashboardConfigBody(answer, QStringLiteral("Couldn't save dashboard changes"));
    co_return dashboardConfigReadList(body);
}

QCoro::Task<DashboardSections> DashboardConfigService::patchSections(std::optional<QHash<QString, QString>> colors,
                                                                     std::optional<QHash<QString, QString>> labels,
                                                                     std::optional<QStringList> order)
{
    OrderedJsonObject payload;
    if (order)
        payload.insert(QStringLiteral("sectionOrder"), OrderedJsonArray::from(*order));
    if (labels)
        payload.insert(QStringLiteral("sectionLabels"), dashboardConfigMap(*labels));
    if (colors)
        payload.insert(QStringLiteral("sectionColors"), dashboardConfigMap(*colors));
    const HttpResponse answer = co_await http().patch(ApiHttpClient::url(QStringLiteral("/dashboard/config")), payload);
    const QJsonObject body = dashboardConfigBody(answer, QStringLiteral("Couldn't save dashboard changes"));
    co_return DashboardSections::fromJson(body);
}

QCoro::Task<> DashboardConfigService::resetConfig()
{
    const HttpResponse answer =
        co_await http().del(ApiHttpClient::url(QStringLiteral("/dashboard/config/customizations")));
    if (auto failure = dashboardConfigFailure(answer, QStringLiteral("Couldn't reset dashboard"), true))
        throw *failure;
}

QCoro::Task<QList<CatalogEntry>> DashboardConfigService::getWidgetCatalog()
{
    const HttpResponse answer = co_await http().get(ApiHttpClient::url(QStringLiteral("/dashboard/widget-catalog")));
    const QJsonObject body = dashboardConfigBody(answer, QStringLiteral("Couldn't load widget catalog"));
    QList<CatalogEntry> out;
    const QJsonValue entries = body.value(QStringLiteral("entries"));
    if (!entries.isUndefined() && !entries.isNull() && !entries.isArray())
        throw ServiceStateError(QStringLiteral("entries: expected array"));
    const QJsonArray list = entries.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString error;
        std::optional<CatalogEntry> entry;
        if (list.at(i).isObject())
            entry = CatalogEntry::fromJson(list.at(i).toObject(), &error);
        else
            error = QStringLiteral("expected object");
        if (!entry)
            throw ServiceStateError(QStringLiteral("entries[%1]: %2").arg(i).arg(error));
        out.append(*entry);
    }
    co_return out;
}
