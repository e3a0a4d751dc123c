// Connected sources (input streams such as a mailbox or a social account) that the back end has not filed
// under one of the business's places: reading them with the places they can go to, and filing streams
// under a place or under the whole business. Each user constructs its own; it keeps no state.
//
//     SourcePlacesService places;
//     const UnassignedSources open = co_await places.fetchUnassigned();
//     co_await places.assign({streamId}, std::nullopt);   // the whole business
//
// Neither operation catches anything: failures (HttpFailure, ModelReadError) reach the caller.
#pragma once

#include "models/operator_place.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class HttpClient;

// One stream without a place (a minimal reader of the shared unplaced-source record, kept here until
// that record is available to this service).
struct UnassignedSourceRow {
    QString streamId;
    QString label;
    std::optional<QString> detail;  // trimmed; nothing when blank

    // Text forms of "streamId", "label" and "detail"; never fails.
    static UnassignedSourceRow fromJson(const QJsonObject& object);
    bool operator==(const UnassignedSourceRow&) const = default;
};

struct UnassignedSources {
    QList<UnassignedSourceRow> items;  // rows with a stream id, in order
    QList<OperatorPlace> places;       // usable places, in order
    int total = 0;                     // the server's count of unplaced streams

    // "items" and "places" absent give empty lists; present but not lists raise ModelReadError.
    // "total" is truncated when it is a number, else 0.
    static UnassignedSources fromJson(const QJsonObject& object);
    bool operator==(const UnassignedSources&) const = default;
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
