#include "routes/conversation_route.h"

#include "shell/composer_handoff.h"
#include "toolkit/route.h"

ChatWidgetConfig conversationRouteConfig(const RouteState& state)
{
    ChatWidgetConfig config;
    const QString id = state.param(QStringLiteral("id"));
    if (!id.isEmpty() && id != QLatin1String("new"))
        config.conversationId = id;
    config.initialQuery = state.query(QStringLiteral("query")).value_or(QString());
    config.initialDraft = state.query(QStringLiteral("draft")).value_or(QString());
    if (const ComposerHandoff* handoff = state.extraAs<ComposerHandoff>()) {
        config.initialAttachments = handoff->attachments;
        config.screenSnapshot = handoff->snapshot;
    }
    config.primary = true;
    config.maxContentWidth = 920;
    config.hintText = QStringLiteral("Tell me what to do...");
    return config;
}

QWidget* conversationRoutePage(const RouteState& state)
{
    return new ChatWidget(conversationRouteConfig(state));
}
