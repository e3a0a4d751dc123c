// Strategy drafts and the document library on the stand-in service (seed_strategy.cpp): what tests
// compare against.
//
// General API host:
// - PATCH /orlo/input-streams/:id answers the stream's bare settings object with the cadence it applied.
//   kStrategySeedFailingStream answers 500; a stream whose id starts with kStrategySeedCappedPrefix is
//   checked hourly at most: a faster pick is applied as 60 with a cadence adjustment note.
// - GET /documents/available answers the library's first page ("items" inside "data"): with
//   formats=audio the audio files, otherwise the documents and data files (one of them linked from a
//   connected drive).
// Assistant host: a turn whose command mentions "strategy" is answered by a strategy draft interrupt
// (strategyDemoTurn, called by the chat-demo respond route); "old strategy" gives an older draft.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

class StandInReply;

inline constexpr const char* kStrategySeedFailingStream = "stream-fails";
inline constexpr const char* kStrategySeedCappedPrefix = "stream-capped";
inline constexpr const char* kStrategySeedCappedMessage = "Your plan checks this source at most hourly.";

// The documents the library serves for `formats` (the query value, names joined by ",").
QJsonArray strategySeedDocuments(const QString& formats);
// A strategy-draft-v2 payload with watched sources, routines and a calendar.
QJsonObject strategySeedDraftPayload();
// Streams a strategy draft interrupt when the respond `body` is a user turn whose command mentions
// "strategy"; false (nothing sent) otherwise.
bool strategyDemoTurn(StandInReply& reply, const QJsonObject& body);
