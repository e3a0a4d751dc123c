#include "services/dashboard/dashboard_areas_service.h"

#include "services/http/api_http_client.h"
#include "state/dashboard_area_registry.h"
#include "toolkit/log_categories.h"
#include "utils/dashboard_area_colors.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

DashboardAreasException::DashboardAreasException(const QString& message, std::optional<int> statusCode)
    : std::runtime_error(message.toStdString())
    , message_(message)
    , statusCode_(statusCode)
{
}

QString DashboardAreasException::toString() const
{
    return QStringLiteral("DashboardAreasException(%1): %2")
        .arg(statusCode_ ? QString::number(*statusCode_) : QStringLiteral("null"), message_);
}

DashboardAreasService::DashboardAreasService()
    : http_(&ApiHttpClient::http())
{
}

DashboardAreasService::DashboardAreasService(HttpClient& http)
    : http_(&http)
{
}

QCoro::Task<QList<AreaDescriptor>> DashboardAreasService::getAreas()
{
    const QString address = ApiHttpClient::url(QStringLiteral("/dashboard/areas"));
    const HttpResponse answer = co_await http_->get(address);
    if (!answer.isSuccess()) {
        const QJsonValue body = answer.data();
        QString message;
        if (body.isObject() && body.toObject().value(QStringLiteral("message")).isString())
            message = body.toObject().value(QStringLiteral("message")).toString();
        if (message.isEmpty())
            message = answer.errorText;
        if (message.isEmpty())
            message = QStringLiteral("Couldn't load dashboard areas");
        const std::optional<int> status = answer.hasStatus() ? std::optional<int>(answer.status) : std::nullopt;
        qCDebug(lcDashboard).noquote() << QStringLiteral("[DashboardAreasService] %1: %2")
                                              .arg(status ? QString::number(*status) : QStringLiteral("null"), message);
        throw DashboardAreasException(message, status);
    }
    const QJsonValue body = answer.data();
    if (answer.status != 200 || !body.isObject())
        throw DashboardAreasException(QStringLiteral("Unexpected response (%1)").arg(answer.status), answer.status);
    const QJsonValue areas = body.toObject().value(QStringLiteral("areas"));
    if (!areas.isArray() || areas.toArray().isEmpty())
        throw DashboardAreasException(QStringLiteral("Dashboard areas response was empty or malformed"));
    QList<AreaDescriptor> result;
    for (const QJsonValue& entry : areas.toArray()) {
        if (!entry.isObject())
            continue;
        if (auto area = AreaDescriptor::tryFromJson(entry))
            result.append(std::move(*area));
    }
    if (result.isEmpty())
        throw DashboardAreasException(QStringLiteral("Dashboard areas response had no well-formed entries"));
    co_return result;
}

void DashboardAreasService::install()
{
    DashboardAreaRegistry::setAreasFetcher([]() -> QCoro::Task<QList<AreaDescriptor>> {
        DashboardAreasService service;
        QList<AreaDescriptor> areas = co_await service.getAreas();
        co_return areas;
    });
    DashboardAreaRegistry::setStandardColorsChangedHook([] { DashboardSectionColors::standardChanged(); });
}
