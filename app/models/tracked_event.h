// One row of the operator's calendar: a meeting from a connected calendar or a date that matters, with what
// the assistant prepared around it.
#pragma once

#include "models/calendar_row_parts.h"
#include "models/event_type.h"
#include "utils/json_writer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct TrackedEvent {
    // What the row is about: a pair of kind and id.
    struct Item {
        QString kind;
        QString id;
        bool operator==(const Item&) const = default;
    };

    QString id;
    QString userId;
    QString title;
    std::optional<QString> description;
    QDateTime date;
    EventType type = EventType::special;
    // The sent type, trimmed and upper-cased (for the row's glyph); none when missing or blank.
    std::optional<QString> rawType;
    QString source = QStringLiteral("MANUAL");
    std::optional<QString> notes;
    QStringList assets;
    std::optional<QString> addedBy;
    QString status = QStringLiteral("ACTIVE");
    QDateTime createdAt;
    QDateTime updatedAt;
    CalendarRowKind kind = CalendarRowKind::date;
    std::optional<QString> label;
    EventType eventType = EventType::special;
    std::optional<QDateTime> endDate;
    bool isAllDay = false;
    std::optional<QString> location;
    QStringList attendees;
    // Action and decision references, kept as the maps they were read from (each one already checked to
    // be usable) and written back unchanged.
    QList<QJsonObject> actions;
    QList<WaitingEntry> waiting;
    std::optional<int> decisionCount;
    QList<QJsonObject> decisions;
    std::optional<Item> item;
    QList<CalendarPerson> people;
    std::optional<CalendarKnow> know;
    std::optional<CalendarPrep> prep;

    // Fails (none, with the reason in `error`) when a required field is missing or not text, a required
    // date is not ISO-8601, an optional text field is present but not text, or `assets` is not a list of
    // texts. Everything else is read leniently.
    static std::optional<TrackedEvent> fromJson(const QJsonObject& json, QString* error = nullptr);
    // Keys in the order the back end and the stored rows use.
    OrderedJsonObject toJson() const;

    // `decisionCount` when sent, else the number of decisions when there are any, else of waiting entries.
    int openDecisions() const;
    // `label`, else "Meeting" for a meeting row, else the wording of the event type.
    QString displayLabel() const;
    // For logs.
    QString toString() const;

    bool operator==(const TrackedEvent&) const = default;
};
