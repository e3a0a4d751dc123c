#include "startup/startup_services.h"

#include "startup/artifact_panel_wiring.h"
#include "startup/artifact_panel_shell_wiring.h"
#include "startup/media_tools_wiring.h"
#include "widgets/artifact_panel/header_actions_registration.h"
#include "widgets/campaign_review/campaign_review_install.h"
#include "widgets/artifact_formats/preview/preview_registration.h"
#include "startup/first_frame.h"
#include "startup/dashboard_data_layer.h"
#include "startup/home_sheets.h"
#include "startup/home_pages_wiring.h"
#include "theme/toast.h"
#include "widgets/chat/floating_composer_host.h"
#include "widgets/composer/bound_artifact_chip_strip.h"
#include "widgets/composer/composer.h"
#include "widgets/conversation/dm_reply_hitl_card.h"
#include "widgets/home_v2/deck_icon_tile.h"
#include "widgets/proposals/presentation_proposal_card.h"
#include "pages/messaging/conversation_messages_page.h"
#include "services/messaging/messaging_thread_conversation_data_source.h"

#include "config/floating_composer_route_policy.h"
#include "services/auth/auth_service.h"
#include "shell/desktop_shell.h"
#include "services/media/api_image_fetch.h"
#include "services/diagnostics/crash_report_service.h"
#include "services/diagnostics/diagnostics_events_client.h"
#include "services/diagnostics/diagnostics_reporter.h"
#include "services/file_logger.h"
#include "services/http/api_http_client.h"
#include "services/http/http_log_upload.h"
#include "root_notice_sink.h"
#include "services/notifications/notification_service.h"
#include "services/secure_storage.h"
#include "services/dashboard/area_freshness_bus.h"
#include "services/shell/menu_counts_bus.h"
#include "services/auth/sign_out_sweep.h"
#include "services/uploads/document_upload_queue.h"
#include "view_models/shell/team_context_view_model.h"
#include "services/connections/vendor_accounts_service.h"
#include "view_models/interrupts/pending_approval_run.h"
#include "services/update/update_service.h"
#include "services/user_service.h"
#include "state/pending_source_file_open.h"
#include "toolkit/error_hooks.h"
#include "startup/startup_notices.h"
#include "toolkit/image_loader.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "toolkit/router.h"
#include "utils/operator_zone.h"
#include "widgets/auth/web_sign_in_window.h"
#include "widgets/page_intro/page_intro_phone_line.h"
#include "widgets/proposals/writing_proposal_cards.h"
#include "pages/pending_action/screens/review_screens_install.h"
#include "startup/artifact_io_wiring.h"
#include "pages/pending_action/screens/reply_screens.h"
#include "widgets/proposals/audio_video_cards_install.h"
#include "widgets/proposals/entity_proposal_cards_install.h"
#include "widgets/proposals/prerequisite_cards_install.h"
#include "pages/pending_action/screens/broadcast_screens.h"
#include "widgets/proposals/image_proposal_cards_install.h"
#include "widgets/interrupts/ask_file_uploads.h"
#include "widgets/pending_action/approval_card.h"
#include "widgets/pending_action/card_field_editors.h"

#include <QPointer>

StartupServices& StartupServices::current()
{
    static StartupServices services = standard();
    return services;
}

namespace {

void startupReportCrashEvent(const CaughtError& error)
{
    DiagnosticsEventsClient::reportCrash(error.kind, ErrorHooks::stackText(error.stack));
}

bool startupReportAppError(const CaughtError& error)
{
    return CrashReportService::instance().reportAppError(error.kind, error.message, ErrorHooks::stackText(error.stack));
}

QCoro::Task<> startupInitHttpClient()
{
    co_await ApiHttpClient::instance().init();
    ApiHttpClient::instance().setNoticeSink(&StartupNotices::rootSink());
    FileLogger::setUploadSender(&sendLogUploadOverApi);
    OperatorZone::instance().setProfileReader(&UserService::readProfileForZone);
}

} // namespace

StartupServices StartupServices::standard()
{
    StartupServices services;
    // Services install themselves here as they become part of the application.
    services.installProcessHooks = [] {
        ErrorHooks::setCrashEventSink(&startupReportCrashEvent);
        ErrorHooks::setAppErrorReporter(&startupReportAppError);
        StartupNotices::watchSecureStore(SerializedSecureStorage::instance());
        ApiImageFetch::install();
        WebSignInWindow::install();
        SignOutSweep::hooks().resetMenuCountsBus = [] { MenuCountsBus::instance().reset(); };
        SignOutSweep::hooks().dropUnshownToasts = [] {
            if (!ToastQueue::instance().hasMountedStack())
                ToastQueue::instance().reset();
        };
        SignOutSweep::hooks().clearImageCache = [] {
            ImageLoader::instance().clear();
            ElegantTilePictures::clearCache();
        };
        SignOutSweep::hooks().resetAreaFreshnessBus = [] { AreaFreshnessBus::instance().resetForSignOut(); };
        SignOutSweep::hooks().dropVendorCatalogue = &VendorAccountsService::clear;
        SignOutSweep::hooks().forgetPendingApprovalRuns = [] { PendingApprovalRunMemory::shared().clear(); };
        SignOutSweep::hooks().clearPendingSourceOpen = [] { pendingSourceFileOpen().setValue(std::nullopt); };
        // A move to another leader, or a dropped sign-in while a leader was chosen, stops every document upload.
        TeamContextViewModel::stopDocumentUploads() = &DocumentUploadQueue::stopAllForTeamSwitch;
        AuthService::instance().setStopDocumentUploads(&DocumentUploadQueue::stopAllForTeamSwitch);
        installDashboardDataLayer();
        installHomeSheets();
        installFloatingComposerHost();
        installWritingProposalCards();
        installImageProposalCards();
        installPresentationProposalCards();
        installAskFileUploads();
        installAudioVideoProposalCards();
        installEntityProposalCards();
        installPrerequisiteCards();
        installReviewScreens();
        installArtifactIoDialogs();
        ReplyScreens::install();
        installBroadcastScreens();
        installApprovalCard();
        installCardFieldEditors();
        installMobileDeckIconTile();
        installHomePagesWiring();
        installArtifactPanelWiring();
        installCampaignReview();
        installMediaToolsWiring();
        installArtifactPanelShellWiring();
        registerArtifactHeaderActions();
        installArtifactPreviews();
        ComposerMounts::instance().boundArtifactsStrip = [](const QString& conversationId, QWidget* parent) -> QWidget* {
            return new BoundArtifactChipStrip(conversationId, parent);
        };
        ConversationMessagesPage::draftCardFactory() = [](const HitlInterruptCell& cell, MessagingThreadConversationDataSource* source) -> QWidget* {
            const QPointer<MessagingThreadConversationDataSource> guarded(source);
            const QString cellId = cell.id;
            const auto answer = [guarded, cellId](HitlAction action) {
                if (guarded)
                    ErrorHooks::guardDetached(guarded->handleHitlAction(cellId, action));
            };
            return DmReplyHitlCard::forCell(cell, [answer] { answer(HitlAction::approve); }, [answer] { answer(HitlAction::reject); });
        };
        // The narrow page intro offers "Ask Orlo" where a composer is there to ask: a host is built and
        // the route's policy always shows it.
        PageIntroPhoneLine::setComposerAlwaysRule([](const QString& route) {
            return FloatingComposerHooks::instance().hostFactory && policyForRoute(route) == FloatingComposerPolicy::Always;
        });
    };
    // The check goes out once the first frame is on screen: setting up the network stack costs more than
    // a frame, and the answer cannot come sooner than a round trip anyway.
    services.checkForUpdate = [] {
        FirstFrame::then([] { ErrorHooks::guardDetached(UpdateService::instance().checkForUpdate()); });
    };
    services.checkVideoToolsUpdate = &mediaToolsCheckForUpdate;
    services.initHttpClient = &startupInitHttpClient;
    services.initNotificationsCritical = [] { return NotificationService::instance().initCritical(); };
    services.initAuth = [] { return AuthService::instance().initialize(); };
    services.hasCurrentUser = [] { return AuthService::instance().currentUser().has_value(); };

    services.setNotificationRouter = [](Router* router) { NotificationService::instance().setGlobalRouter(router); };
    services.setRestoreSavedDelegation = [](std::function<void(const QString&, std::any)> open) {
        AuthService::instance().onRestoreSavedDelegation = [open](const SessionTeamMembership& membership) {
            if (open)
                open(membership.leaderName, std::any(membership));
        };
    };
    services.registerDevice = [] { ErrorHooks::guardDetached(NotificationService::instance().registerDevice()); };
    services.rootViewBuilt = &StartupNotices::showPending;

    services.initNotifications = [] { return NotificationService::instance().init(); };
    services.flushQueuedDiagnostics = [] { ErrorHooks::guardDetached(DiagnosticsReporter::flushQueued()); };
    services.flushPendingCrashReports = [] { ErrorHooks::guardDetached(CrashReportService::instance().flushPending()); };
    return services;
}
