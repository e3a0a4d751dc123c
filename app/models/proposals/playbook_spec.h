// A playbook entry the assistant proposes (a standing note on how the business works): the rule, its
// scope, what it is anchored to, when it applies, and the notes it updates or merges into; the existing
// notes it contradicts; and how such a contradiction is settled. Read tolerantly: a value of the wrong
// type counts as absent; the scope word is matched exactly (business when absent or unknown).
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class OrderedJsonObject;

enum class PlaybookScope { business, permanent, temporary, brandVoice, preferences, relationships, operations, custom };

namespace playbook_scope {
QList<PlaybookScope> all();
std::optional<PlaybookScope> fromWire(const std::optional<QString>& word);
QString wire(PlaybookScope scope);
QString label(PlaybookScope scope);
} // namespace playbook_scope

enum class PlaybookConflictResolution { keepNew, keepOld, keepBoth };

namespace playbook_resolution {
QList<PlaybookConflictResolution> all();
QString wire(PlaybookConflictResolution resolution);
QString label(PlaybookConflictResolution resolution);
} // namespace playbook_resolution

struct PlaybookValidity {
    std::optional<QDateTime> from;
    std::optional<QDateTime> until;

    // Each end only when it is non-empty text that reads as an ISO-8601 date-time.
    static PlaybookValidity fromJson(const QJsonObject& json);
    // "from", then "until", each only when set.
    OrderedJsonObject toOrderedJson() const;
    QJsonObject toJson() const;
    // "From 1 Mar 2026", "Until 30 Apr 2026", both joined by "  ·  "; "No sunset date set" when neither.
    QString describe() const;
};

struct PlaybookConflict {
    QString noteId;
    QString content;
    QString reason;

    static PlaybookConflict fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct PlaybookSpec {
    QString content;
    PlaybookScope scope = PlaybookScope::business;
    std::optional<QString> subjectId;
    std::optional<PlaybookValidity> validity;
    std::optional<QString> customTag;
    std::optional<QString> updatesNoteId;
    std::optional<QString> mergesIntoNoteId;

    static PlaybookSpec fromJson(const QJsonObject& json);
    // "content" and "scope" always, then "subjectId" (not empty), "validity" (present), "customTag",
    // "updatesNoteId", "mergesIntoNoteId" (not empty), in that order.
    OrderedJsonObject toOrderedJson() const;
    QJsonObject toJson() const;
    PlaybookSpec copyWith(std::optional<QString> newContent, std::optional<PlaybookScope> newScope = std::nullopt) const;
};
