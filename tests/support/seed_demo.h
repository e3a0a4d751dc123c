// The demo seed's fixed data, for tests that check what the local service sends.
#pragma once

#include <QByteArray>
#include <QJsonObject>

// The body of GET /demo/stream: a few server-sent events ending with a "done" event.
QByteArray demoStreamBody();
// The demo user's id and the data of GET /auth/me.
inline constexpr const char kDemoUserId[] = "user-demo-1";
QJsonObject demoSessionContext();
