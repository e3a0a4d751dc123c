// One action offered on a row that another feature's answer carries (a decision reference row, a run of
// a rule): a verb, optional words, and where it leads (`target`): an in-app route, a pending action, or
// a write the server carries out. tryParse never fails: anything it cannot use gives nothing.
#pragma once

#include "utils/json_writer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct ActionRefTarget {
    enum class Kind { Route, PendingAction, Write };
    Kind kind = Kind::Route;
    QString route;                  // Route
    QString id;                     // PendingAction
    std::optional<QString> channel; // PendingAction
    QString op;                     // Write
    QJsonObject args;               // Write

    static std::optional<ActionRefTarget> tryParse(const QJsonValue& value);
    OrderedJsonObject toJson() const;
};

struct ActionRef {
    QString verb;
    std::optional<QString> thing;
    std::optional<QString> title;
    std::optional<QString> tone;
    std::optional<QString> when;
    std::optional<std::pair<QString, QString>> pair; // verb, thing
    QJsonValue item;
    bool handleable = false;
    QJsonValue done;
    bool primary = false;
    std::shared_ptr<const ActionRef> then;
    std::optional<QString> label;
    ActionRefTarget target;

    static std::optional<ActionRef> tryParse(const QJsonValue& value);
    static QList<ActionRef> parseList(const QJsonValue& value);
    OrderedJsonObject toJson() const;
};
