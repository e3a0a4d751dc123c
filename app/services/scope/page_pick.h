// The current dashboard pick as scoped reads carry it to the server, and how the server answered it.
//
//     QueryItems query {{"page", "1"}};
//     query += currentPickQuery();                       // adds ("scope", token) while a pick is set
//     ... send, then: pickAnswerOf(answer) tells narrowed / wholeBusiness / none
//
// The pick is read from the dashboard orchestrator registered with the service locator
// (WidgetOrchestratorPort::currentScopeToken). Before it is registered there is no pick.
#pragma once

#include "models/dashboard_pick.h"
#include "utils/url_helpers.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The current pick token; nothing when no orchestrator is registered or the whole business is shown.
std::optional<QString> currentPickToken();
// {("scope", token)} while a pick is set, else empty. Callers append its items to their own query.
QueryItems currentPickQuery();
// The "narrowing" object of a scoped answer: "state" "narrowed" or "whole_business"; anything else,
// and a "narrowing" that is not an object, gives none.
PickAnswer pickAnswerOf(const QJsonObject& answer);
