// The items of the entity and set-up proposals of the assistant (goals, decisions, watched sources,
// dashboard widgets, subjects, playbook rules, projects, check-ins), read from an interrupt's payload
// maps, and the dispositions that say how each relates to what already exists.
//
// Each reader takes one payload map and yields nothing when the map cannot be shown (see each). The
// proposed blueprint stays the map the assistant sent (`blueprint`): the cards read it into their own models and
// an item that no card has edited goes back as it came. Text fields take the map's value only when it is
// text. Dispositions are read leniently: an absent or unknown word is `create`.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Lower-cased "update" is update, "extend" extend; anything else create.
enum class MandateProposalDisposition { create, update, extend };
MandateProposalDisposition mandateProposalDispositionFromWire(const std::optional<QString>& wire);

// Lower-cased "update" is update; anything else create.
enum class InputStreamProposalDisposition { create, update };
InputStreamProposalDisposition inputStreamProposalDispositionFromWire(const std::optional<QString>& wire);

// Lower-cased "update" is update; anything else create.
enum class WidgetProposalDisposition { create, update };
WidgetProposalDisposition widgetProposalDispositionFromWire(const std::optional<QString>& wire);

// Lower-cased "match-existing" or "matchexisting" is matchExisting; anything else create.
enum class SubjectProposalDisposition { create, matchExisting };
SubjectProposalDisposition subjectProposalDispositionFromWire(const std::optional<QString>& wire);

// Exactly "merge-into-existing" or "conflicts-with-existing" (letter case counts); anything else create.
enum class PlaybookProposalDisposition { create, mergeIntoExisting, conflictsWithExisting };
PlaybookProposalDisposition playbookProposalDispositionFromWire(const std::optional<QString>& wire);

// A goal: the "spec" map with the entry's "existingGoalName", or, without a "spec" map, the entry itself
// when it has both "name" and "anchorSubjectId" (a bare blueprint has no existing goal).
struct GoalProposalItem {
    std::optional<QString> existingGoalName;
    QJsonObject blueprint;

    static std::optional<GoalProposalItem> read(const QJsonObject& entry);
};

// The envelopes below need a "spec" map; without one the entry is skipped.
struct MandateProposalEnvelope {
    QJsonObject blueprint;
    MandateProposalDisposition disposition = MandateProposalDisposition::create;
    std::optional<QString> existingMandateName;
    std::optional<QString> extendsMandateName;
    QStringList boundToAddenda; // the text form of each element of "boundToAddenda"

    static std::optional<MandateProposalEnvelope> read(const QJsonObject& entry);
};

struct InputStreamEnvelope {
    QJsonObject blueprint;
    InputStreamProposalDisposition disposition = InputStreamProposalDisposition::create;
    std::optional<QString> existingStreamName;

    static std::optional<InputStreamEnvelope> read(const QJsonObject& entry);
};

struct WidgetEnvelope {
    QJsonObject blueprint;
    WidgetProposalDisposition disposition = WidgetProposalDisposition::create;
    std::optional<QString> existingWidgetName;
    std::optional<QString> headline;

    static std::optional<WidgetEnvelope> read(const QJsonObject& entry);
};

struct SubjectEnvelope {
    QJsonObject blueprint;
    SubjectProposalDisposition disposition = SubjectProposalDisposition::create;
    std::optional<QString> matchesExistingSubjectName;
    // From the maps of "watchOn": each text "platform" trimmed and lower-cased, blank ones skipped.
    QStringList platforms;

    static std::optional<SubjectEnvelope> read(const QJsonObject& entry);
};

struct PlaybookEnvelope {
    QJsonObject blueprint;
    PlaybookProposalDisposition disposition = PlaybookProposalDisposition::create;
    std::optional<QString> existingNoteContent;
    QList<QJsonObject> conflictsWith; // the maps of "conflictsWith", in order

    static std::optional<PlaybookEnvelope> read(const QJsonObject& entry);
};

// A project to start: needs a "spec" map and a text "proposalIndexId".
struct ProjectProposalItem {
    QJsonObject blueprint;
    QString proposalIndexId;
    std::optional<QString> reasoning;
    QJsonArray ambiguities;

    static std::optional<ProjectProposalItem> read(const QJsonObject& entry);
    // The spec's "name" and "brief" when they are text.
    QString name() const;
    std::optional<QString> brief() const;
};

// A check-in to schedule (or an existing one to adjust): needs a "spec" map and a text "proposalIndexId".
struct RoutineProposalItem {
    QJsonObject blueprint;
    QString proposalIndexId;
    bool adjustsExisting = false; // "disposition" is "adjust-existing"
    std::optional<QString> reasoning;
    QJsonArray ambiguities;
    std::optional<QString> existingRoutineName;
    std::optional<QString> adjustmentNote;

    static std::optional<RoutineProposalItem> read(const QJsonObject& entry);
    // The wire word of the disposition: "adjust-existing" or "create".
    QString disposition() const;
    // The spec's texts ("" when absent or not text).
    QString name() const;
    QString clockCron() const;
    QString cadenceLabel() const;
    // The blueprint as the answer writes it: exactly "name", "intent", "action", "clockCron", "timezone" and
    // "cadenceLabel", a value that is not text written as null.
    QJsonObject specJson() const;
};
