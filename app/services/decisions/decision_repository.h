// The client of the back end's decision endpoints: list, read, update, delete and create rules, save a
// rule's actions or one action's steps, read a rule's runs and its scope options. Holds no state; each
// page makes its own. Every failure becomes a typed result (none, false, an empty page or feed, a save
// record with `stale`, `refusal`, `conflict` or `message`); only getDecisions passes errors on. Log lines
// begin "[DecisionRepository]".
//
// Ids go into paths as one encoded segment, and an id of the wrong shape (empty, a dot segment, a slash,
// blanks or control characters, over 200 characters) sends nothing and gives the failure result. A list
// entry that does not read is skipped and logged instead of failing the whole page.
#pragma once

#include "models/decision.h"
#include "models/decision_scope_options.h"
#include "models/pagination.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class HttpClient;

struct DecisionActionsSave {
    std::optional<Decision> decision;
    std::optional<QString> refusal; // 403 owner_only: the server's words
    bool stale = false;             // 409 stale
};

struct ActionStepsSave {
    std::optional<DecisionAction> action;
    bool conflict = false;          // 409: what the page last read is no longer what the server holds
    std::optional<QString> message; // 400: the server's words
};

// One rule's read, telling a rule that is not there (404, 410, an id of the wrong shape) from a read that
// failed for any other reason.
struct DecisionRead {
    std::optional<Decision> decision;
    bool notFound = false;
};

struct RuleCreated {
    QString id;
    std::optional<QString> approvalNote;
};

struct DecisionUpdate {
    std::optional<QString> condition;
    std::optional<QStringList> boundTo;
    bool everywhere = false;
    std::optional<DecisionStatus> status;
    std::optional<int> relevanceScore;
};

struct RuleDraft {
    QStringList actionProse;
    QStringList boundTo;
    QString condition;
    bool filtersOut = false;
    std::optional<bool> requiresApproval;
    std::optional<QString> starterKey;
};

class DecisionRepository {
public:
    DecisionRepository();
    explicit DecisionRepository(HttpClient& http);

    // Whether an id may go into a path.
    static bool isUsableId(const QString& id);

    // Throws on a failed request, an answer that is not "success" or one of the wrong shape (after logging).
    QCoro::Task<PaginatedResponse<Decision>> getDecisions(PaginationParams params, std::optional<QString> status = std::nullopt);
    QCoro::Task<std::optional<Decision>> getDecision(QString id);
    QCoro::Task<DecisionRead> readDecision(QString id);
    QCoro::Task<DecisionExecutionFeed> getDecisionExecutionsPage(QString id, int page);
    QCoro::Task<std::optional<DecisionScopeOptions>> getScopeOptions(QString decisionId);
    QCoro::Task<std::optional<Decision>> toggleDecisionStatus(QString id, DecisionStatus status);
    QCoro::Task<std::optional<Decision>> updateDecision(QString id, DecisionUpdate update);
    QCoro::Task<DecisionActionsSave> updateDecisionActions(QList<DecisionAction> actions, QString decisionId,
                                                           std::optional<QString> reconfirmActionId = std::nullopt);
    QCoro::Task<ActionStepsSave> updateActionSteps(QString actionId, DecisionAction asRead, QString decisionId,
                                                   QList<RuleActionStep> steps);
    QCoro::Task<bool> deleteDecision(QString id);
    // `nowMicros` makes the row key of the commit form (default: the current time).
    QCoro::Task<std::optional<RuleCreated>> createRule(RuleDraft draft, std::optional<qint64> nowMicros = std::nullopt);

private:
    HttpClient* http_;
};
