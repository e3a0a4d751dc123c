// The built-in vocabulary of what Orlo can act on: verbs, things, and for each verb a thing offers, the pair
// with the wording of that exact action ("Propose new time", "Void invoice"). One constant table in catalogue
// order, never fetched and never changed at run time; lookups give nothing for a key that is not in it (keys
// compare exactly). A pair's label is the verb's label, a space and the thing's label in lower case, except
// for the pairs worded whole; a thing's custom verb labels are the pairs marked `customLabel`.
//
// Readers: steps of a decision action (models/decision.h) take label, icon, description and reach from
// here; calendar row chips (models/calendar_row_parts.h) take their wording. The glyphs behind the icon keys
// are the kit's (theme/app_icons.h); `hasIcon` says whether a key is one of the table's.
// Tests: tests/decisions (counts, marked rows), tests/calendar_actions (the wording rule, flags, moments).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class ActionMode { Navigate, Execute, Compose, Toggle };
enum class ActionReach { You, Them };
enum class ActionVisibility { Internal, External };

struct ActionVerbDef {
    QString key;
    QString label;
    QString iconKey;
    ActionMode mode = ActionMode::Execute;
    bool flag = false; // the catalogue's verb flag
    QString group;     // "look", "decide", "make", "reach" or "setup"
};

struct ActionPairDef {
    QString verb;
    QString label;
    QString description; // empty: the step shows its thing's description
    ActionReach reach = ActionReach::You;
    ActionVisibility visibility = ActionVisibility::Internal;
    bool offered = false;     // offered as a rule step
    bool customLabel = false; // the label is also the thing's custom label for the verb
};

// A time field of a thing ("startsAt", labelled "Starts").
struct ActionMomentDef {
    QString key;
    QString label;
};

struct ActionThingExtras {
    QList<ActionMomentDef> moments;
    QStringList furtherKeys;
    bool flag = false; // the catalogue's thing flag
};

struct ActionThingDef {
    QString key;
    QString label;
    QString pluralLabel; // empty when the row has none
    QString iconKey;
    QString description;
    QList<ActionPairDef> pairs; // one per verb, in the thing's verb order
    QList<ActionMomentDef> moments;
    QStringList furtherKeys;
    bool flag = false;

    QStringList verbs() const;
    const ActionPairDef* pair(const QString& verb) const;
    // The thing's own wording for a verb, when it has one.
    std::optional<QString> customLabel(const QString& verb) const;
};

namespace ActionCatalog {
// In table order.
const QList<ActionVerbDef>& verbs();
const QList<ActionThingDef>& things();
const ActionVerbDef* verb(const QString& key);
const ActionThingDef* thing(const QString& key);
const ActionPairDef* pair(const QString& thingKey, const QString& verbKey);
// The icon table's keys, in order.
const QStringList& iconKeys();
bool hasIcon(const QString& key);
} // namespace ActionCatalog
