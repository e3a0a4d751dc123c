// What the assistant can watch in each connected vendor product (a connection's watched surfaces), and
// the demo camera streams of the camera dashboard. Static catalogues.
//
// Catalogues: `trackingSurfacesFor`, `hasFirstTimeSetup`, `demoCameraStreamFor`.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct TrackingSurface {
    QString key; // the wire value in a connection's watched-surfaces list
    QString label;
    QString description;
    bool onByDefault = false;
};

// The product's surfaces when `productKey` is given, not empty and known; else the provider's; else none.
QList<TrackingSurface> trackingSurfacesFor(const std::optional<QString>& productKey, const QString& providerKey);
// Whether a new connection of this product (or, failing that, provider) goes through the first-time
// tracking set-up; true for a known key even when its list is empty.
bool hasFirstTimeSetup(const std::optional<QString>& productKey, const QString& providerKey);

// The media host that serves the demo camera streams.
inline constexpr const char* kDemoMediaOrigin = "https://media.quenby.app";
// "<media host>/demo_feed/<stream>" for a demo camera id ("CAM_01".."CAM_04"), else nothing.
std::optional<QString> demoCameraStreamFor(const QString& cameraId);
