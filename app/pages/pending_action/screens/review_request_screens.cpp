#include "pages/pending_action/screens/review_request_screens.h"

#include "pages/pending_action/pending_action_detail_host.h"
#include "pages/pending_action/pending_action_screens.h"
#include "pages/pending_action/screens/review_screen_parts.h"
#include "services/http/api_http_client.h"
#include "services/questions/question_answer_api.h"
#include "theme/app_icons.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/pending_action_status.h"
#include "utils/url_helpers.h"
#include "view_models/pending_action/review_request_view.h"
#include "widgets/decisions/decision_group_card.h"
#include "widgets/questions/inline_question_answers.h"

#include <QHBoxLayout>
#include <QPointer>

using namespace review_parts;

GoalDecisionGroupsCache& GoalDecisionGroupsCache::of(QWidget* page)
{
    static const QString name = QStringLiteral("goalDecisionGroupsCache");
    if (auto* cache = page->findChild<GoalDecisionGroupsCache*>(name, Qt::FindDirectChildrenOnly))
        return *cache;
    auto* cache = new GoalDecisionGroupsCache(page);
    cache->setObjectName(name);
    return *cache;
}

namespace review_request_screens {

namespace {

QString requestStatus(const QJsonObject& row)
{
    return row.value(QStringLiteral("status")).toString();
}

bool requestSettled(const QJsonObject& row)
{
    return isSettled(requestStatus(row), canRetryOf(row));
}

std::optional<QString> requestDetailLine(const QJsonValue& body)
{
    const QJsonValue message = body.toObject().value(QStringLiteral("message"));
    const QString text = message.isString() ? message.toString().trimmed() : QString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

QCoro::Task<> saveGoalTicks(PendingActionDetailHost* host, QPointer<QWidget> page)
{
    if (!page || host->submitting())
        co_return;
    const QJsonArray ticks = goalDecisionTicks(GoalDecisionGroupsCache::of(page).groups);
    host->setSubmitting(true);
    const QString path = QString::fromUtf8("/pending-actions/") + url::pathSegment(host->pageId()) + QString::fromUtf8("/approve");
    QJsonObject body;
    body.insert(QLatin1String("decisionTicks"), ticks);
    const HttpResponse response = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body);
    if (!page)
        co_return;
    if (response.isSuccess()) {
        showSuccess(page, QString::fromUtf8("Saved"), requestDetailLine(response.data()));
        co_await host->loadPendingAction(false);
    } else {
        qCInfo(lcHitl) << "saving goal decision ticks failed:" << response.status;
        host->refreshIfOutcome(response);
        host->showApproveError(response, QString::fromUtf8("Couldn't save these decisions"));
    }
    if (page)
        host->setSubmitting(false);
}

QCoro::Task<> openConnectorReview(PendingActionDetailHost* host, QPointer<QWidget> page, QString connectionId)
{
    Router* router = page ? Router::of(page) : nullptr;
    if (!router)
        co_return;
    co_await router->push(QString::fromUtf8("/settings/accounts/review/") + url::pathSegment(connectionId));
    if (page)
        co_await host->loadPendingAction(true);
}

QCoro::Task<> onQuestionAnswered(PendingActionDetailHost* host, QPointer<QWidget> page, QuestionAnswerResult result)
{
    if (!page)
        co_return;
    if (result.ok && result.stale)
        showInfo(page, result.message);
    else if (result.ok)
        showSuccess(page, result.message);
    else if (result.notAllowed || result.gone)
        showInfo(page, result.message);
    else
        showError(page, QString::fromUtf8("That didn't go through"), result.message);
    if (result.ok || result.gone || result.cellChanged)
        co_await host->loadPendingAction(true);
}

QWidget* requestBlockLine(const QString& line)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    ThemedLabel* icon = text(QString(QChar(AppIcons::kInfo)), Ink::secondary);
    icon->setWordWrap(false);
    icon->setFont(AppIcons::glyphFont(15));
    layout->addWidget(icon, 0, Qt::AlignTop);
    ThemedLabel* words = text(line, Ink::secondary);
    words->setObjectName(QStringLiteral("questionClosingLine"));
    layout->addWidget(words, 1);
    return box;
}

} // namespace

QList<DecisionGroupDto>& goalGroupsFor(PendingActionDetailHost& host, const QJsonObject& row)
{
    GoalDecisionGroupsCache& cache = GoalDecisionGroupsCache::of(host.pageWidget());
    QString rowId = row.value(QStringLiteral("id")).isUndefined() || row.value(QStringLiteral("id")).isNull()
        ? host.pageId()
        : review_text::textOf(row.value(QStringLiteral("id")));
    if (cache.held && cache.rowId == rowId)
        return cache.groups;
    cache.held = true;
    cache.rowId = rowId;
    cache.groups = goalDecisionGroupsOf(row);
    cache.expanded.clear();
    return cache.groups;
}

QWidget* goalDecisionsReview(PendingActionDetailHost& host, const QJsonObject& row)
{
    const bool settled = requestSettled(row);
    const bool retiring = pendingPayloadOf(row).value(QStringLiteral("kind")).toString() == QLatin1String("delete");
    QList<DecisionGroupDto> noGroups;
    QList<DecisionGroupDto>& groups = retiring ? noGroups : goalGroupsFor(host, row);
    const GoalDecisionsView view = GoalDecisionsView::fromRow(row, groups);

    QList<QWidget*> blocks { host.actionTypeHeader(view.headerTitle, glyph("check"), QString(), requestStatus(row)) };
    ThemedLabel* explanation = text(view.explanation, Ink::secondary);
    explanation->setObjectName(QStringLiteral("goalExplanation"));
    blocks << bordered(column({ text(view.goalName, Ink::primary, 0, 600), explanation }, 6));

    if (view.retiring) {
        for (const GoalDecisionsView::RetiredDecision& decision : view.decisions) {
            QList<QWidget*> parts { text(decision.condition, Ink::primary) };
            if (!decision.note.isEmpty())
                parts << text(decision.note, Ink::secondary, 12.5);
            blocks << bordered(column(parts, 4));
        }
    } else {
        QWidget* page = host.pageWidget();
        GoalDecisionGroupsCache& cache = GoalDecisionGroupsCache::of(page);
        PendingActionDetailHost* hostPtr = &host;
        for (int g = 0; g < groups.size(); ++g) {
            DecisionGroupCardParams params;
            params.group = groups[g];
            params.readOnly = settled || host.submitting();
            params.expanded = cache.expanded.contains(groups[g].key);
            params.onToggle = [hostPtr, page, g](int index) {
                QList<DecisionGroupDto>& held = GoalDecisionGroupsCache::of(page).groups;
                if (g < held.size() && index < held[g].rows.size()) {
                    held[g].rows[index].ticked = !held[g].rows[index].ticked;
                    hostPtr->rebuild();
                }
            };
            params.onAcceptAll = [hostPtr, page, g] {
                QList<DecisionGroupDto>& held = GoalDecisionGroupsCache::of(page).groups;
                if (g >= held.size())
                    return;
                for (DecisionRowDto& decision : held[g].rows)
                    decision.ticked = true;
                hostPtr->rebuild();
            };
            params.onExpand = [hostPtr, page, key = groups[g].key] {
                GoalDecisionGroupsCache::of(page).expanded.insert(key);
                hostPtr->rebuild();
            };
            auto* card = new DecisionGroupCard(params);
            card->setObjectName(QStringLiteral("goal-") + groups[g].key);
            blocks << card;
        }
    }

    if (settled) {
        blocks << host.alreadyProcessedCard(requestStatus(row));
    } else if (view.retiring) {
        PendingActionDetailHost* hostPtr = &host;
        blocks << host.approveRejectRow(view.approveLabel, true,
            [hostPtr] { ErrorHooks::guardDetached(hostPtr->approveGeneralized(QStringLiteral("Archived"), true)); });
    } else {
        PendingActionDetailHost* hostPtr = &host;
        QPointer<QWidget> page = host.pageWidget();
        blocks << host.approveRejectRow(view.approveLabel, view.approveEnabled,
            [hostPtr, page] { ErrorHooks::guardDetached(saveGoalTicks(hostPtr, page)); });
    }
    return host.pageListView(blocks);
}

QWidget* connectorRulesReview(PendingActionDetailHost& host, const QJsonObject& row)
{
    const ConnectorRulesView view = ConnectorRulesView::fromRow(row);
    ThemedLabel* sentence = text(view.sentence, Ink::secondary);
    sentence->setObjectName(QStringLiteral("connectorSentence"));
    QList<QWidget*> blocks { host.actionTypeHeader(QStringLiteral("Decisions to review"), glyph("connect"), QString(), requestStatus(row)),
        bordered(column({ text(view.name, Ink::primary, 0, 600), sentence }, 6)) };
    if (requestSettled(row)) {
        blocks << host.alreadyProcessedCard(requestStatus(row));
    } else if (!view.connectionId.isEmpty()) {
        PrimaryButtonParams params;
        params.text = host.primaryLabel(QStringLiteral("Review suggestions"));
        PendingActionDetailHost* hostPtr = &host;
        QPointer<QWidget> page = host.pageWidget();
        params.onPressed = [hostPtr, page, id = view.connectionId] { ErrorHooks::guardDetached(openConnectorReview(hostPtr, page, id)); };
        auto* button = new PrimaryButton(params);
        button->setAccessibleName(params.text);
        button->setObjectName(QStringLiteral("connectorReview"));
        blocks << host.withRetryNotice(new ButtonRow({ button }));
    }
    return host.pageListView(blocks);
}

QWidget* deepDiveRequest(PendingActionDetailHost& host, const QJsonObject& row)
{
    const DeepDiveView view = DeepDiveView::fromRow(row);
    QList<QWidget*> parts { text(view.body) };
    if (!view.context.isEmpty())
        parts << sectionLabel(QStringLiteral("What I noticed")) << text(view.context, Ink::secondary);
    QList<QWidget*> blocks { host.actionTypeHeader(view.title, glyph("search"), QString(), requestStatus(row)), bordered(column(parts, 10)) };
    if (requestSettled(row))
        blocks << host.alreadyProcessedCard(requestStatus(row));
    else
        blocks << host.approveRejectRow(QStringLiteral("Approve"));
    return host.pageListView(blocks);
}

QWidget* memoryConflict(PendingActionDetailHost& host, const QJsonObject& row)
{
    const MemoryConflictView view = MemoryConflictView::fromRow(row);
    const std::optional<QString> path = QuestionAnswerApi::pathFor(row.value(QStringLiteral("actionType")).toString(), host.pageId());
    QList<QWidget*> parts;
    if (!view.body.isEmpty())
        parts << text(view.body);
    if (view.pending && path) {
        PendingActionDetailHost* hostPtr = &host;
        QPointer<QWidget> page = host.pageWidget();
        InlineQuestionAnswersParams params;
        params.answerPath = *path;
        params.payload = pendingPayloadOf(row);
        params.onResult = [hostPtr, page](const QuestionAnswerResult& result) {
            ErrorHooks::guardDetached(onQuestionAnswered(hostPtr, page, result));
        };
        if (QWidget* answers = InlineQuestionAnswers::create(params))
            parts << answers;
    } else {
        parts << requestBlockLine(view.closingLine);
    }
    return host.pageListView({ host.actionTypeHeader(view.title, glyph("ask"), QString(), QString()), bordered(column(parts, 12)) });
}

void install()
{
    PendingActionScreens::forType(QStringLiteral("GOAL_DECISIONS_REVIEW")) = &goalDecisionsReview;
    PendingActionScreens::forType(QStringLiteral("CONNECTOR_RULES_REVIEW")) = &connectorRulesReview;
    PendingActionScreens::forType(QStringLiteral("DEEP_DIVE_REQUEST")) = &deepDiveRequest;
    PendingActionScreens::forType(QStringLiteral("MEMORY_CONFLICT")) = &memoryConflict;
}

} // namespace review_request_screens
