// The dashboard's area list from the server (GET /dashboard/areas), in the server's order. The area
// registry (state/dashboard_area_registry.h) loads it through `install()`, keeps the built-in list
// until a load succeeds, and tells the section colours when its list changed.
//
// Every failure is a `DashboardAreasException`: an error answer carries its status and the server's
// `message` (else the client's text, else "Couldn't load dashboard areas"); another status than 200, or a
// body that is not an object, gives "Unexpected response (<status>)"; an empty list or one without a
// well-formed entry gives its own message without a status.
#pragma once

#include "models/area_descriptor.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

class HttpClient;

class DashboardAreasException : public std::runtime_error {
public:
    explicit DashboardAreasException(const QString& message, std::optional<int> statusCode = std::nullopt);

    QString message() const { return message_; }
    std::optional<int> statusCode() const { return statusCode_; }
    // "DashboardAreasException(<status or null>): <message>"
    QString toString() const;

private:
    QString message_;
    std::optional<int> statusCode_;
};

class DashboardAreasService {
public:
    DashboardAreasService();
    explicit DashboardAreasService(HttpClient& http);

    QCoro::Task<QList<AreaDescriptor>> getAreas();

    // Makes the area registry load through this service and raise the section colours' revision when its
    // list changed. Called once at start-up.
    static void install();

private:
    HttpClient* http_;
};
