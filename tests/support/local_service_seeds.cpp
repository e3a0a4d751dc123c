#include "local_service_seeds.h"

#include "stand_in_service.h"

std::span<const LocalSeed> localSeeds()
{
    // One line per seed; they run in this order, so a later seed may replace an earlier one's route.
    static const LocalSeed seeds[] = {
        {"demo", seedDemo},
        {"sign-in", seedSignIn},
        {"account-deletion", seedAccountDeletion},
        {"menu-counts", seedMenuCounts},
        {"conversations", seedConversations},
        {"chat-demo", seedChatDemo},
        {"sign-in-pages", seedSignInPages},
        {"scope", seedScope},
        {"onboarding-walker", seedOnboardingWalker},
        {"dictation", seedDictation},
        {"chat-composer", seedChatComposer},
        {"chat-recovery", seedChatRecovery},
        {"chat-answers", seedChatAnswers},
        {"uploads", seedUploads},
        {"conversation-refs", seedConversationRefs},
        {"messaging", seedMessaging},
        {"approvals", seedApprovals},
        {"strategy", seedStrategy},
        {"deck", seedDeck},
        {"av-proposals", seedAvProposals},
        {"picture-library", seedPictureLibrary},
        {"mailbox-routing", seedMailboxRouting},
        {"pending-queue", seedPendingQueue},
        {"pending-detail", seedPendingDetail},
        {"review-screens", seedReviewScreens},
        {"reply-screens", seedReplyScreens},
        {"broadcast-screens", seedBroadcastScreens},
        {"decisions", seedDecisions},
        {"approval-slots", seedApprovalSlots},
        {"approval-card", seedApprovalCard},
        {"questions", seedQuestions},
        {"approval-around", seedApprovalAround},
        {"approval-d-slots", seedApprovalDSlots},
        {"card-actions", seedCardActions},
        {"action-queue", seedActionQueue},
        {"dashboard-config", seedDashboardConfig},
        {"dashboard-stream", seedDashboardStream},
        {"home-drill", seedHomeDrill},
        {"home-desk", seedHomeDesk},
        {"home-reports", seedHomeReports},
        {"home-sheets", seedHomeSheets},
        {"home-mobile", seedHomeMobile},
        {"panel-run", seedPanelRun},
        {"artifact-io", seedArtifactIo},
        {"artifact-actions", seedArtifactActions},
        {"conversations-about", seedConversationsAbout},
        {"campaign-review", seedCampaignReview},
        {"artifact-previews", seedArtifactPreviews},
        {"documents-library", seedDocumentsLibrary},
        {"media-tools", seedMediaTools},
    };
    return seeds;
}

void seedLocalService(StandInService& service, LocalHost host)
{
    for (const LocalSeed& seed : localSeeds())
        seed.seed(service, host);
}

QString toWire(LocalHost host)
{
    switch (host) {
    case LocalHost::General: return QStringLiteral("general");
    case LocalHost::Auth: return QStringLiteral("auth");
    case LocalHost::Assistant: return QStringLiteral("assistant");
    case LocalHost::Social: return QStringLiteral("social");
    }
    return {};
}

std::optional<LocalHost> localHostFromWire(const QString& wire)
{
    for (const LocalHost host : kAllLocalHosts)
        if (toWire(host) == wire)
            return host;
    return std::nullopt;
}

QString label(LocalHost host)
{
    switch (host) {
    case LocalHost::General: return QStringLiteral("general API");
    case LocalHost::Auth: return QStringLiteral("authentication");
    case LocalHost::Assistant: return QStringLiteral("assistant");
    case LocalHost::Social: return QStringLiteral("social media");
    }
    return {};
}

quint16 defaultLocalPort(LocalHost host)
{
    switch (host) {
    case LocalHost::General: return 9999;
    case LocalHost::Auth: return 9998;
    case LocalHost::Assistant: return 9996;
    case LocalHost::Social: return 9997;
    }
    return 0;
}
