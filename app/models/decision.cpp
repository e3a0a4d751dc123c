#include "models/decision.h"

#include "config/action_catalog.h"
#include "models/json_text_form.h"
#include "models/model_field_rules.h"
#include "utils/json_read.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using R = ModelFieldRules;

QLatin1StringView decisionKey(const char* key) { return QLatin1StringView(key); }

std::optional<QDateTime> decisionStrictTime(const QJsonObject& o, const char* key)
{
    const std::optional<QString> text = R::optString(o, decisionKey(key));
    if (!text)
        return std::nullopt;
    const json::IsoTimestamp stamp = json::IsoTimestamp::parse(*text);
    if (!stamp.isValid())
        R::fail(decisionKey(key), "an ISO-8601 time");
    return stamp.utc;
}

std::optional<QDateTime> decisionLenientTime(const QJsonValue& value)
{
    const std::optional<QString> text = jsonTextForm(value);
    if (!text)
        return std::nullopt;
    const json::IsoTimestamp stamp = json::IsoTimestamp::parse(text->trimmed());
    if (stamp.isValid())
        return stamp.utc;
    QDateTime parsed = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (parsed.isValid())
        return parsed.toUTC();
    return std::nullopt;
}

QString decisionIsoText(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

QStringList decisionStrictTextList(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(decisionKey(key));
    QStringList out;
    if (R::isAbsent(v))
        return out;
    if (!v.isArray())
        R::fail(decisionKey(key), "a list of texts");
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isString())
            R::fail(decisionKey(key), "a list of texts");
        out.append(e.toString());
    }
    return out;
}

std::optional<int> decisionTruncated(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = std::trunc(v.toDouble());
    if (!std::isfinite(d))
        return std::nullopt;
    return int(std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int decisionPositiveCount(const QJsonValue& v)
{
    if (!v.isDouble() || !(v.toDouble() > 0))
        return 0;
    return decisionTruncated(v).value_or(0);
}

std::optional<QString> decisionNonEmptyText(const QJsonValue& v)
{
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

QString decisionTrimmedOrEmpty(const QJsonValue& v) { return v.isString() ? v.toString().trimmed() : QString(); }

QString decisionPreview(const QString& text)
{
    if (text.size() <= 80)
        return text;
    return text.left(80) + QStringLiteral("...");
}

DecisionAction decisionActionRead(const QJsonObject& o)
{
    DecisionAction a;
    a.id = R::optString(o, decisionKey("id"));
    a.proseAsRead = R::optString(o, decisionKey("prose"));
    a.prose = a.proseAsRead.value_or(QString()).trimmed();

    const QJsonValue score = o.value(decisionKey("relevanceScore"));
    int relevance = 5;
    if (score.isDouble()) {
        relevance = decisionTruncated(score).value_or(5);
    } else if (score.isString()) {
        bool ok = false;
        const int parsed = score.toString().trimmed().toInt(&ok);
        relevance = ok ? parsed : 5;
    }
    a.relevanceScore = std::clamp(relevance, 1, 10);
    a.sortOrder = decisionTruncated(o.value(decisionKey("sortOrder"))).value_or(0);

    const QJsonValue pairs = o.value(decisionKey("pairs"));
    if (pairs.isArray()) {
        a.steps = RuleActionStep::listFromJson(pairs);
        a.pairsAsRead = pairs.toArray();
    }
    a.stepsSource = o.value(decisionKey("pairsSource")) == QJsonValue(QStringLiteral("operator")) ? RuleStepsSource::operator_
                                                                                                 : RuleStepsSource::orlo;
    a.stepsPending = R::optBool(o, decisionKey("pairsPending")).value_or(!pairs.isArray());
    const QJsonValue missing = o.value(decisionKey("missingPrerequisites"));
    if (missing.isArray()) {
        for (const QJsonValue& e : missing.toArray()) {
            if (std::optional<MissingStep> step = MissingStep::fromJson(e))
                a.missingPrerequisites.append(std::move(*step));
        }
    }
    a.runsAlone = o.value(decisionKey("runsAlone")) == QJsonValue(true);
    a.onlyTellsOrIgnores = o.value(decisionKey("onlyTellsOrIgnores")) == QJsonValue(true);
    a.updatedAt = R::optString(o, decisionKey("updatedAt"));
    a.goAheadVoided = o.value(decisionKey("goAheadVoided")) == QJsonValue(true);

    const QString asks = o.value(decisionKey("asksBecause")).toString();
    if (asks == QLatin1StringView("always_asks"))
        a.asksBecause = AsksBecause::alwaysAsks;
    else if (asks == QLatin1StringView("orlo_added"))
        a.asksBecause = AsksBecause::orloAdded;
    else if (asks == QLatin1StringView("no_steps"))
        a.asksBecause = AsksBecause::noSteps;
    const QString kind = o.value(decisionKey("kind")).toString();
    if (kind == QLatin1StringView("card"))
        a.kind = RuleActionKind::card;
    else if (kind == QLatin1StringView("quiet"))
        a.kind = RuleActionKind::quiet;
    else if (kind == QLatin1StringView("notice"))
        a.kind = RuleActionKind::notice;
    const QString urgency = o.value(decisionKey("cardUrgency")).toString();
    if (urgency == QLatin1StringView("now"))
        a.cardUrgency = TellWhen::now;
    else if (urgency == QLatin1StringView("list"))
        a.cardUrgency = TellWhen::list;
    a.outcomes = ActionOutcomes::tryParse(o.value(decisionKey("outcomes")));
    a.requiresApproval = R::optBool(o, decisionKey("requiresApproval"));
    const QJsonValue bar = o.value(decisionKey("autoSendMinConfidence"));
    if (!R::isAbsent(bar)) {
        if (!bar.isDouble())
            R::fail(decisionKey("autoSendMinConfidence"), "a number");
        a.autoSendMinConfidence = decisionTruncated(bar);
    }
    return a;
}

Decision decisionRead(const QJsonObject& o, const QDateTime& now)
{
    Decision d;
    d.id = R::string(o, decisionKey("id"));
    d.userId = R::string(o, decisionKey("userId"));
    d.condition = R::string(o, decisionKey("condition"));
    d.action = R::string(o, decisionKey("action"));
    d.description = R::string(o, decisionKey("description"));
    d.status = decisionStatusFromString(R::optString(o, decisionKey("status")));
    d.priority = decisionPriorityFromString(R::optString(o, decisionKey("priority")));
    d.relevanceScore = int(R::optInteger(o, decisionKey("relevanceScore")).value_or(5));
    d.triggerCount = R::optInteger(o, decisionKey("triggerCount")).value_or(0);
    d.lastTriggeredAt = decisionStrictTime(o, "lastTriggeredAt");
    d.createdAt = decisionStrictTime(o, "createdAt").value_or(now);
    d.updatedAt = decisionStrictTime(o, "updatedAt").value_or(now);
    d.deletedAt = decisionStrictTime(o, "deletedAt");

    const QJsonValue actions = o.value(decisionKey("actions"));
    if (actions.isArray()) {
        for (const QJsonValue& e : actions.toArray()) {
            if (e.isObject())
                d.actions.append(decisionActionRead(e.toObject()));
        }
        std::stable_sort(d.actions.begin(), d.actions.end(),
                         [](const DecisionAction& a, const DecisionAction& b) { return a.sortOrder < b.sortOrder; });
    }
    d.alertsOperator = R::optBool(o, decisionKey("alertsOperator")).value_or(true);
    d.origin = decisionOriginFromString(R::optString(o, decisionKey("origin")));
    d.boundTo = decisionStrictTextList(o, "boundTo");
    d.boundToLabels = decisionStrictTextList(o, "boundToLabels");
    if (o.contains(decisionKey("filtersOut"))) {
        d.filtersOut = R::optBool(o, decisionKey("filtersOut"));
    } else if (std::any_of(d.boundTo.cbegin(), d.boundTo.cend(),
                           [](const QString& tag) { return tag.endsWith(QLatin1StringView(".layer2")); })) {
        d.filtersOut = true;
    }
    const QJsonValue places = o.value(decisionKey("boundToPlaces"));
    if (!R::isAbsent(places)) {
        if (!places.isArray())
            R::fail(decisionKey("boundToPlaces"), "a list");
        for (const QJsonValue& e : places.toArray()) {
            if (std::optional<NodePlace> place = NodePlace::tryFromJson(e))
                d.boundToPlaces.append(std::move(*place));
        }
    }
    const QJsonValue clock = o.value(decisionKey("clockNote"));
    if (clock.isString() && !clock.toString().trimmed().isEmpty())
        d.clockNote = clock.toString().trimmed();
    const QJsonValue questions = o.value(decisionKey("decisions"));
    if (questions.isArray()) {
        for (const QJsonValue& e : questions.toArray()) {
            if (std::optional<RuleQuestion> q = RuleQuestion::tryParse(e))
                d.questions.append(std::move(*q));
        }
    }
    d.carriesReads = o.contains(decisionKey("decisions")) || o.contains(decisionKey("clockNote"));
    return d;
}

DecisionExecution decisionExecutionRead(const QJsonObject& o, const QDateTime& now)
{
    DecisionExecution e;
    e.id = jsonTextForm(o.value(decisionKey("id"))).value_or(QString());
    e.type = decisionExecutionTypeFromString(R::optString(o, decisionKey("type")));
    e.summary = R::optString(o, decisionKey("summary")).value_or(QString()).trimmed();
    const QString status = R::optString(o, decisionKey("status")).value_or(QString()).trimmed();
    e.createdAt = decisionLenientTime(o.value(decisionKey("createdAt"))).value_or(now);
    e.pendingActionId = jsonTextForm(o.value(decisionKey("pendingActionId")));
    e.conversationId = jsonTextForm(o.value(decisionKey("conversationId")));
    std::optional<QString> source = R::optString(o, decisionKey("source"));
    const std::optional<QString> platform = R::optString(o, decisionKey("platform"));
    if (!source)
        source = platform;
    if (source && !source->trimmed().isEmpty())
        e.source = source->trimmed();
    R::optString(o, decisionKey("actionType"));
    if (e.type == DecisionExecutionType::run)
        e.outcome = ruleRunOutcomeFromWire(o.value(decisionKey("outcome")));
    e.status = e.outcome ? label(*e.outcome) : status;
    const QJsonValue doneBy = o.value(decisionKey("doneBy"));
    if (doneBy == QJsonValue(QStringLiteral("orlo")))
        e.doneByAssistant = true;
    else if (doneBy == QJsonValue(QStringLiteral("operator")))
        e.doneByAssistant = false;
    const QJsonValue moment = o.value(decisionKey("moment"));
    if (moment.isObject()) {
        const QJsonValue at = moment[decisionKey("at")];
        if (at.isString())
            e.momentAt = decisionLenientTime(at);
        const QJsonValue phrase = moment[decisionKey("phrase")];
        if (phrase.isString())
            e.momentPhrase = phrase.toString().trimmed();
    }
    e.target = ActionRef::tryParse(o.value(decisionKey("target")));
    return e;
}

} // namespace

QString toWire(DecisionStatus value)
{
    switch (value) {
    case DecisionStatus::ACTIVE: return QStringLiteral("ACTIVE");
    case DecisionStatus::PAUSED: return QStringLiteral("PAUSED");
    case DecisionStatus::COMPLETED: return QStringLiteral("COMPLETED");
    case DecisionStatus::ARCHIVED: return QStringLiteral("ARCHIVED");
    }
    return {};
}

QString toWire(DecisionPriority value)
{
    switch (value) {
    case DecisionPriority::LOW: return QStringLiteral("LOW");
    case DecisionPriority::MEDIUM: return QStringLiteral("MEDIUM");
    case DecisionPriority::HIGH: return QStringLiteral("HIGH");
    case DecisionPriority::CRITICAL: return QStringLiteral("CRITICAL");
    }
    return {};
}

QString toWire(DecisionOrigin value)
{
    switch (value) {
    case DecisionOrigin::relevancePrompt: return QStringLiteral("RELEVANCE_PROMPT");
    case DecisionOrigin::noviaAuthoring: return QStringLiteral("NOVIA_AUTHORING");
    case DecisionOrigin::manual: return QStringLiteral("MANUAL");
    case DecisionOrigin::migration: return QStringLiteral("MIGRATION");
    }
    return {};
}

QString toWire(RuleRunOutcome value)
{
    switch (value) {
    case RuleRunOutcome::done: return QStringLiteral("done");
    case RuleRunOutcome::already: return QStringLiteral("already");
    case RuleRunOutcome::asking: return QStringLiteral("asking");
    case RuleRunOutcome::declined: return QStringLiteral("declined");
    case RuleRunOutcome::failed: return QStringLiteral("failed");
    case RuleRunOutcome::working: return QStringLiteral("working");
    }
    return {};
}

QString label(RuleRunOutcome value)
{
    switch (value) {
    case RuleRunOutcome::done: return QStringLiteral("Done");
    case RuleRunOutcome::already: return QStringLiteral("Already in hand");
    case RuleRunOutcome::asking: return QStringLiteral("Waiting for you");
    case RuleRunOutcome::declined: return QStringLiteral("Not done");
    case RuleRunOutcome::failed: return QStringLiteral("Couldn't finish");
    case RuleRunOutcome::working: return QStringLiteral("In progress");
    }
    return {};
}

QString label(TellChoice value)
{
    switch (value) {
    case TellChoice::now: return QStringLiteral("Push me");
    case TellChoice::list: return QStringLiteral("Just list it");
    case TellChoice::silent: return QStringLiteral("Don't tell me");
    case TellChoice::ignore: return QStringLiteral("Ignore it");
    }
    return {};
}

DecisionStatus decisionStatusFromString(const std::optional<QString>& text)
{
    const QString up = text.value_or(QString()).toUpper();
    for (DecisionStatus s : {DecisionStatus::ACTIVE, DecisionStatus::PAUSED, DecisionStatus::COMPLETED, DecisionStatus::ARCHIVED}) {
        if (toWire(s) == up)
            return s;
    }
    return DecisionStatus::ACTIVE;
}

DecisionPriority decisionPriorityFromString(const std::optional<QString>& text)
{
    const QString up = text.value_or(QString()).toUpper();
    if (up == QLatin1StringView("URGENT") || up == QLatin1StringView("CRITICAL"))
        return DecisionPriority::CRITICAL;
    if (up == QLatin1StringView("LOW"))
        return DecisionPriority::LOW;
    if (up == QLatin1StringView("HIGH"))
        return DecisionPriority::HIGH;
    return DecisionPriority::MEDIUM;
}

DecisionOrigin decisionOriginFromString(const std::optional<QString>& text)
{
    const QString up = text.value_or(QString()).toUpper();
    for (DecisionOrigin s : {DecisionOrigin::relevancePrompt, DecisionOrigin::noviaAuthoring, DecisionOrigin::manual,
                             DecisionOrigin::migration}) {
        if (toWire(s) == up)
            return s;
    }
    return DecisionOrigin::manual;
}

DecisionExecutionType decisionExecutionTypeFromString(const std::optional<QString>& text)
{
    const QString up = text.value_or(QString()).toUpper();
    if (up == QLatin1StringView("DRAFT"))
        return DecisionExecutionType::draft;
    if (up == QLatin1StringView("RUN"))
        return DecisionExecutionType::run;
    return DecisionExecutionType::conversation;
}

std::optional<RuleRunOutcome> ruleRunOutcomeFromWire(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    for (RuleRunOutcome o : {RuleRunOutcome::done, RuleRunOutcome::already, RuleRunOutcome::asking, RuleRunOutcome::declined,
                             RuleRunOutcome::failed, RuleRunOutcome::working}) {
        if (toWire(o) == value.toString())
            return o;
    }
    return std::nullopt;
}

// ---- ActionOutcomes ---------------------------------------------------------------------------------

std::optional<ActionOutcomes> ActionOutcomes::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    ActionOutcomes out;
    out.done = decisionPositiveCount(o.value(decisionKey("done")));
    out.asking = decisionPositiveCount(o.value(decisionKey("asking")));
    out.declined = decisionPositiveCount(o.value(decisionKey("declined")));
    const QJsonValue last = o.value(decisionKey("lastAt"));
    if (last.isString())
        out.lastAt = decisionLenientTime(last);
    const int window = decisionPositiveCount(o.value(decisionKey("windowDays")));
    if (window >= 1)
        out.windowDays = window;
    return out;
}

// ---- RuleActionStep -----------------------------------------------------------------------------------

std::optional<RuleActionStep> RuleActionStep::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const std::optional<QString> verb = decisionNonEmptyText(o.value(decisionKey("verb")));
    const std::optional<QString> thing = decisionNonEmptyText(o.value(decisionKey("thing")));
    if (!verb || !thing)
        return std::nullopt;
    RuleActionStep step;
    step.verb = *verb;
    step.thing = *thing;
    if (o.value(decisionKey("input")).isObject())
        step.input = o.value(decisionKey("input")).toObject();
    step.addedBy = decisionNonEmptyText(o.value(decisionKey("addedBy")));
    const QJsonValue forKey = o.value(decisionKey("for"));
    if (forKey.isString() && forKey.toString().contains(QLatin1Char(':')))
        step.forKey = forKey.toString();
    return step;
}

std::optional<QList<RuleActionStep>> RuleActionStep::listFromJson(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<RuleActionStep> steps;
    for (const QJsonValue& e : value.toArray()) {
        if (std::optional<RuleActionStep> step = fromJson(e))
            steps.append(std::move(*step));
    }
    return steps;
}

std::optional<RuleActionStep> RuleActionStep::fromKey(const QString& key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == key.size() - 1)
        return std::nullopt;
    RuleActionStep step;
    step.verb = key.left(colon);
    step.thing = key.mid(colon + 1);
    return step;
}

RuleActionStep RuleActionStep::tellMe(TellWhen when)
{
    RuleActionStep step;
    step.verb = QStringLiteral("notify");
    step.thing = QStringLiteral("operator");
    step.input = QJsonObject{{QStringLiteral("when"), when == TellWhen::list ? QStringLiteral("list") : QStringLiteral("now")}};
    return step;
}

RuleActionStep RuleActionStep::ignoreStep()
{
    RuleActionStep step;
    step.verb = QStringLiteral("ignore");
    step.thing = QStringLiteral("item");
    return step;
}

OrderedJsonObject RuleActionStep::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("verb"), verb);
    json.insert(QStringLiteral("thing"), thing);
    if (input && !input->isEmpty())
        json.insert(QStringLiteral("input"), *input);
    return json;
}

QString RuleActionStep::pairKey() const { return verb + QLatin1Char(':') + thing; }

QString RuleActionStep::key() const
{
    if (!isTellMe())
        return pairKey();
    return pairKey() + (when() == QLatin1StringView("list") ? QStringLiteral(":list") : QStringLiteral(":now"));
}

bool RuleActionStep::isTellMe() const { return verb == QLatin1StringView("notify") && thing == QLatin1StringView("operator"); }
bool RuleActionStep::isIgnore() const { return verb == QLatin1StringView("ignore") && thing == QLatin1StringView("item"); }

QString RuleActionStep::when() const
{
    if (!input)
        return {};
    const QJsonValue w = input->value(decisionKey("when"));
    return w.isString() ? w.toString() : QString();
}

QString RuleActionStep::label() const
{
    if (isTellMe() && when() == QLatin1StringView("now"))
        return QStringLiteral("Tell you right away");
    if (isTellMe() && when() == QLatin1StringView("list"))
        return QStringLiteral("Put it on your list");
    const ActionVerbDef* v = ActionCatalog::verb(verb);
    const ActionThingDef* t = ActionCatalog::thing(thing);
    if (!v || !t)
        return verb;
    if (const ActionPairDef* p = t->pair(verb))
        return p->label;
    return v->label;
}

std::optional<QString> RuleActionStep::iconKey() const
{
    if (const ActionThingDef* t = ActionCatalog::thing(thing))
        return t->iconKey;
    if (const ActionVerbDef* v = ActionCatalog::verb(verb))
        return v->iconKey;
    return std::nullopt;
}

QString RuleActionStep::description() const
{
    if (isTellMe() && when() == QLatin1StringView("now"))
        return QStringLiteral("A push to your phone the moment it happens.");
    if (isTellMe() && when() == QLatin1StringView("list"))
        return QStringLiteral("Added to your list, for when you next look.");
    if (const ActionPairDef* p = ActionCatalog::pair(thing, verb); p && !p->description.isEmpty())
        return p->description;
    if (const ActionThingDef* t = ActionCatalog::thing(thing))
        return t->description;
    return {};
}

bool RuleActionStep::reachesOut() const
{
    const ActionPairDef* p = ActionCatalog::pair(thing, verb);
    return p && p->reach == ActionReach::Them;
}

QString RuleActionStep::reachLabel() const
{
    return reachesOut() ? QStringLiteral("Goes to them") : QStringLiteral("Only you");
}

std::optional<QString> RuleActionStep::addedNote() const
{
    if (addedBy != QStringLiteral("orlo-needs") || !forKey)
        return std::nullopt;
    const std::optional<RuleActionStep> served = fromKey(*forKey);
    if (!served)
        return std::nullopt;
    QString words = served->label();
    if (!words.isEmpty())
        words[0] = words.at(0).toLower();
    return QStringLiteral("Orlo added this so it can ") + words;
}

const QList<RuleActionStep>& RuleActionStep::offered()
{
    static const QList<RuleActionStep> steps = [] {
        QList<RuleActionStep> out;
        for (const ActionThingDef& t : ActionCatalog::things()) {
            for (const ActionPairDef& p : t.pairs) {
                if (!p.offered)
                    continue;
                if (t.key == QLatin1StringView("operator") && p.verb == QLatin1StringView("notify")) {
                    out.append(tellMe(TellWhen::now));
                    out.append(tellMe(TellWhen::list));
                    continue;
                }
                RuleActionStep step;
                step.verb = p.verb;
                step.thing = t.key;
                out.append(step);
            }
        }
        return out;
    }();
    return steps;
}

size_t qHash(const RuleActionStep& step, size_t seed) { return qHash(step.key(), seed); }

// ---- MissingStep, NodePlace, RuleQuestion --------------------------------------------------------------

std::optional<MissingStep> MissingStep::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue pair = value[decisionKey("pair")];
    const QJsonValue forKey = value[decisionKey("for")];
    if (!pair.isString() || !forKey.isString() || !forKey.toString().contains(QLatin1Char(':')))
        return std::nullopt;
    std::optional<RuleActionStep> step = RuleActionStep::fromKey(pair.toString());
    if (!step)
        return std::nullopt;
    return MissingStep{std::move(*step), forKey.toString()};
}

std::optional<NodePlace> NodePlace::tryFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto node = decisionNonEmptyText(o.value(decisionKey("node")));
    const auto label = decisionNonEmptyText(o.value(decisionKey("label")));
    const auto area = decisionNonEmptyText(o.value(decisionKey("area")));
    const auto areaLabel = decisionNonEmptyText(o.value(decisionKey("areaLabel")));
    if (!node || !label || !area || !areaLabel)
        return std::nullopt;
    return NodePlace{*node, *label, *area, *areaLabel};
}

std::optional<RuleQuestion> RuleQuestion::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    if (o.value(decisionKey("kind")) != QJsonValue(QStringLiteral("rule_overlap")))
        return std::nullopt;
    const auto withId = decisionNonEmptyText(o.value(decisionKey("withId")));
    const auto answerPath = decisionNonEmptyText(o.value(decisionKey("answerPath")));
    const QJsonValue options = o.value(decisionKey("options"));
    if (!withId || !answerPath || !options.isArray() || options.toArray().isEmpty())
        return std::nullopt;
    RuleQuestion q;
    q.withId = *withId;
    q.answerPath = *answerPath;
    q.options = options.toArray();
    q.title = decisionTrimmedOrEmpty(o.value(decisionKey("title")));
    q.body = decisionTrimmedOrEmpty(o.value(decisionKey("body")));
    q.withCondition = decisionTrimmedOrEmpty(o.value(decisionKey("withCondition")));
    return q;
}

// ---- DecisionAction -------------------------------------------------------------------------------------

std::optional<DecisionAction> DecisionAction::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&json] { return decisionActionRead(json); }, error);
}

OrderedJsonObject DecisionAction::toJson() const
{
    OrderedJsonObject json;
    if (id)
        json.insert(QStringLiteral("id"), *id);
    json.insert(QStringLiteral("prose"), proseAsRead.value_or(prose));
    json.insert(QStringLiteral("relevanceScore"), relevanceScore);
    json.insert(QStringLiteral("sortOrder"), sortOrder);
    if (updatedAt)
        json.insert(QStringLiteral("updatedAt"), *updatedAt);
    if (requiresApproval)
        json.insert(QStringLiteral("requiresApproval"), *requiresApproval);
    json.insert(QStringLiteral("autoSendMinConfidence"),
                autoSendMinConfidence ? OrderedJsonValue(*autoSendMinConfidence) : OrderedJsonValue());
    return json;
}

DecisionAction DecisionAction::copyWith(const Changes& c) const
{
    DecisionAction a = *this;
    if (c.prose) {
        a.prose = *c.prose;
        a.proseAsRead.reset();
    }
    if (c.relevanceScore)
        a.relevanceScore = *c.relevanceScore;
    if (c.sortOrder)
        a.sortOrder = *c.sortOrder;
    if (c.requiresApproval)
        a.requiresApproval = c.requiresApproval;
    if (c.autoSendMinConfidence)
        a.autoSendMinConfidence = c.autoSendMinConfidence;
    if (c.clearBar)
        a.autoSendMinConfidence.reset();
    if (c.steps)
        a.steps = c.steps;
    if (c.stepsSource)
        a.stepsSource = *c.stepsSource;
    if (c.stepsPending)
        a.stepsPending = *c.stepsPending;
    if (c.goAheadVoided)
        a.goAheadVoided = *c.goAheadVoided;
    if (c.clearAsksBecause)
        a.asksBecause.reset();
    return a;
}

std::optional<RuleActionStep> DecisionAction::tellStep() const
{
    if (!steps)
        return std::nullopt;
    for (const RuleActionStep& s : *steps) {
        if (s.isTellMe())
            return s;
    }
    return std::nullopt;
}

std::optional<TellChoice> DecisionAction::tellChoice() const
{
    if (!kind)
        return std::nullopt;
    const QList<RuleActionStep> all = steps.value_or(QList<RuleActionStep>());
    const std::optional<RuleActionStep> tell = tellStep();
    switch (*kind) {
    case RuleActionKind::card:
        for (const RuleActionStep& s : all) {
            if (s.isTellMe() && s.when() != QLatin1StringView("list"))
                return TellChoice::now;
        }
        return TellChoice::list;
    case RuleActionKind::notice:
        for (const RuleActionStep& s : all) {
            if (s.isIgnore())
                return TellChoice::ignore;
        }
        if (!tell)
            return TellChoice::list;
        return tell->when() == QLatin1StringView("list") ? TellChoice::list : TellChoice::now;
    case RuleActionKind::quiet:
        if (!tell)
            return TellChoice::silent;
        return tell->when() == QLatin1StringView("list") ? TellChoice::list : TellChoice::now;
    }
    return std::nullopt;
}

QList<RuleActionStep> DecisionAction::stepsWithTell(TellChoice choice) const
{
    QList<RuleActionStep> out;
    const bool notice = kind == RuleActionKind::notice;
    for (const RuleActionStep& s : steps.value_or(QList<RuleActionStep>())) {
        if (s.isTellMe() || (notice && s.isIgnore()))
            continue;
        out.append(s);
    }
    switch (choice) {
    case TellChoice::now: out.append(RuleActionStep::tellMe(TellWhen::now)); break;
    case TellChoice::list: out.append(RuleActionStep::tellMe(TellWhen::list)); break;
    case TellChoice::silent: break;
    case TellChoice::ignore: out.append(RuleActionStep::ignoreStep()); break;
    }
    return out;
}

bool DecisionAction::ignoresOnly() const
{
    if (!onlyTellsOrIgnores || !steps || steps->isEmpty())
        return false;
    return std::all_of(steps->cbegin(), steps->cend(), [](const RuleActionStep& s) { return s.isIgnore(); });
}

// ---- Decision -------------------------------------------------------------------------------------------

std::optional<Decision> Decision::fromJson(const QJsonObject& json, QString* error, const std::optional<QDateTime>& now)
{
    const QDateTime stamp = now.value_or(QDateTime::currentDateTimeUtc());
    return modelFieldsRead([&json, &stamp] { return decisionRead(json, stamp); }, error);
}

OrderedJsonObject Decision::toJson() const
{
    auto time = [](const std::optional<QDateTime>& t) { return t ? OrderedJsonValue(decisionIsoText(*t)) : OrderedJsonValue(); };
    OrderedJsonArray actionList;
    for (const DecisionAction& a : actions)
        actionList.append(a.toJson());
    OrderedJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("userId"), userId);
    json.insert(QStringLiteral("condition"), condition);
    json.insert(QStringLiteral("action"), action);
    json.insert(QStringLiteral("description"), description);
    json.insert(QStringLiteral("status"), toWire(status));
    json.insert(QStringLiteral("priority"), toWire(priority));
    json.insert(QStringLiteral("triggerCount"), triggerCount);
    json.insert(QStringLiteral("lastTriggeredAt"), time(lastTriggeredAt));
    json.insert(QStringLiteral("createdAt"), decisionIsoText(createdAt));
    json.insert(QStringLiteral("updatedAt"), decisionIsoText(updatedAt));
    json.insert(QStringLiteral("deletedAt"), time(deletedAt));
    json.insert(QStringLiteral("actions"), actionList);
    json.insert(QStringLiteral("origin"), toWire(origin));
    json.insert(QStringLiteral("boundTo"), boundTo);
    json.insert(QStringLiteral("filtersOut"), filtersOut ? OrderedJsonValue(*filtersOut) : OrderedJsonValue());
    return json;
}

Decision Decision::copyWith(const Changes& c) const
{
    Decision d = *this;
    if (c.actions)
        d.actions = *c.actions;
    if (c.relevanceScore)
        d.relevanceScore = *c.relevanceScore;
    if (c.status)
        d.status = *c.status;
    return d;
}

Decision Decision::keepingReadsOf(const std::optional<Decision>& earlier) const
{
    if (!earlier || earlier->id != id)
        return *this;
    QHash<QString, ActionOutcomes> kept;
    for (const DecisionAction& a : earlier->actions) {
        if (a.id && a.outcomes)
            kept.insert(*a.id, *a.outcomes);
    }
    Decision d = *this;
    for (DecisionAction& a : d.actions) {
        if (!a.outcomes && a.id && kept.contains(*a.id))
            a.outcomes = kept.value(*a.id);
    }
    if (!carriesReads) {
        d.clockNote = earlier->clockNote;
        d.questions = earlier->questions;
        d.carriesReads = earlier->carriesReads;
    }
    return d;
}

QString Decision::actionPreview() const { return decisionPreview(action); }
QString Decision::conditionPreview() const { return decisionPreview(condition); }

bool Decision::hasTell() const
{
    return std::any_of(actions.cbegin(), actions.cend(), [](const DecisionAction& a) { return a.tellStep().has_value(); });
}

bool Decision::tellsNow() const
{
    for (const DecisionAction& a : actions) {
        for (const RuleActionStep& s : a.steps.value_or(QList<RuleActionStep>())) {
            if (s.isTellMe() && s.when() != QLatin1StringView("list"))
                return true;
        }
    }
    return false;
}

// ---- DecisionExecution, CardDecisionAction ----------------------------------------------------------------

std::optional<DecisionExecution> DecisionExecution::fromJson(const QJsonObject& json, QString* error,
                                                             const std::optional<QDateTime>& now)
{
    const QDateTime stamp = now.value_or(QDateTime::currentDateTimeUtc());
    return modelFieldsRead([&json, &stamp] { return decisionExecutionRead(json, stamp); }, error);
}

std::optional<CardDecisionAction> CardDecisionAction::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead(
        [&json] {
            R::optString(json, decisionKey("actionType"));
            return CardDecisionAction{R::string(json, decisionKey("label"))};
        },
        error);
}
