// The assistant host's side of background panel runs.
//
// Run status (GET /conversation/:id/run-status), only for these ids beside the older route:
// "panel-run-gone" answers 404, "panel-run-busy" an active run, "panel-run-idle" no run,
// "panel-run-broken" a 500.
//
// Respond variants a test puts in place with `routePanelRunRespond` (the local service keeps the chat
// demo's respond stream): the meta line split across two chunks, "[DONE]" before any meta event, a 503,
// an answer that stays silent after its headers, and a stream that ends without naming a conversation.
#pragma once

#include "local_service_seeds.h"

#include <QString>

class StandInService;

inline const QString kPanelRunGoneId = QStringLiteral("panel-run-gone");
inline const QString kPanelRunBusyId = QStringLiteral("panel-run-busy");
inline const QString kPanelRunIdleId = QStringLiteral("panel-run-idle");
inline const QString kPanelRunBrokenId = QStringLiteral("panel-run-broken");
// The conversation a new run starts in the split-meta variant.
inline const QString kPanelRunNewId = QStringLiteral("panel-run-new");

enum class PanelRunRespond { splitMeta, doneFirst, refused, silent, noMeta };

void routePanelRunRespond(StandInService& service, PanelRunRespond variant);
