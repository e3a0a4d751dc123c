// The REST client of the user's dashboard arrangement: GET and PATCH "/dashboard/config", DELETE
// "/dashboard/config/customizations" (back to the seed layout) and GET "/dashboard/widget-catalog".
//
// A failed request throws `DashboardConfigException` with the server's "message" (or the operation's own
// wording) and the status; an unexpected status or a body that is not an object throws it with "Unexpected
// response (<code>)". A body of the wrong shape (for example a customisation without a text `shapeId`)
// throws `ServiceStateError` instead: it is not a request failure.
#pragma once

#include "models/home/dashboard_config.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

class HttpClient;

class DashboardConfigService {
public:
    // `http` null: the shared client.
    explicit DashboardConfigService(HttpClient* http = nullptr);

    // `quiet`: a background read that shows no network error to the user.
    QCoro::Task<DashboardConfig> getConfig(bool quiet = false);
    // Sends the complete list; gives the list the server stored.
    QCoro::Task<QList<WidgetCustomization>> patchConfig(QList<WidgetCustomization> customizations);
    // Sends only the parts given; gives the sections the server stored.
    QCoro::Task<DashboardSections> patchSections(std::optional<QHash<QString, QString>> colors,
                                                 std::optional<QHash<QString, QString>> labels,
                                                 std::optional<QStringList> order);
    // Any 2xx answer is success.
    QCoro::Task<> resetConfig();
    QCoro::Task<QList<CatalogEntry>> getWidgetCatalog();

private:
    HttpClient& http() const;
    HttpClient* http_ = nullptr;
};
