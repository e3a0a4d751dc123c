#include "routes/conversation_route.h"

#include "shell/composer_handoff.h"
#include "toolkit/route.h"
#include "utils/conversation_handoff.h"

namespace {

ConversationHandoff conversationRouteHandoff(const RouteState& state)
{
    if (const auto* composer = std::any_cast<ComposerHandoff>(&state.extra)) {
        ConversationHandoff handoff;
        if (const auto* reference = std::any_cast<ConversationReference>(&composer->reference))
            handoff.reference = *reference;
        handoff.attachments = composer->attachments;
        handoff.screenSnapshot = composer->snapshot;
        handoff.draft = composer->prefill;
        return handoff;
    }
    return ConversationHandoff::fromExtra(state.extra);
}

} // namespace

ConversationPageParams conversationPageParams(const RouteState& state)
{
    ConversationPageParams params;
    const QString id = state.param(QStringLiteral("id"));
    if (!id.isEmpty() && id != QLatin1String("new"))
        params.conversationId = id;
    auto query = [&state](const char* name) { return state.query(QString::fromLatin1(name)).value_or(QString()); };
    params.from = query("from");
    params.query = query("query");
    params.about = ConversationAbout::tryParseParams(query("about"), query("action"), query("node"));
    params.openArtifactPanel = conversationPanelRequested(query("panel"));
    const ConversationHandoff handoff = conversationRouteHandoff(state);
    params.draft = handoff.draft.value_or(QString());
    params.attachments = handoff.attachments;
    params.screenSnapshot = handoff.screenSnapshot;
    params.reference = handoff.reference ? handoff.reference : conversationLinkReference(query("ref"), query("refLabel"));
    if (const QString run = query("run"); !run.isEmpty())
        params.runId = run;
    return params;
}

ChatWidgetConfig conversationRouteConfig(const RouteState& state)
{
    return ConversationDetailPage::chatConfigFor(conversationPageParams(state), false);
}

QWidget* conversationRoutePage(const RouteState& state)
{
    return new ConversationDetailPage(conversationPageParams(state));
}
