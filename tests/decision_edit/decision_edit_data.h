// Actions and decisions for the rule editing tests, read from JSON as the server sends them.
#pragma once

#include "models/decision.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace decision_edit_data {

inline DecisionAction action(const char* json)
{
    return *DecisionAction::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

inline QStringList keys(const QList<RuleActionStep>& steps)
{
    QStringList out;
    for (const RuleActionStep& step : steps)
        out.append(step.key());
    return out;
}

} // namespace decision_edit_data
