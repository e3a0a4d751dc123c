// The two requests the desktop home page sends for one card, through the shared client:
//
// - `resync(shapeId)`: POST "/dashboard/widgets/<shape id>/resync", no body (the server recomputes the card).
// - `digestAudioUrl(rowId)`: POST "/digest/<row id>/audio", no body; the answer's `data.audioUrl`.
//
// Ids go into the path as one percent-encoded segment each. Both throw on failure (`HttpFailure`, or
// std::runtime_error "No audioUrl in response" when the answer holds no usable address) and never raise
// the client's general toast: the page words (or logs) failures itself. The audio address is resolved against
// the API host when relative; anything but http or https is refused.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

class HomeTileRequests {
public:
    HomeTileRequests() = delete;

    static QString resyncPath(const QString& shapeId);
    static QString digestAudioPath(const QString& rowId);

    static QCoro::Task<> resync(QString shapeId);
    static QCoro::Task<QUrl> digestAudioUrl(QString rowId);
};
