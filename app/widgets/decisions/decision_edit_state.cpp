#include "widgets/decisions/decision_edit_state.h"

#include "services/decisions/decision_repository.h"
#include "theme/toast.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"

#include <QWidget>

namespace {

constexpr const char* kEditStateChangedElsewhere = "This changed elsewhere — reloaded";
constexpr const char* kEditStateTryAgain = "Please try again.";

enum EditStateToast { editToastSuccess, editToastInfo, editToastError };

// Whether `action` changes when the tell switch goes to `now`.
bool editStateFlips(const DecisionAction& action, bool now, bool addNew)
{
    if (addNew)
        return action.kind == RuleActionKind::card && !action.tellStep();
    for (const RuleActionStep& step : action.steps.value_or(QList<RuleActionStep> {})) {
        if (!step.isTellMe())
            continue;
        const bool listed = step.when() == QLatin1String("list");
        if (now ? listed : !listed)
            return true;
    }
    return false;
}

} // namespace

DecisionEditState::DecisionEditState(QString decisionId, Clock* clock, QObject* parent)
    : QObject(parent)
    , decisionId_(std::move(decisionId))
    , clock_(clock ? clock : &Clock::system())
    , repository_(std::make_unique<DecisionRepository>())
{
}

DecisionEditState::~DecisionEditState() = default;

void DecisionEditState::setDecision(std::optional<Decision> decision)
{
    decision_ = std::move(decision);
    emit changed();
}

void DecisionEditState::setNewActionOpen(bool open)
{
    newActionOpen = open;
    emit changed();
}

QDateTime DecisionEditState::now() const
{
    return clock_->now().toUTC();
}

void DecisionEditState::toast(int kind, const QString& title, const std::optional<QString>& message) const
{
    QWidget* context = toastContext_.data();
    if (!context)
        return;
    if (kind == editToastSuccess)
        showSuccess(context, title, message);
    else if (kind == editToastInfo)
        showInfo(context, title, message);
    else
        showError(context, title, message);
}

bool DecisionEditState::isReading(const DecisionAction& action) const
{
    if (!action.id || !action.stepsPending)
        return false;
    const auto deadline = readingDeadlines.constFind(*action.id);
    return deadline != readingDeadlines.constEnd() && now() < *deadline;
}

bool DecisionEditState::tellsBusy() const
{
    if (tellWriting || !busy.isEmpty())
        return true;
    if (decision_) {
        for (const DecisionAction& action : decision_->actions) {
            if (isReading(action))
                return true;
        }
    }
    return false;
}

QCoro::Task<> DecisionEditState::runQuietReload()
{
    if (quietReload)
        co_await quietReload();
    else
        co_await ownQuietReload();
}

void DecisionEditState::runWatch()
{
    if (watchPendingSteps)
        watchPendingSteps();
    else
        ownWatch();
}

QCoro::Task<> DecisionEditState::ownQuietReload()
{
    const QPointer<DecisionEditState> self(this);
    const int counter = writeCounter;
    std::optional<Decision> read;
    try {
        read = co_await repository_->getDecision(decisionId_);
    } catch (const std::exception& error) {
        qCDebug(lcDecisions).noquote() << QStringLiteral("[DecisionEditState] Error loading decision: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    // A write started meanwhile: this read may predate it.
    if (counter == writeCounter && read)
        setDecision(std::move(read));
    runWatch();
}

void DecisionEditState::ownWatch()
{
    watch_.stop();
    const auto anyReading = [this] {
        if (!decision_)
            return false;
        for (const DecisionAction& action : decision_->actions) {
            if (isReading(action))
                return true;
        }
        return false;
    };
    if (!anyReading())
        return;
    watch_ = clock_->singleShot(kWatchMs, this, [this, anyReading] {
        if (anyReading())
            ErrorHooks::guardDetached(ownQuietReload());
        else
            emit changed();
    });
}

QList<DecisionAction> DecisionEditState::resequence(const QList<DecisionAction>& actions)
{
    QList<DecisionAction> out;
    for (qsizetype i = 0; i < actions.size(); ++i)
        out.append(actions[i].copyWith({ .sortOrder = int(i) }));
    return out;
}

DecisionAction DecisionEditState::newAction(const Decision& decision, const QString& prose)
{
    DecisionAction action;
    action.prose = prose;
    action.relevanceScore = qBound(1, decision.relevanceScore, 10);
    action.sortOrder = int(decision.actions.size());
    action.requiresApproval = true;
    action.stepsSource = RuleStepsSource::orlo;
    action.stepsPending = false;
    return action;
}

QCoro::Task<bool> DecisionEditState::persistActions(Decision decision, QList<DecisionAction> actions, PersistOptions options)
{
    const QPointer<DecisionEditState> self(this);
    const QList<DecisionAction> before = decision.actions;
    if (options.optimistic) {
        const Decision base = decision_ ? *decision_ : decision;
        setDecision(base.copyWith({ .actions = actions }));
    }
    ++writeCounter;
    DecisionActionsSave result;
    try {
        result = co_await repository_->updateDecisionActions(actions, decision.id, options.reconfirmActionId);
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionEditState] Saving actions failed: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return false;
    if (result.decision) {
        QHash<QString, QString> proseBefore;
        for (const DecisionAction& action : before) {
            if (action.id)
                proseBefore.insert(*action.id, action.prose);
        }
        const QDateTime deadline = now().addMSecs(kWrittenReadingMs);
        for (const DecisionAction& action : result.decision->actions) {
            // A new action had no sentence before the write.
            if (action.id && action.stepsPending
                && (!proseBefore.contains(*action.id) || proseBefore.value(*action.id) != action.prose))
                readingDeadlines.insert(*action.id, deadline);
        }
        setDecision(result.decision->keepingReadsOf(decision_));
        runWatch();
        if (!options.quiet)
            toast(editToastSuccess, QStringLiteral("Saved"));
        co_return true;
    }
    if (options.optimistic) {
        const Decision base = decision_ ? *decision_ : decision;
        setDecision(base.copyWith({ .actions = before }));
    }
    if (result.stale) {
        toast(editToastInfo, QString::fromUtf8(kEditStateChangedElsewhere));
    } else if (result.refusal && options.autonomyActionId) {
        refusals.insert(*options.autonomyActionId, *result.refusal);
        emit changed();
    } else {
        toast(editToastError, QStringLiteral("Couldn't save"), QString::fromUtf8(kEditStateTryAgain));
        co_return false;
    }
    co_await runQuietReload();
    co_return false;
}

QCoro::Task<> DecisionEditState::addAction(QString text)
{
    const QString prose = text.trimmed();
    if (prose.isEmpty() || busy.contains(QStringLiteral("draft")) || !decision_)
        co_return;
    const QPointer<DecisionEditState> self(this);
    busy.insert(QStringLiteral("draft"));
    emit changed();
    const Decision decision = *decision_;
    QList<DecisionAction> actions = decision.actions;
    actions.append(newAction(decision, prose));
    // Named, not a braced temporary: this compiler destroys temporaries of a co_await twice.
    const PersistOptions options { .optimistic = false };
    const bool stored = co_await persistActions(decision, actions, options);
    if (!self)
        co_return;
    busy.remove(QStringLiteral("draft"));
    if (stored)
        newActionOpen = false;
    emit changed();
}

QCoro::Task<> DecisionEditState::saveActionSentence(int index, QString text)
{
    if (!decision_ || index < 0 || index >= decision_->actions.size())
        co_return;
    const QString prose = text.trimmed();
    const DecisionAction action = decision_->actions[index];
    if (prose.isEmpty() || prose == action.prose || !action.id || busy.contains(*action.id))
        co_return;
    const QPointer<DecisionEditState> self(this);
    const QString id = *action.id;
    busy.insert(id);
    emit changed();
    const Decision decision = *decision_;
    QList<DecisionAction> actions = decision.actions;
    actions[index] = action.copyWith({ .prose = prose });
    const PersistOptions options { .optimistic = false };
    co_await persistActions(decision, actions, options);
    if (!self)
        co_return;
    busy.remove(id);
    emit changed();
}

QCoro::Task<> DecisionEditState::setActionAutonomy(int index, bool requiresApproval, std::optional<int> bar)
{
    if (!decision_ || index < 0 || index >= decision_->actions.size())
        co_return;
    const DecisionAction action = decision_->actions[index];
    // An action does not run on its own before its steps are known.
    if (!requiresApproval && action.stepsPending)
        co_return;
    const bool reconfirm = !requiresApproval && action.goAheadVoided;
    const std::optional<int> wantedBar = requiresApproval ? std::nullopt : bar;
    if (!reconfirm && action.requiresApproval == std::optional<bool>(requiresApproval) && action.autoSendMinConfidence == wantedBar)
        co_return;
    const QPointer<DecisionEditState> self(this);
    if (action.id) {
        busy.insert(*action.id);
        refusals.remove(*action.id);
    }
    const Decision decision = *decision_;
    QList<DecisionAction> actions = decision.actions;
    DecisionAction::Changes changes { .requiresApproval = requiresApproval, .goAheadVoided = false, .clearAsksBecause = true };
    if (wantedBar)
        changes.autoSendMinConfidence = wantedBar;
    else
        changes.clearBar = true;
    actions[index] = action.copyWith(changes);
    const PersistOptions options { .autonomyActionId = action.id, .quiet = true,
                                   .reconfirmActionId = reconfirm ? action.id : std::nullopt };
    co_await persistActions(decision, actions, options);
    if (!self)
        co_return;
    if (action.id)
        busy.remove(*action.id);
    emit changed();
}

QCoro::Task<> DecisionEditState::setActionSteps(DecisionAction action, QList<RuleActionStep> steps)
{
    if (!action.id || busy.contains(*action.id) || !decision_)
        co_return;
    const QPointer<DecisionEditState> self(this);
    const QString id = *action.id;
    const auto replaced = [&id](const Decision& decision, const DecisionAction& with, bool keepOutcomes) {
        QList<DecisionAction> actions = decision.actions;
        for (DecisionAction& each : actions) {
            if (each.id == id) {
                DecisionAction next = with;
                if (keepOutcomes && !next.outcomes)
                    next.outcomes = each.outcomes;
                each = next;
            }
        }
        return decision.copyWith({ .actions = actions });
    };
    busy.insert(id);
    setDecision(replaced(*decision_, action.copyWith({ .steps = steps, .stepsSource = RuleStepsSource::operator_, .stepsPending = false }), false));
    ++writeCounter;
    ActionStepsSave result;
    try {
        result = co_await repository_->updateActionSteps(id, action, decisionId_, steps);
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionEditState] Saving steps failed: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    busy.remove(id);
    if (result.action) {
        if (decision_)
            setDecision(replaced(*decision_, *result.action, true));
        co_return;
    }
    // Nothing was stored: the refused steps leave the screen before anything else happens.
    if (decision_)
        setDecision(replaced(*decision_, action, false));
    if (result.conflict) {
        toast(editToastInfo, QString::fromUtf8(kEditStateChangedElsewhere));
        co_await runQuietReload();
        co_return;
    }
    toast(editToastError, QStringLiteral("Couldn't save that step"),
          result.message ? QStringLiteral("That step can't be added to this decision.") : QString::fromUtf8(kEditStateTryAgain));
}

QCoro::Task<> DecisionEditState::reorderAction(int from, int to)
{
    if (!decision_ || from == to || to < 0 || to >= decision_->actions.size() || from < 0 || from >= decision_->actions.size())
        co_return;
    const Decision decision = *decision_;
    QList<DecisionAction> actions = decision.actions;
    actions.move(from, to);
    const QList<DecisionAction> ordered = resequence(actions);
    const PersistOptions options;
    co_await persistActions(decision, ordered, options);
}

QCoro::Task<> DecisionEditState::deleteAction(int index)
{
    if (!decision_ || index < 0 || index >= decision_->actions.size())
        co_return;
    const Decision decision = *decision_;
    QList<DecisionAction> actions = decision.actions;
    actions.removeAt(index);
    const QList<DecisionAction> ordered = resequence(actions);
    const PersistOptions options;
    co_await persistActions(decision, ordered, options);
}

QCoro::Task<> DecisionEditState::setTellsNow(bool now)
{
    if (!decision_ || tellsBusy() || decision_->tellsNow() == now)
        co_return;
    const QPointer<DecisionEditState> self(this);
    tellWriting = true;
    emit changed();
    try {
        const bool addNew = now && !decision_->hasTell();
        QStringList flipping;
        for (const DecisionAction& action : decision_->actions) {
            if (action.id && editStateFlips(action, now, addNew))
                flipping.append(*action.id);
        }
        if (addNew && flipping.isEmpty()) {
            const QString tellMe = QStringLiteral("Tell me right away.");
            co_await addAction(tellMe);
        } else {
            for (const QString& id : flipping) {
                if (!self || !decision_)
                    break;
                std::optional<DecisionAction> current;
                for (const DecisionAction& action : decision_->actions) {
                    if (action.id == id)
                        current = action;
                }
                if (!current || !editStateFlips(*current, now, addNew))
                    continue;
                const DecisionAction flipping = *current;
                const QList<RuleActionStep> steps = flipping.stepsWithTell(now ? TellChoice::now : TellChoice::list);
                co_await setActionSteps(flipping, steps);
            }
        }
    } catch (const std::exception& error) {
        qCWarning(lcDecisions).noquote() << QStringLiteral("[DecisionEditState] Changing how Orlo tells you failed: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    tellWriting = false;
    emit changed();
}
