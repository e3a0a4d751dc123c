// A group of proposed standing rules, as the set-up flows and the goal-decisions review send them.
#pragma once

#include "models/decision_row_dto.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct DecisionGroupDto {
    QString key;   // "key", else "groupKey", else empty
    QString title;
    QList<DecisionRowDto> rows; // the object entries of "rows" that read; owners change `ticked` in place

    int tickedCount() const;

    // Never fails: missing or mistyped fields give their defaults, unreadable rows are left out.
    static DecisionGroupDto fromJson(const QJsonObject& json);
};
