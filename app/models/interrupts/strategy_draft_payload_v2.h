// The payload of a strategy draft: the plan the assistant proposes for the business (its headline and
// summary, the sources it will watch, the routines it will run) while it waits for the user to lock the
// plan in or ask for changes.
//
// Reading is strict about types and lenient about shape: a reference list that is absent or not a list
// is empty, elements that are not objects are skipped, an element without one of its required fields
// (absent or null) is skipped, and order is kept. A present value of the wrong type anywhere (a
// `proposedName`, `tierStrip`, `id`, `name`, `label`, `provider` or `cadenceLabel` that is not text, a
// `cadenceMinutes` that is not a whole number) makes the whole payload unreadable, as does a missing or
// null `proposedName`. Subjects, decisions and playbooks are checked that way and then dropped: the
// client shows none of them.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A source the plan will watch.
struct CommittedStreamRef {
    QString id;
    QString label;                      // the source's name as shown
    QString provider;                   // "" when absent
    std::optional<int> cadenceMinutes;  // how often the source is looked at
    std::optional<QString> cadenceLabel;

    // Calendars are listed apart: the provider names a calendar.
    bool isCalendar() const { return provider.contains(QLatin1String("calendar")); }
    friend bool operator==(const CommittedStreamRef&, const CommittedStreamRef&) = default;
};

// A routine the plan will run.
struct CommittedRoutineRef {
    QString id;
    QString name;
    QString cadenceLabel; // the schedule in words; "" when absent

    friend bool operator==(const CommittedRoutineRef&, const CommittedRoutineRef&) = default;
};

struct StrategyDraftPayloadV2 {
    QString proposedName;
    QString proposedNarrative; // "" when absent or not text
    QList<CommittedRoutineRef> routines;
    QList<CommittedStreamRef> streams;

    // Nothing when the payload cannot be read (see above); `error`, when given, says why.
    static std::optional<StrategyDraftPayloadV2> fromJson(const QJsonObject& payload, QString* error = nullptr);
};
