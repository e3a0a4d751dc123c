// One action offered on a row that another feature's answer carries (a decision reference row, a run of
// a rule, a calendar row): a verb, optional words, and where it leads (`target`): an in-app route, a pending
// action, or a write the server carries out. tryParse never fails: anything it cannot use gives nothing, a
// malformed follow-up ("then") is dropped without its parent.
//
// The "item" object yields two records: the item reference (its "kind" and "id", both text) and the about
// record (its "itemId" text with a non-empty "node" and "occurrence"). `toJson` writes every field the reader
// takes, `handleable`, `done` and the about record included, so a written and re-read reference is equal.
#pragma once

#include "models/done_stamp.h"
#include "models/item_ref.h"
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
    friend bool operator==(const ActionRefTarget&, const ActionRefTarget&) = default;
};

// The item an action is about, for audit and for conversations about it.
struct ItemAbout {
    QString itemId;                    // may be empty
    std::optional<QString> node;       // never empty
    std::optional<QString> occurrence; // never empty
    friend bool operator==(const ItemAbout&, const ItemAbout&) = default;
};

// An object whose "itemId" is text; "node" and "occurrence" kept when non-empty text.
std::optional<ItemAbout> parseItemAbout(const QJsonValue& value);

struct ActionRef {
    QString verb;
    std::optional<QString> thing;
    std::optional<QString> title;
    std::optional<QString> tone;
    std::optional<QString> when;
    std::optional<std::pair<QString, QString>> pair; // verb, thing
    std::optional<ItemRef> item;
    std::optional<ItemAbout> about;
    bool handleable = false;
    std::optional<DoneStamp> done;
    bool primary = false;
    std::shared_ptr<const ActionRef> then;
    std::optional<QString> label;
    ActionRefTarget target;

    static std::optional<ActionRef> tryParse(const QJsonValue& value);
    static QList<ActionRef> parseList(const QJsonValue& value);
    OrderedJsonObject toJson() const;

    // `pair` when set, else (verb, thing) when a thing is set.
    std::optional<std::pair<QString, QString>> effectivePair() const;

    // Field by field; follow-ups compared by value.
    friend bool operator==(const ActionRef& a, const ActionRef& b);
};
