// Connected sources (input streams such as a mailbox or a social account) that the back end has not filed
// under one of the business's places: reading them with the places they can go to, and filing streams
// under a place or under the whole business. Each user constructs its own; it keeps no state.
//
//     SourcePlacesService places;
//     const UnassignedSources open = co_await places.fetchUnassigned();
//     co_await places.assign({streamId}, std::nullopt);   // the whole business
//
// Neither operation catches anything: failures (HttpFailure, ServiceStateError for an unreadable answer)
// reach the caller.
#pragma once

#include "models/operator_place.h"
#include "models/unassigned_source.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class HttpClient;

struct UnassignedSources {
    QList<UnassignedSource> items;     // rows with a stream id, in order
    QList<OperatorPlace> places;       // usable places, in order
    int total = 0;                     // the server's count of unplaced streams

    // "items" and "places" absent give empty lists; present but not lists fail the read (nothing, and
    // the reason in `error`). "total" is truncated when it is a number, else 0.
    static std::optional<UnassignedSources> fromJson(const QJsonObject& object, QString* error = nullptr);
};

class SourcePlacesService {
public:
    // Talks to `http` (default: the shared ApiHttpClient::http()), which must outlive every request.
    SourcePlacesService();
    explicit SourcePlacesService(HttpClient& http);

    // GET /orlo/source-places/unassigned?limit=200; empty when the answer's "data" is not an object.
    QCoro::Task<UnassignedSources> fetchUnassigned();
    // PUT /orlo/source-places {"streamIds": [...], "placeId": id or null}; null files the streams under
    // the whole business.
    QCoro::Task<> assign(QStringList streamIds, std::optional<QString> placeId);

private:
    HttpClient* http_;
};
