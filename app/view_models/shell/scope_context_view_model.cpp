#include "view_models/shell/scope_context_view_model.h"

#include "config/service_locator.h"
#include "services/auth/auth_service.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace {

QString scopeContextTokenText(const std::optional<QString>& token)
{
    return token ? *token : QStringLiteral("null");
}

// Runs work nobody waits for; a failure becomes a log line.
QCoro::Task<> scopeContextDetached(QCoro::Task<> task, QString what)
{
    try {
        co_await task;
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("[ScopeContext] ") + what + QStringLiteral(" failed: ") + exceptionText(std::current_exception());
    }
}

} // namespace

ScopeContextViewModel::ScopeContextViewModel(QObject* parent)
    : ChangeNotifier(parent)
{
}

ScopeContextViewModel::~ScopeContextViewModel() = default;

QString ScopeContextViewModel::prefsKey()
{
    const std::optional<QString> leaderId = AuthService::instance().confirmedLeaderId();
    if (!leaderId || leaderId->isEmpty())
        return QString::fromLatin1(kOwnWorkspaceKey);
    return QStringLiteral("scope.") + *leaderId + QStringLiteral(".currentSubjectId");
}

QString ScopeContextViewModel::labelKey()
{
    return prefsKey() + QStringLiteral(".label");
}

const DashboardPick* ScopeContextViewModel::findPick(const QString& token) const
{
    for (const DashboardPickGroup& band : bands_) {
        for (const DashboardPick& pick : band.items) {
            if (pick.token == token)
                return &pick;
        }
    }
    return nullptr;
}

std::optional<DashboardPick> ScopeContextViewModel::currentPick() const
{
    if (!currentToken_)
        return std::nullopt;
    if (const DashboardPick* pick = findPick(*currentToken_))
        return *pick;
    DashboardPick made;
    made.token = *currentToken_;
    made.label = currentLabel_.value_or(QString());
    return made;
}

std::optional<QString> ScopeContextViewModel::currentSubjectId() const
{
    return DashboardPick::subjectIdOf(currentToken_);
}

std::optional<Subject> ScopeContextViewModel::currentSubject() const
{
    const std::optional<QString> id = currentSubjectId();
    if (!id)
        return std::nullopt;
    for (const Subject& subject : operatesSubjects_) {
        if (subject.id == *id)
            return subject;
    }
    return std::nullopt;
}

bool ScopeContextViewModel::hasPicks() const
{
    return !bands_.isEmpty() || currentToken_.has_value();
}

QCoro::Task<> ScopeContextViewModel::restoreFromStorage()
{
    if (restoring_)
        co_return;
    restoring_ = true;
    const int generation = generation_;
    QPointer<ScopeContextViewModel> self(this);
    Preferences& prefs = Preferences::instance();
    const QString key = prefsKey();
    if (generation_ != generation)
        co_return;
    const std::optional<QString> stored = prefs.string(key);
    const std::optional<QString> token = DashboardPick::upgradeLegacy(stored);
    currentToken_ = token;
    currentLabel_ = prefs.string(key + QStringLiteral(".label"));
    if (token && token != stored)
        prefs.setString(key, *token);
    qCDebug(lcShell).noquote() << QStringLiteral("[ScopeContext] Restored from storage (") + key + QStringLiteral("): ") + scopeContextTokenText(token);
    pushToOrchestrator(currentToken_);
    notifyListeners();
    std::exception_ptr failure;
    try {
        co_await loadAvailable();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && self->generation_ == generation)
        self->restoring_ = false;
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ScopeContextViewModel::loadAvailable()
{
    const int generation = generation_;
    QPointer<ScopeContextViewModel> self(this);
    // Both reads are under way before either is awaited.
    QCoro::Task<QList<Subject>> subjectsRead = scopes_.fetchOperatesSubjects();
    QCoro::Task<std::optional<DashboardPickOptions>> optionsRead = scopes_.fetchPickOptions();
    QList<Subject> subjects = co_await subjectsRead;
    std::optional<DashboardPickOptions> options = co_await optionsRead;
    if (!self || self->generation_ != generation)
        co_return;
    operatesSubjects_ = std::move(subjects);
    if (options) {
        bands_ = options->groups;
        untaggedCount_ = options->untaggedCount;
    }
    if (currentToken_ && options) {
        const DashboardPick* pick = findPick(*currentToken_);
        if (!pick) {
            const QString stale = *currentToken_;
            co_await dropStalePick(stale);
            co_return;
        }
        const QString label = pick->label;
        co_await saveLabel(label);
        if (!self)
            co_return;
    }
    notifyListeners();
}

QCoro::Task<> ScopeContextViewModel::dropStalePick(QString token)
{
    if (currentToken_ != token)
        co_return;
    const QString key = prefsKey();
    if (currentToken_ != token)
        co_return;
    currentToken_.reset();
    currentLabel_.reset();
    qCDebug(lcShell).noquote() << QStringLiteral("[ScopeContext] Cleared stale pick ") + token;
    pushToOrchestrator(std::nullopt);
    notifyListeners();
    Preferences::instance().remove(key);
    Preferences::instance().remove(key + QStringLiteral(".label"));
}

QCoro::Task<> ScopeContextViewModel::setCurrentToken(std::optional<QString> token)
{
    if (token && token->isEmpty())
        token.reset();
    const QString key = prefsKey();
    const QString labelKey = key + QStringLiteral(".label");
    currentToken_ = token;
    if (!token) {
        currentLabel_.reset();
    } else {
        const DashboardPick* pick = findPick(*token);
        currentLabel_ = pick ? pick->label : QString();
    }
    notifyListeners();
    pushToOrchestrator(token);
    Preferences& prefs = Preferences::instance();
    if (!token) {
        prefs.remove(key);
        prefs.remove(labelKey);
        qCDebug(lcShell).noquote() << QStringLiteral("[ScopeContext] Cleared current pick");
        co_return;
    }
    prefs.setString(key, *token);
    // A label saved for an earlier pick does not name this one.
    if (currentLabel_ && !currentLabel_->isEmpty())
        prefs.setString(labelKey, *currentLabel_);
    else
        prefs.remove(labelKey);
    qCDebug(lcShell).noquote() << QStringLiteral("[ScopeContext] Set current pick: ") + *token;
}

void ScopeContextViewModel::pushToOrchestrator(const std::optional<QString>& token)
{
    WidgetOrchestratorPort* orchestrator = ServiceLocator::instance().widgetOrchestrator();
    if (!orchestrator)
        return;
    QPointer<ScopeContextViewModel> self(this);
    orchestrator->setScopeRefusalHandler([self](const QString& refused) {
        if (self)
            self->onPickRefused(refused);
    });
    scopeContextDetached(orchestrator->setScope(token), QStringLiteral("Scope push"));
}

void ScopeContextViewModel::onPickRefused(const QString& token)
{
    scopeContextDetached(refusePick(token), QStringLiteral("Refused pick reload"));
}

QCoro::Task<> ScopeContextViewModel::refusePick(QString token)
{
    QPointer<ScopeContextViewModel> self(this);
    co_await dropStalePick(token);
    if (!self)
        co_return;
    co_await loadAvailable();
}

QCoro::Task<> ScopeContextViewModel::saveLabel(QString label)
{
    if (label.isEmpty() || label == currentLabel_)
        co_return;
    const int generation = generation_;
    const QString key = labelKey();
    if (generation_ != generation)
        co_return;
    currentLabel_ = label;
    Preferences::instance().setString(key, label);
}

QCoro::Task<> ScopeContextViewModel::onActiveTeamChanged()
{
    ++generation_;
    restoring_ = false;
    currentToken_.reset();
    currentLabel_.reset();
    bands_.clear();
    operatesSubjects_.clear();
    untaggedCount_ = 0;
    pushToOrchestrator(std::nullopt);
    notifyListeners();
    co_await restoreFromStorage();
}

QCoro::Task<> ScopeContextViewModel::refreshAfterCoverageChange()
{
    QPointer<ScopeContextViewModel> self(this);
    co_await loadAvailable();
    if (!self || !self->currentToken_)
        co_return;
    QPointer<WidgetOrchestratorPort> orchestrator = ServiceLocator::instance().widgetOrchestrator();
    if (!orchestrator)
        co_return;
    try {
        co_await orchestrator->refetchUnderPick();
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("[ScopeContext] Refetch under pick failed: ") + exceptionText(std::current_exception());
    }
}

QCoro::Task<Subject> ScopeContextViewModel::addOperates(NewSubject subject)
{
    QPointer<ScopeContextViewModel> self(this);
    const bool nested = subject.insideId.has_value();
    Subject created = co_await scopes_.addOperates(std::move(subject));
    if (self) {
        if (nested)
            co_await refreshAfterCoverageChange();
        else
            co_await loadAvailable();
    }
    co_return created;
}

QCoro::Task<Subject> ScopeContextViewModel::renameOperates(QString subjectId, QString name)
{
    QPointer<ScopeContextViewModel> self(this);
    Subject changed = co_await scopes_.renameOperates(subjectId, name);
    if (self)
        co_await loadAvailable();
    co_return changed;
}

QCoro::Task<> ScopeContextViewModel::setInside(QString subjectId, std::optional<QString> insideId)
{
    QPointer<ScopeContextViewModel> self(this);
    co_await scopes_.setInside(subjectId, insideId);
    if (self)
        co_await refreshAfterCoverageChange();
}

QCoro::Task<> ScopeContextViewModel::removeOperates(QString subjectId)
{
    QPointer<ScopeContextViewModel> self(this);
    co_await scopes_.removeOperates(subjectId);
    if (self)
        co_await loadAvailable();
}

QCoro::Task<> ScopeContextViewModel::setFinished(QString subjectId, std::optional<QString> completedOn)
{
    QPointer<ScopeContextViewModel> self(this);
    const bool clear = !completedOn.has_value();
    co_await scopes_.setDates(subjectId, clear, completedOn);
    if (self)
        co_await loadAvailable();
}

QCoro::Task<> ScopeContextViewModel::renameKind(QString from, QString to, std::optional<QString> plural)
{
    QPointer<ScopeContextViewModel> self(this);
    co_await scopes_.renameKind(from, to, plural);
    if (self)
        co_await loadAvailable();
}
