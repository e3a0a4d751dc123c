#include "view_models/pending_action/review_request_view.h"

#include "utils/connector_name.h"
#include "utils/item_words.h"
#include "utils/pending_action_status.h"
#include "view_models/pending_action/budget_review_view.h"

#include <cmath>

using review_text::textAt;

GoalDecisionsView GoalDecisionsView::fromRow(const QJsonObject& row, const QList<DecisionGroupDto>& groups)
{
    const QJsonObject payload = pendingPayloadOf(row);
    const QJsonValue kind = payload.value(QStringLiteral("kind"));
    GoalDecisionsView view;
    view.retiring = kind.isString() && kind.toString() == QLatin1String("delete");
    view.goalName = textAt(payload, QStringLiteral("goalName"));
    if (view.goalName.isEmpty())
        view.goalName = QStringLiteral("Your goal");

    if (view.retiring) {
        const QJsonValue reason = payload.value(QStringLiteral("reason"));
        view.headerTitle = goalRetiredTitle(reason.isString() ? std::optional(reason.toString()) : std::nullopt);
        for (const QJsonValue& entry : payload.value(QStringLiteral("decisions")).toArray()) {
            if (!entry.isObject())
                continue;
            const QJsonObject decision = entry.toObject();
            const bool keeps = decision.value(QStringLiteral("keepsRule")).toBool(false);
            view.keeping += keeps ? 1 : 0;
            view.decisions.append({ textAt(decision, QStringLiteral("condition")), keeps ? textAt(decision, QStringLiteral("note")) : QString() });
        }
        if (view.keeping > 0) {
            view.explanation = QStringLiteral("These decisions were set up for this goal. Approve archives the ones that only served it; "
                                              "the ones that also serve another goal stay on. Decline to keep everything as it is.");
            view.approveLabel = QStringLiteral("Confirm");
        } else {
            view.explanation = QStringLiteral("These decisions were set up for this goal. Approve to archive them; decline to keep them running.");
            view.approveLabel = QStringLiteral("Archive them");
        }
        return view;
    }

    view.headerTitle = QStringLiteral("New decisions for your goal");
    view.explanation = QStringLiteral("Tick the decisions you want. Approve saves the ticked ones; the rest are dropped.");
    for (const DecisionGroupDto& group : groups) {
        view.total += int(group.rows.size());
        view.ticked += group.tickedCount();
    }
    view.approveEnabled = view.ticked > 0;
    view.approveLabel = view.ticked > 0 ? QStringLiteral("Save %1 of %2").arg(view.ticked).arg(view.total) : QStringLiteral("Nothing ticked");
    return view;
}

QList<DecisionGroupDto> goalDecisionGroupsOf(const QJsonObject& row)
{
    QList<DecisionGroupDto> groups;
    for (const QJsonValue& entry : pendingPayloadOf(row).value(QStringLiteral("wireGroups")).toArray())
        if (entry.isObject())
            groups.append(DecisionGroupDto::fromJson(entry.toObject()));
    return groups;
}

QJsonArray goalDecisionTicks(const QList<DecisionGroupDto>& groups)
{
    QJsonArray ticks;
    for (const DecisionGroupDto& group : groups)
        for (const DecisionRowDto& decision : group.rows)
            ticks.append(QJsonObject { { QStringLiteral("rowKey"), decision.rowKey }, { QStringLiteral("ticked"), decision.ticked } });
    return ticks;
}

ConnectorRulesView ConnectorRulesView::fromRow(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    ConnectorRulesView view;
    view.connectionId = textAt(payload, QStringLiteral("connectionId"));
    view.name = prettyConnectorName(textAt(payload, QStringLiteral("provider")));
    const QJsonValue count = payload.value(QStringLiteral("ruleCount"));
    if (count.isDouble() && std::isfinite(count.toDouble()))
        view.ruleCount = int(std::clamp(std::trunc(count.toDouble()), -1e9, 1e9));
    if (view.ruleCount <= 0)
        view.sentence = QStringLiteral("I suggested decisions for %1. Open them to choose which ones to turn on.").arg(view.name);
    else
        view.sentence = QStringLiteral("I suggested %1 %2 for %3. Open them to choose which ones to turn on.")
                            .arg(view.ruleCount)
                            .arg(view.ruleCount == 1 ? QStringLiteral("decision") : QStringLiteral("decisions"), view.name);
    return view;
}

DeepDiveView DeepDiveView::fromRow(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    DeepDiveView view;
    view.title = textAt(payload, QStringLiteral("title"));
    if (view.title.isEmpty())
        view.title = QStringLiteral("Worth a deeper look?");
    view.body = textAt(payload, QStringLiteral("body"));
    if (view.body.isEmpty())
        view.body = QStringLiteral("This looks worth digging into. Want me to handle emails like this? I'll look up the sender, add them as a "
                                   "lead, and start a follow-up plan. Each step still comes to you first.");
    view.context = textAt(payload, QStringLiteral("context"));
    return view;
}

QString memoryConflictClosingLine(const QString& status, const QJsonObject& payload)
{
    if (status != QLatin1String("RESOLVED"))
        return QStringLiteral("This question is no longer open.");
    if (payload.value(QStringLiteral("changed")).toBool(false))
        return QStringLiteral("Those notes changed since I asked, so I left them as they are.");
    const QString answer = payload.value(QStringLiteral("answer")).toString();
    if (answer == QLatin1String("newer"))
        return QStringLiteral("I went with the newer one.");
    if (answer == QLatin1String("older"))
        return QStringLiteral("I went with the earlier one.");
    if (answer == QLatin1String("both"))
        return QStringLiteral("I kept both.");
    return QStringLiteral("This is sorted.");
}

MemoryConflictView MemoryConflictView::fromRow(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    const QString status = textAt(row, QStringLiteral("status"));
    MemoryConflictView view;
    view.title = textAt(payload, QStringLiteral("title"));
    if (view.title.isEmpty())
        view.title = QStringLiteral("Which is right?");
    view.body = textAt(payload, QStringLiteral("body"));
    view.pending = status == QLatin1String("PENDING");
    view.closingLine = status == QLatin1String("EXPIRED") ? QStringLiteral("This question has expired.")
                                                          : memoryConflictClosingLine(status, payload);
    return view;
}
