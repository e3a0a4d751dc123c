// The built-in vocabulary of what Orlo can act on: verbs, things, and the pairs of a thing and a verb that
// a rule's step may name. One constant table, never fetched and never changed at run time; lookups give
// nothing for a key that is not in it. Steps of a decision action (models/decision.h) take their label,
// icon, description and reach from here. tests/decisions covers the counts and the marked rows.
#pragma once

#include <QList>
#include <QString>

enum class ActionMode { Navigate, Execute, Compose, Toggle };
enum class ActionReach { You, Them };
enum class ActionVisibility { Internal, External };

struct ActionVerbDef {
    QString key;
    QString label;
    QString iconKey;
    ActionMode mode = ActionMode::Execute;
    QString group; // "look", "decide", "make", "reach" or "setup"
};

struct ActionPairDef {
    QString verb;
    QString label;
    QString description; // empty: the step shows its thing's description
    ActionReach reach = ActionReach::You;
    ActionVisibility visibility = ActionVisibility::Internal;
    bool offered = false;
};

struct ActionThingDef {
    QString key;
    QString label;
    QString pluralLabel; // empty when the row has none
    QString iconKey;
    QString description;
    QList<ActionPairDef> pairs; // one per verb, in the thing's verb order

    QStringList verbs() const;
    const ActionPairDef* pair(const QString& verb) const;
};

namespace ActionCatalog {
// In table order.
const QList<ActionVerbDef>& verbs();
const QList<ActionThingDef>& things();
const ActionVerbDef* verb(const QString& key);
const ActionThingDef* thing(const QString& key);
const ActionPairDef* pair(const QString& thingKey, const QString& verbKey);
} // namespace ActionCatalog
