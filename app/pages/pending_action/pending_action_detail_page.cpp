#include "pages/pending_action/pending_action_detail_page.h"

PendingActionDetailPage::PendingActionDetailPage(QString pendingActionId, QWidget* parent)
    : QWidget(parent)
    , id_(std::move(pendingActionId))
{
    setObjectName(QStringLiteral("pendingActionDetailPage"));
}
