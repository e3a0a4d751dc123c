// A group of related decisions that a home card lists as one row (`DecisionGroupRef`, beside the
// decisions list model's own DecisionGroup): a label, how many are ready, why, and
// where the group is reviewed. tryParse never fails: a group without a label or without item ids gives
// nothing.
//
// `reviewRoute()`: the server's route (else "/pending-action/<id>" for one item, "/approvals" for several),
// with the approve-all offer's token and label added as query parameters when the group carries one.
#pragma once

#include "models/action_ref.h"
#include "models/decision_ref.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct DecisionGroupRefApproveAll {
    QString token;
    QString label;
};

struct DecisionGroupRef {
    QString key;
    QString label;
    int count = 0;
    QStringList itemIds;
    std::optional<QString> why;
    std::optional<DecisionTone> tone;
    std::optional<QString> iconKey;
    std::optional<std::pair<QString, QString>> about; // node, itemId (as DecisionRef)
    std::optional<QDateTime> at;
    std::optional<bool> allDay;
    QString route;
    QList<ActionRef> actions;
    std::optional<DecisionGroupRefApproveAll> approveAll;

    static std::optional<DecisionGroupRef> tryParse(const QJsonValue& value);
    static QList<DecisionGroupRef> parseList(const QJsonValue& value);

    std::optional<ActionRef> primaryAction() const;
    QString reviewRoute() const;
};
