// The action queue a home card can carry under its metadata key "actionQueue": drafted replies and other
// one-tap actions that wait for the user, and the bulk operators that send several of them at once.
//
// Reading is lenient about what is missing (fixed defaults) and strict about what is plainly wrong: a
// present text, boolean or number field holding another JSON type rejects the whole queue. No reader
// throws: `ActionQueue::tryParse` / `fromJson` give nothing and name the field in `error`.
// `ActionItem::messageMode()` reads a non-text mode as absent (logged), so a view asking for it never
// fails. Written back by `toJson` in the same wire form (an item's `node` is not written).
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class Clock;

enum class BulkOperatorScope { All, SufficientContext };
enum class ActionItemContextStatus { Sufficient, Insufficient, ColdStart };

// "all" gives All, every other value SufficientContext; written as "all" / "sufficient-context".
BulkOperatorScope bulkOperatorScopeFromName(const QJsonValue& value);
QString bulkOperatorScopeName(BulkOperatorScope scope);
// "sufficient", "insufficient", "cold-start" and "coldStart"; anything else gives Sufficient. Written by
// member name ("sufficient", "insufficient", "coldStart").
ActionItemContextStatus actionItemContextStatusFromName(const QJsonValue& value);
QString actionItemContextStatusName(ActionItemContextStatus status);

struct ActionItemPrimaryAction {
    QString label = QStringLiteral("Send");
    QString kind = QStringLiteral("send");
    bool bulkEligible = true;

    static std::optional<ActionItemPrimaryAction> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    friend bool operator==(const ActionItemPrimaryAction&, const ActionItemPrimaryAction&) = default;
};

struct RecipientSuggestion {
    QString source;
    QString label;
    QString confidence = QStringLiteral("low");
    std::optional<QString> email;
    std::optional<QString> phone;

    static std::optional<RecipientSuggestion> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    friend bool operator==(const RecipientSuggestion&, const RecipientSuggestion&) = default;
};

struct BulkOperator {
    QString id;
    QString label;
    int count = 0;
    BulkOperatorScope appliesTo = BulkOperatorScope::SufficientContext;
    std::optional<QString> bulkToken; // a server-prepared list; without one the client picks the items

    static std::optional<BulkOperator> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    friend bool operator==(const BulkOperator&, const BulkOperator&) = default;
};

struct ActionItem {
    QString id;
    std::optional<QString> node; // dotted place in the business's areas; never written back
    QString source;
    QDateTime sourceTimestamp;
    std::optional<QString> context;
    std::optional<QString> draft;
    ActionItemContextStatus contextStatus = ActionItemContextStatus::Sufficient;
    ActionItemPrimaryAction primaryAction;
    std::optional<QJsonObject> payload;
    bool blocked = false;
    std::optional<QString> chosenChannel;
    std::optional<QString> draftSubject;
    std::optional<QString> recipientName;
    std::optional<QString> recipientEmail;
    std::optional<QString> recipientPhone;
    std::optional<QString> recipientContactId;
    std::optional<QString> missingInfo; // "phone" or "email"
    std::optional<QList<RecipientSuggestion>> recipientSuggestions; // at most 3

    // A missing or unreadable `sourceTimestamp` takes `clock`'s time (the system clock when none).
    static std::optional<ActionItem> fromJson(const QJsonObject& json, QString* error = nullptr,
                                              const Clock* clock = nullptr);
    // The object elements of a list that read; others are skipped (a non-list gives an empty list).
    static QList<ActionItem> parseList(const QJsonValue& value, const Clock* clock = nullptr);
    QJsonObject toJson() const;

    // True only when the payload's "vip" is the boolean true.
    bool isVip() const;
    // The payload's "messageMode"; none without a payload or key, and none (logged) when it is not text.
    std::optional<QString> messageMode() const;
    // The payload's text under `key` (trimmed, none when blank or not text).
    std::optional<QString> payloadText(const QString& key) const;

    friend bool operator==(const ActionItem&, const ActionItem&) = default;
};

struct ActionQueue {
    QList<ActionItem> items;
    QList<BulkOperator> bulkOperators;
    QString synthesisOnEmpty;             // untrimmed
    std::optional<QString> degradedNotice; // trimmed, none when blank

    // A JSON object is read by fromJson; any other value gives nothing.
    static std::optional<ActionQueue> tryParse(const QJsonValue& value, QString* error = nullptr,
                                               const Clock* clock = nullptr);
    static std::optional<ActionQueue> fromJson(const QJsonObject& json, QString* error = nullptr,
                                               const Clock* clock = nullptr);
    QJsonObject toJson() const;

    // Items, a non-empty (untrimmed) empty-state sentence, or a notice.
    bool hasRenderableContent() const;
    // Some operator carries a server-prepared list with a count of at least 1.
    bool hasReadyBulkOperator() const;

    friend bool operator==(const ActionQueue&, const ActionQueue&) = default;
};
