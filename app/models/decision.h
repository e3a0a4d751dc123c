// A standing rule Orlo follows for the user (`Decision`): a condition sentence, its actions made of
// steps (a verb done to a thing, words from config/action_catalog.h), how each action asks and tells,
// and where the rule applies (`boundTo` tags, utils/decision_scope_binding.h). Also one run of a rule
// (`DecisionExecution`) and the derived views the decision pages compute from an action.
//
// Values are immutable: changes go through copyWith. Reading is lenient about missing keys (each takes
// a fixed default) and strict about a present value of the wrong type: Decision::fromJson,
// DecisionAction::fromJson and DecisionExecution::fromJson then give nothing and the reason in `error`,
// which the repository treats as a failed request. The tryParse readers never fail; they give nothing.
#pragma once

#include "models/action_ref.h"
#include "utils/json_writer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

enum class DecisionStatus { ACTIVE, PAUSED, COMPLETED, ARCHIVED };
enum class DecisionPriority { LOW, MEDIUM, HIGH, CRITICAL };
enum class DecisionOrigin { relevancePrompt, noviaAuthoring, manual, migration };
enum class RuleRunOutcome { done, already, asking, declined, failed, working };
enum class DecisionExecutionType { draft, conversation, run };
enum class TellChoice { now, list, silent, ignore };
enum class TellWhen { now, list };
enum class RuleActionKind { card, quiet, notice };
enum class RuleStepsSource { orlo, operator_ };
enum class AsksBecause { alwaysAsks, orloAdded, noSteps };

QString toWire(DecisionStatus value);
QString toWire(DecisionPriority value);
QString toWire(DecisionOrigin value);
QString toWire(RuleRunOutcome value);
// Case-folded readers that never fail: anything unknown takes the default (ACTIVE, MEDIUM, manual,
// conversation).
DecisionStatus decisionStatusFromString(const std::optional<QString>& text);
DecisionPriority decisionPriorityFromString(const std::optional<QString>& text);
DecisionOrigin decisionOriginFromString(const std::optional<QString>& text);
DecisionExecutionType decisionExecutionTypeFromString(const std::optional<QString>& text);
// Exact match only.
std::optional<RuleRunOutcome> ruleRunOutcomeFromWire(const QJsonValue& value);
QString label(RuleRunOutcome value);
QString label(TellChoice value);

struct ActionOutcomes {
    int done = 0;
    int asking = 0;
    int declined = 0;
    std::optional<QDateTime> lastAt;
    std::optional<int> windowDays;

    bool isEmpty() const { return done == 0 && asking == 0 && declined == 0; }
    static std::optional<ActionOutcomes> tryParse(const QJsonValue& value);
};

struct RuleActionStep {
    QString verb;
    QString thing;
    std::optional<QJsonObject> input; // a tell-me step carries {"when": "now"|"list"}
    std::optional<QString> addedBy;   // "orlo-needs": added because another step needs it
    std::optional<QString> forKey;    // the key of the step this one serves

    static std::optional<RuleActionStep> fromJson(const QJsonValue& value);
    static std::optional<QList<RuleActionStep>> listFromJson(const QJsonValue& value);
    // "verb:thing" (the thing may hold further colons); nothing without a verb or a thing.
    static std::optional<RuleActionStep> fromKey(const QString& key);
    static RuleActionStep tellMe(TellWhen when);
    static RuleActionStep ignoreStep();

    OrderedJsonObject toJson() const;
    QString pairKey() const;
    // pairKey, and for a tell-me step ":list" or ":now".
    QString key() const;
    bool isTellMe() const;
    bool isIgnore() const;
    // The `when` of a tell-me step's input, "" when none.
    QString when() const;

    QString label() const;
    std::optional<QString> iconKey() const;
    QString description() const;
    bool reachesOut() const;
    QString reachLabel() const;
    std::optional<QString> addedNote() const;

    // Every step the user may add to an action, in catalogue order.
    static const QList<RuleActionStep>& offered();

    friend bool operator==(const RuleActionStep& a, const RuleActionStep& b) { return a.key() == b.key(); }
};
size_t qHash(const RuleActionStep& step, size_t seed = 0);

struct MissingStep {
    RuleActionStep pair;
    QString forKey;

    static std::optional<MissingStep> fromJson(const QJsonValue& value);
};

struct NodePlace {
    QString node;
    QString label;
    QString area;
    QString areaLabel;

    static std::optional<NodePlace> tryFromJson(const QJsonValue& value);
};

struct RuleQuestion {
    QString withId;
    QString title;
    QString body;
    QString answerPath;
    QJsonArray options;
    QString withCondition;

    static std::optional<RuleQuestion> tryParse(const QJsonValue& value);
};

struct DecisionAction {
    std::optional<QString> id;
    QString prose;
    int relevanceScore = 5;
    int sortOrder = 0;
    std::optional<QList<RuleActionStep>> steps;
    RuleStepsSource stepsSource = RuleStepsSource::orlo;
    bool stepsPending = true;
    QList<MissingStep> missingPrerequisites;
    std::optional<QJsonArray> pairsAsRead;
    std::optional<QString> proseAsRead;
    bool runsAlone = false;
    bool onlyTellsOrIgnores = false;
    std::optional<QString> updatedAt;
    bool goAheadVoided = false;
    std::optional<AsksBecause> asksBecause;
    std::optional<RuleActionKind> kind;
    std::optional<TellWhen> cardUrgency;
    std::optional<ActionOutcomes> outcomes;
    std::optional<bool> requiresApproval;
    std::optional<int> autoSendMinConfidence;

    static std::optional<DecisionAction> fromJson(const QJsonObject& json, QString* error = nullptr);
    OrderedJsonObject toJson() const;

    struct Changes {
        std::optional<QString> prose;
        std::optional<int> relevanceScore;
        std::optional<int> sortOrder;
        std::optional<bool> requiresApproval;
        std::optional<int> autoSendMinConfidence;
        bool clearBar = false;
        std::optional<QList<RuleActionStep>> steps;
        std::optional<RuleStepsSource> stepsSource;
        std::optional<bool> stepsPending;
        std::optional<bool> goAheadVoided;
        bool clearAsksBecause = false;
    };
    DecisionAction copyWith(const Changes& changes) const;

    std::optional<RuleActionStep> tellStep() const;
    std::optional<TellChoice> tellChoice() const;
    QList<RuleActionStep> stepsWithTell(TellChoice choice) const;
    bool ignoresOnly() const;
};

struct Decision {
    QString id;
    QString userId;
    QString condition;
    QString action;
    QString description;
    DecisionStatus status = DecisionStatus::ACTIVE;
    DecisionPriority priority = DecisionPriority::MEDIUM;
    int relevanceScore = 5;
    qint64 triggerCount = 0;
    std::optional<QDateTime> lastTriggeredAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    QList<DecisionAction> actions;
    bool alertsOperator = true;
    std::optional<bool> filtersOut;
    DecisionOrigin origin = DecisionOrigin::manual;
    QStringList boundTo;
    QStringList boundToLabels;
    QList<NodePlace> boundToPlaces;
    std::optional<QString> clockNote;
    QList<RuleQuestion> questions;
    bool carriesReads = false;

    // `now` stands in for missing created and updated times (default: the current time).
    static std::optional<Decision> fromJson(const QJsonObject& json, QString* error = nullptr,
                                            const std::optional<QDateTime>& now = std::nullopt);
    OrderedJsonObject toJson() const;

    struct Changes {
        std::optional<QList<DecisionAction>> actions;
        std::optional<int> relevanceScore;
        std::optional<DecisionStatus> status;
    };
    Decision copyWith(const Changes& changes) const;
    Decision keepingReadsOf(const std::optional<Decision>& earlier) const;

    QString actionPreview() const;
    QString conditionPreview() const;
    bool hasTell() const;
    bool tellsNow() const;
};

struct DecisionExecution {
    QString id;
    DecisionExecutionType type = DecisionExecutionType::conversation;
    QString summary;
    QString status;
    QDateTime createdAt;
    std::optional<QString> pendingActionId;
    std::optional<QString> conversationId;
    std::optional<QString> source;
    std::optional<RuleRunOutcome> outcome;
    std::optional<bool> doneByAssistant;
    std::optional<QDateTime> momentAt;
    std::optional<QString> momentPhrase;
    std::optional<ActionRef> target;

    static std::optional<DecisionExecution> fromJson(const QJsonObject& json, QString* error = nullptr,
                                                     const std::optional<QDateTime>& now = std::nullopt);
};

struct DecisionExecutionFeed {
    QList<DecisionExecution> items;
    int total = 0;
    bool failed = false; // the read did not succeed: the empty page says nothing about the runs
};

struct CardDecisionAction {
    QString label;
    static std::optional<CardDecisionAction> fromJson(const QJsonObject& json, QString* error = nullptr);
};
