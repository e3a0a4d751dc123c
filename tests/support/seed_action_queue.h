// Sends of the home card's action queue on the general API host, for "aq-" ids:
//   POST /pending-actions/<id>/approve: "aq-501-..." answers 501, "aq-refused-..." 409 with the message
//     "Contact has opted out", "aq-down-..." 500 without a message, "aq-drop-..." closes the connection
//     without an answer; any other "aq-" id is approved.
//   POST /pending-actions/bulk-approve (seedActionQueueBulk only, as the pending queue's seed serves the same
//     path): `pendingActionIds` approves every other id, the first included ({"approvedActionIds": [...]});
//     `bulkToken` "aq-token-403" answers 403, "aq-token-busy" 409 with a message, "aq-token-drop" closes the
//     connection; any other token is sent once (`confirm` with `selected` 3, `dropped` ["aq-x"],
//     `remaining` 0) and answers 410 from then on.
#pragma once

class StandInService;
enum class LocalHost;

void seedActionQueue(StandInService& service, LocalHost host);
void seedActionQueueBulk(StandInService& service);
