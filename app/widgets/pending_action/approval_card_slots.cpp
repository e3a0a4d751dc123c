#include "widgets/pending_action/approval_card_slots.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card.h"
#include "widgets/pending_action/approval_card_parts.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

QWidget* buildApprovalCardSlots(ApprovalCard& card)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    ApprovalCardState& state = card.view();
    if (state.row().isEmpty()) {
        const QString text = card.readError().value_or(QStringLiteral("Loading…"));
        auto* line = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtSecondary);
        line->setObjectName(QStringLiteral("approvalCardPlaceholder"));
        line->setWordWrap(true);
        column->addWidget(line);
        return content;
    }
    QPointer<ApprovalCard> self(&card);
    if (QWidget* block = approvalCardBlock(state, true, [self] { if (self) self->rebuild(); }, card.params().showHeadline))
        column->addWidget(block);
    if (state.open()) {
        ApprovalDecisionRowParams decision;
        decision.label = approvalSends(state.row()) ? QStringLiteral("Send") : QStringLiteral("Approve");
        decision.approve = [self, title = decision.label == QLatin1String("Send") ? QStringLiteral("Sent") : QStringLiteral("Approved")] {
            if (self)
                self->run(self->approve(title));
        };
        decision.decline = [self] {
            if (self)
                self->run(self->showRejectDialog());
        };
        QList<QWidget*> extras;
        if (card.params().extraActions)
            extras = card.params().extraActions(state.editableCardBody());
        auto* row = new QHBoxLayout;
        for (QWidget* extra : extras)
            row->addWidget(extra);
        row->addWidget(approvalDecisionRow(state, decision), 1);
        column->addLayout(row);
    } else {
        column->addWidget(approvalProcessedLines(state.row(), state.status(), true));
    }
    return content;
}
