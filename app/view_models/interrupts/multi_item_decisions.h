// What the multi-item interrupt card decides, without widgets: the items as the interrupt lists them,
// one decision, one feedback text and one set of edits per item id, whether the answer may be sent, and
// the answer itself (a `MultiItemDecisionsEventV1`).
//
// Items that share an id (several items without id included) share one entry: one decision, one feedback
// text, one set of edits; the later item's default decision and editable fields win. Every item is still
// listed and counted. Decisions start as the items' "defaultAction" (none when missing); any text counts as
// a decision and is sent as it is. Leaving "approve" drops the item's edits; "Decline all" drops every
// item's edits, "Approve all" keeps them.
//
// Edits are the user's typed values by field key, none for a value that is not valid. What an approve
// sends of them is given by the edits rule: by default `multiItemPlainEditsFor`, which compares typed
// values with the values the item came with (instants for date-times, texts otherwise) and reports none
// when any typed value is none. The card's field editors may bring a finer rule.
//
// Tests: tests/interrupts/multi_item_decisions_test.cpp.
#pragma once

#include "models/chat/chat_resume_event.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One post of an item's payload.
struct MultiItemPost {
    QString name;
    QString handle;
    QString text;
};

// One item as listed.
struct MultiItemEntry {
    QString id;                            // empty when missing
    QString summary;                       // "(no summary)" when missing
    QString detail;                        // as sent; shown when not blank
    QJsonValue payload;                    // undefined when missing
    std::optional<QString> defaultAction;
    QList<MultiItemPost> posts;            // the map entries of the payload's "posts"
    QJsonObject raw;

    static MultiItemEntry fromJson(const QJsonObject& item);
    bool hasDetail() const { return !detail.trimmed().isEmpty(); }
    bool hasPayload() const { return !payload.isUndefined() && !payload.isNull(); }
    // The payload as JSON indented by two spaces.
    QString payloadJson() const;
};

// One editable value of an item: a field of its card, or one of its editable times.
struct MultiItemEditableField {
    QString key;
    QString label;
    QString kind;                          // the card field's kind; "datetime" or "date" for a time
    std::optional<QString> value;          // as the item came
    bool readOnly = false;
    bool isTime() const { return kind == QLatin1String("datetime") || kind == QLatin1String("date"); }
};

// What an item lets the user edit: its card's fields (a card that reads) or, without a card, its
// editable times.
struct MultiItemEditables {
    bool hasCard = false;
    std::optional<QString> actionTag;      // the card's action label
    QList<MultiItemEditableField> fields;

    static MultiItemEditables of(const QJsonObject& item);
    // Whether the edit area shows anything: a card with a field, or editable times without a card.
    bool isEmpty() const { return fields.isEmpty(); }
};

using MultiItemEdits = QMap<QString, std::optional<QString>>;
// The edits an approve sends (only the changed values), or none when one typed value is not valid.
using MultiItemEditsRule = std::function<std::optional<QMap<QString, QString>>(const QJsonObject& item, const MultiItemEdits& edits)>;

std::optional<QMap<QString, QString>> multiItemPlainEditsFor(const QJsonObject& item, const MultiItemEdits& edits);

class MultiItemDecisions {
public:
    static constexpr const char* kCommand = "HITL_ACTION::MULTI_ITEM";
    static constexpr int kFeedbackMaxLength = 500;

    explicit MultiItemDecisions(QList<QJsonObject> items, MultiItemEditsRule rule = {});

    const QList<MultiItemEntry>& entries() const { return entries_; }
    // The item ids, each once, in the order of their first item.
    const QStringList& ids() const { return ids_; }

    std::optional<QString> decision(const QString& id) const { return decisions_.value(id); }
    void setDecision(const QString& id, const QString& decision);
    void setBlanket(const QString& decision);

    QString feedback(const QString& id) const { return feedback_.value(id); }
    void setFeedback(const QString& id, const QString& text) { feedback_.insert(id, text); }

    const MultiItemEdits edits(const QString& id) const { return edits_.value(id); }
    void setEdit(const QString& id, const QString& key, const std::optional<QString>& value);
    // The item that wins for an id (the last one listed with it).
    QJsonObject itemFor(const QString& id) const { return winning_.value(id); }
    std::optional<QMap<QString, QString>> editsFor(const QString& id) const;

    bool allDecided() const;
    bool timesValid() const;
    bool canSubmit() const { return allDecided() && timesValid(); }
    // The entries to send, by id in order; undecided items are left out.
    MultiItemDecisionsEventV1::Decisions answer() const;

    // Banner figures: the actions over all items, whether any item has posts, the first review file.
    int totalActions() const;
    bool anyPosts() const;
    std::optional<QString> reviewFileUrl() const;

    // "APPROVAL NEEDED  ·  3 ITEMS".
    static QString heading(int count);
    // "1 post to send", "5 posts to send".
    static QString postsTitle(int count);
    // "From decision: <name>" when the rule context has a text name.
    static std::optional<QString> fromDecisionLine(const std::optional<QJsonObject>& mandateContext);

private:
    QList<MultiItemEntry> entries_;
    QStringList ids_;
    QHash<QString, QJsonObject> winning_;
    QHash<QString, std::optional<QString>> decisions_;
    QHash<QString, QString> feedback_;
    QHash<QString, MultiItemEdits> edits_;
    MultiItemEditsRule rule_;
};
