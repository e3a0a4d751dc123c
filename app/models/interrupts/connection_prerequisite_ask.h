// What a connection prerequisite of the assistant asks of the user: to connect an account, or to pick a
// default among the connections the user already has.
#pragma once

#include <QJsonObject>

enum class ConnectionPrerequisiteAsk {
    connect,
    chooseDefault,
};

// chooseDefault when the payload's "action" is text equal to "choose_default" once trimmed (letter case
// matters); connect otherwise, also when "action" is missing.
ConnectionPrerequisiteAsk connectionPrerequisiteAskOf(const QJsonObject& payload);
