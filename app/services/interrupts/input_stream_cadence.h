// Changing how often an input stream is looked at, from a plan the assistant proposes: PATCH
// "/orlo/input-streams/<id>" on the general API host with {"cadenceMinutes": m}. The id is one path
// segment. The request asks the shared client for no error toast: the caller words the failure.
//
// The answer is the stream's settings object itself; nothing comes back when its body is not an
// object (the cadence cannot be reconciled then, which is logged). A failed request (transport failure,
// time-out, a status outside 200..299) throws HttpFailure.
//
// Tests: tests/strategy_draft/ (against the stand-in service).
#pragma once

#include "models/connection_stream_settings.h"

#include <QCoroTask>
#include <QString>

#include <optional>

QCoro::Task<std::optional<ConnectionStreamSettings>> updateInputStreamCadence(QString streamId, int cadenceMinutes);
