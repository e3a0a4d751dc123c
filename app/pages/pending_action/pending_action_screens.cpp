#include "pages/pending_action/pending_action_screens.h"

#include <QHash>

PendingActionScreens::Builder& PendingActionScreens::forType(const QString& upperActionType)
{
    static QHash<QString, Builder> builders;
    return builders[upperActionType];
}

PendingActionScreens::Builder& PendingActionScreens::recipients()
{
    static Builder builder;
    return builder;
}

const QStringList& PendingActionScreens::types()
{
    static const QStringList list {
        QStringLiteral("COMMENT_REPLY"),
        QStringLiteral("DM_REPLY"),
        QStringLiteral("REVIEW_REPLY"),
        QStringLiteral("EMAIL_REPLY"),
        QStringLiteral("GOAL_DECISIONS_REVIEW"),
        QStringLiteral("CONNECTOR_RULES_REVIEW"),
        QStringLiteral("DEEP_DIVE_REQUEST"),
        QStringLiteral("MEMORY_CONFLICT"),
        QStringLiteral("AD_SPEND_CHANGE"),
        QStringLiteral("BUDGET_SHIFT"),
        QStringLiteral("CALENDAR_CREATE"),
        QStringLiteral("CALENDAR_UPDATE"),
        QStringLiteral("CALENDAR_DELETE"),
        QStringLiteral("BROADCAST_POST"),
    };
    return list;
}
