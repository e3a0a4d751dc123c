#include "routes/route_table.h"

#include "routes/app_router.h"
#include "routes/conversation_route.h"
#include "routes/route_redirects.h"
#include "pages/account/account_deletion_page.h"
#include "pages/settings/settings_page.h"
#include "pages/account/command_centre_page.h"
#include "pages/auth/collect_email_page.h"
#include "pages/auth/contact_page.h"
#include "pages/auth/login_screen.h"
#include "pages/auth/reset_password_page.h"
#include "pages/common/not_available_page.h"
#include "pages/decisions/decision_action_page.h"
#include "pages/decisions/decision_activity_page.h"
#include "pages/decisions/decision_scope_page.h"
#include "pages/debug/fcm_debug_page.h"
#include "pages/decisions/decision_detail_page.h"
#include "pages/decisions/decisions_page.h"
#include "pages/messaging/conversation_messages_page.h"
#include "pages/messaging/messaging_page.h"
#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/common/not_found_page.h"
#include "pages/landing/unified_home_page.h"
#include "pages/dashboard/layout_detail_page.h"
#include "pages/common/studio_missing_artifact_page.h"
#include "widgets/studio/format_editor_routes.h"
#include "pages/dashboard/v2_dashboard_page.h"
#include "toolkit/error_hooks.h"
#include "shell/placeholder_page.h"
#include "shell/shell_frame.h"
#include "shell/team_switching.h"
#include "toolkit/widgets/context_utils.h"
#include "toolkit/app_scope.h"

#include <functional>
#include <memory>

namespace {

using Env = std::shared_ptr<const RouteEnvironment>;
constexpr PageTransition kFade = PageTransition::Fade;
constexpr PageTransition kFromLeft = PageTransition::SlideFromLeft;
constexpr PageTransition kFromRight = PageTransition::SlideFromRight;

// The page of a screen that is not part of the application yet, under the title its route gives it (for a
// record's page, the title it shows before the record is loaded). Without a title the top bar shows none.
PageBuilder pending(const char* screen, const char* title)
{
    const QString name = QString::fromLatin1(screen);
    const std::optional<QString> heading = title ? std::optional<QString>(QString::fromUtf8(title)) : std::nullopt;
    return [name, heading](const RouteState& state) -> QWidget* { return new NotAvailablePage(name, state.location, heading); };
}

// The same for a screen whose title follows its location.
PageBuilder pending(const char* screen, std::function<QString(const RouteState&)> title)
{
    const QString name = QString::fromLatin1(screen);
    return [name, title](const RouteState& state) -> QWidget* {
        return new NotAvailablePage(name, state.location, title(state));
    };
}

// The word a tracker's pages are titled by: "X" for the "twitter" type, else the type with a capital.
QString trackerWord(const RouteState& state)
{
    const QString type = state.pathParameters.value(QStringLiteral("type"));
    if (type == QLatin1String("twitter"))
        return QStringLiteral("X");
    return type.isEmpty() ? type : type.left(1).toUpper() + type.mid(1);
}

// The same for a screen whose route names no title: the screen's name in words.
PageBuilder pending(const char* screen)
{
    return pending(screen, NotAvailablePage::titleForScreen(QString::fromLatin1(screen)).toUtf8().constData());
}

PageBuilder missingArtifact(const char* title, const char* message)
{
    const QString heading = QString::fromUtf8(title);
    const QString text = QString::fromUtf8(message);
    return [heading, text](const RouteState&) -> QWidget* { return new StudioMissingArtifactPage(heading, text); };
}

Route page(const char* path, PageBuilder builder, PageTransition transition = PageTransition::PlatformAware,
    std::vector<Route> children = {})
{
    return Route::page(QString::fromLatin1(path), std::move(builder), transition, std::move(children));
}

Route to(const char* path, const char* target)
{
    const QString location = QString::fromLatin1(target);
    return Route::redirectOnly(QString::fromLatin1(path), [location](const RouteState&) { return location; });
}

Route to(const char* path, RouteRedirect redirect)
{
    return Route::redirectOnly(QString::fromLatin1(path), std::move(redirect));
}

// `prefix` followed by the path parameter `name`, encoded as one segment.
RouteRedirect toParam(const char* prefix, const char* name)
{
    const QString start = QString::fromLatin1(prefix);
    const QString key = QString::fromLatin1(name);
    return [start, key](const RouteState& s) { return std::optional<QString>(start + s.pathParameters.value(key)); };
}

RouteRedirect guard(const Env& env, const char* key)
{
    const QString routeKey = QString::fromLatin1(key);
    return [env, routeKey](const RouteState&) { return RouteRedirects::guard(*env, routeKey); };
}

// The guard's answer for `key`, else `fallback`.
RouteRedirect guardOr(const Env& env, const char* key, const char* fallback)
{
    const QString routeKey = QString::fromLatin1(key);
    const QString otherwise = QString::fromLatin1(fallback);
    return [env, routeKey, otherwise](const RouteState&) {
        return std::optional<QString>(RouteRedirects::guard(*env, routeKey).value_or(otherwise));
    };
}

RouteRedirect movedHelp(const char* target)
{
    const QString location = QString::fromLatin1(target);
    return [location](const RouteState& s) { return std::optional<QString>(RouteRedirects::movedHelpLocation(s, location)); };
}

std::vector<Route> topLevelRoutes()
{
    return {
        page("/login", [](const RouteState&) { return new LoginScreen; }),
        page("/compact", pending("CompactAssistantPage"), kFade),
        page("/collect-email", [](const RouteState& s) { return new CollectEmailPage(s.query("state").value_or(QString())); }),
        page("/contact", [](const RouteState&) { return new ContactUsPage; }),
        page("/reset-password", [](const RouteState& s) {
            auto context = std::make_shared<QPointer<QWidget>>();
            auto* screen = new ResetPasswordScreen(s.query("email").value_or(QString()), s.query("token").value_or(QString()), [context] {
                ErrorHooks::guardDetached(ContextUtils::safeNavigate(*context, QStringLiteral("/login")));
            });
            *context = screen;
            return screen;
        }),
        page("/support-join/:cardId", pending("SupportJoinPage", "Support Leader")),
        page("/support/join/:cardId", pending("SupportJoinPage", "Support Leader")),
        page("/support/enter", pending("SupportUrlEntryPage", "Support someone")),
        // Studio editors: without the artifact that came with the navigation they show the missing page.
        page("/documents/deck/:fileId/editor",
            missingArtifact("Presentation", "Couldn't open this presentation. Go back and try again.")),
        page("/documents/magazine/:fileId/editor",
            missingArtifact("Magazine issue", "Couldn't open this issue. Go back and try again.")),
        page("/documents/image/:fileId/editor", missingArtifact("Image", "Couldn't open this image. Go back and try again.")),
        page("/documents/video/:fileId/editor", missingArtifact("Video", "Couldn't open this video. Go back and try again.")),
        page("/documents/audio/:fileId/editor", missingArtifact("Audio", "Couldn't open this audio. Go back and try again.")),
        page("/documents/video/:fileId/compose", missingArtifact("Video", "Couldn't open this video. Go back and try again.")),
        page("/documents/video/:fileId/scenes", missingArtifact("Video", "Couldn't open this video. Go back and try again.")),
    };
}

// The top-level routes, then the format editor registry's, after the other studio editor routes.
std::vector<Route> topLevelAndEditorRoutes()
{
    std::vector<Route> routes = topLevelRoutes();
    for (Route& route : formatEditorRoutes())
        routes.push_back(std::move(route));
    return routes;
}

std::vector<Route> onboardingRoutes(const Env& env)
{
    return {
        page("/onboarding", pending("OnboardingEntry")).withRedirect([env](const RouteState&) {
            return env->onboardingLocation ? env->onboardingLocation() : std::nullopt;
        }),
        page("/onboarding/ai-consent", pending("AiConsentPage"), kFade),
        to("/onboarding/welcome", "/onboarding/persona-pick"),
        page("/onboarding/persona-pick", pending("OnboardingPersonaPickPage"), kFade),
        page("/onboarding/module-picker", pending("ModulePickerPage"), kFade),
        page("/onboarding/team-invites", pending("TeamInvitesPage"), kFade),
        page("/onboarding/walker", pending("OnboardingWalkerPage"), kFade),
        page("/onboarding/research", pending("OnboardingResearchPage"), kFade),
        page("/onboarding/research/interview", pending("OnboardingVerticalQAPage"), kFade),
        page("/onboarding/connections", pending("OnboardingConnectionsPage"), kFade),
        page("/onboarding/goals", pending("OnboardingGoalsPage"), kFade),
        page("/onboarding/rules", pending("OnboardingRulesPage"), kFade),
        page("/onboarding/footprint", pending("OnboardingFootprintPage"), kFade),
        page("/onboarding/brand-kit", pending("OnboardingBrandKitPage"), kFade),
        to("/vendor-locations/:connectionId", toParam("/settings/accounts/locations/", "connectionId")),
        page("/onboarding/complete", pending("OnboardingCompletePage"), kFade),
    };
}

std::vector<Route> shellRoutes(const Env& env)
{
    return {
        to("/home", "/unified-home"),
        page("/dashboard", [](const RouteState&) -> QWidget* { return new V2DashboardPage; }, kFade).withRedirect([env](const RouteState& s) {
            return RouteRedirects::breakpoint(*env, s, QStringLiteral("/dashboard"));
        }),
        page("/scope", [](const RouteState&) -> QWidget* { return new V2DashboardPage; }, kFade).withRedirect([env](const RouteState& s) {
            return RouteRedirects::breakpoint(*env, s, QStringLiteral("/scope"));
        }),
        page("/insight/:layoutId", [](const RouteState& s) { return new LayoutDetailPage(s.param(QStringLiteral("layoutId")), s.query(QStringLiteral("subjectId")), s.query(QStringLiteral("title"))); }),
        page("/cameras", pending("CameraEnvironmentPage", "Cameras"), PageTransition::PlatformAware,
            { page(":cameraId", pending("CameraEnvironmentPage", "Cameras")) }),
        to("/farm/shed/:shedId", toParam("/cameras/", "shedId")),
        to("/restaurant/zone/:zoneId", toParam("/cameras/", "zoneId")),
        to("/retail/zone/:zoneId", toParam("/cameras/", "zoneId")),
        to("/ccc", "/tasks"),
        page("/updates", pending("UpdatesPage", "News & Social Media"), kFade),
        page("/updates/:id", pending("UpdateDetailByIdPage", "This update")),
        page("/reviews", pending("ReviewsPage", "Reviews"), kFade),
        page("/reviews/:provider/:reviewId", pending("ReviewDetailPage", "This review")),
        to("/office", "/tasks"),
        page("/tasks", pending("TasksPage", "Tasks"), kFade).withRedirect(guard(env, "/tasks")),
        page("/tasks/:id", pending("TaskDetailPageV2", "Tasks"), kFade).withRedirect(guard(env, "/tasks")),
        page("/team", pending("TeamPage", "People"), kFade,
            { page("member/:userId", pending("TeamMemberDetailPage", "This person"), PageTransition::PlatformAware,
                  { page("edit", pending("TeamMemberEditPage", "Edit person")).withRedirect(guard(env, "/team")) })
                    .withRedirect(guard(env, "/team")) })
            .withRedirect(guard(env, "/team")),
        page("/calendar", pending("CalendarPage", "Calendar"), kFade).withRedirect(guard(env, "/calendar")),
        page("/content", pending("ContentPage", "Content"), kFade).withRedirect(guard(env, "/content")),
        page("/conversation/:id", [](const RouteState& s) { return conversationRoutePage(s); }),
        page("/profile", pending("ProfilePage", "Personalize"), kFade),
        page("/profile/research-context", pending("ResearchContextRoute", "About You"), kFade),
        page("/profile/playbooks", pending("PlaybooksSetupPage", "What I know about you"), kFade),
        page("/profile/playbooks/library", pending("PlaybookLibraryPage", "Playbook library"), kFade),
        page("/profile/playbooks/library/:tag", pending("PlaybookReadPage"), kFade),
        page("/profile/playbooks/voice", pending("MyVoicePage", "My voice"), kFade),
        page("/profile/playbooks/:id", pending("PlaybookReaderPage"), kFade),
        page("/profile/brand-kit", pending("BrandKitPage", "Brand Kit"), kFade),
        page("/profile/what-i-make", pending("WhatIMakePage", "What I can make"), kFade),
        page("/rest-of-the-world", pending("RestOfTheWorldPage", "The world outside"), kFade),
        page("/rest-of-the-world/:platform", pending("WorldPlatformDetailPage", "Rest of the World"), kFade),
        page("/help", pending("HelpHubPage", "Help"), kFade),
        page("/help/prompts", pending("HelpHubPage", "Help"), kFade),
        page("/help/howtos", pending("HelpHubPage", "Help"), kFade),
        to("/profile/help", movedHelp("/help")),
        to("/profile/help/prompts", movedHelp("/help/prompts")),
        to("/profile/help/howtos", movedHelp("/help/howtos")),
        page("/profile/memory", pending("MemoryPage", "Memory"), kFade),
        page("/profile/memory/ongoing", pending("OngoingPage", "What's ongoing"), kFade),
        page("/profile/operates-subjects", pending("OperatesSubjectsPage", "What you run"), kFade),
        page("/profile/operates-subjects/add", pending("BranchFormPage"), kFade),
        page("/profile/operates-subjects/:id/edit", pending("BranchFormPage"), kFade),
        page("/profile/competitors", pending("CompetitorsPage", "Competitors"), kFade,
            { page(":competitorUserId", pending("CompetitorDetailPage", "Competitor")) }),
        page("/profile/track/:type", pending("TrackerListPage", [](const RouteState& s) { return trackerWord(s) + QStringLiteral(" Tracker"); }), kFade),
        page("/profile/track/:type/add", pending("TrackerFormPage", [](const RouteState& s) { return QStringLiteral("Add ") + trackerWord(s) + QStringLiteral(" Tracker"); }), kFade),
        page("/profile/relevance", pending("ResearchContextPage", "About You"), kFromRight),
        page("/ads", pending("AdsPage", "Ads"), kFade,
            { page(":platform/:campaignId", pending("AdDetailPage", "Campaign")).withRedirect(guard(env, "/analytics")) })
            .withRedirect(guard(env, "/analytics")),
        page("/analytics", pending("AnalyticsPage", "Social Analytics"), kFade,
            { page("campaigns", pending("CampaignsAnalyticsPage", "Campaign Reports")).withRedirect(guard(env, "/analytics")) })
            .withRedirect(guard(env, "/analytics")),
        page("/audit", pending("AuditPage", "Social Media Audit"), kFade).withRedirect(guard(env, "/analytics")),
        page("/mentions", pending("MentionsDossierPage", "Mentions report"), kFade).withRedirect(guard(env, "/analytics")),
        page("/mentions/current", pending("MentionsCurrentPage", "Mentions of you"), kFade).withRedirect(guard(env, "/analytics")),
        page("/mentions/reports/:reportId", pending("MentionsDossierReportPage", "Mentions report"), kFade).withRedirect(guard(env, "/analytics")),
        page("/audit/:reportId", pending("AuditDetailPage", "Audit Report")).withRedirect(guard(env, "/analytics")),
        page("/automation", [](const RouteState&) { return new PlaceholderPage(QStringLiteral("Automation"), PlaceholderPage::kAutomationGlyph); }, kFade),
        page("/settings", [](const RouteState&) { return new SettingsPage; }, kFade,
            {
                page("accounts", pending("AccountsConnectionsPage", "Accounts & Connections"), PageTransition::PlatformAware,
                    {
                        page("locations/:id", pending("VendorLocationReconciliationPage", "Confirm your locations")),
                        page("review/:id", pending("ConnectionProposalReviewPage")),
                    }),
                page("privacy", pending("PrivacySettingsPage", "Change password")),
                page("sign-in-options", pending("SignInOptionsPage", "Sign-in options")),
                to("screen-awareness", "/settings"),
                page("ai-and-your-data", pending("AiDataSettingsPage", "AI and your data")),
                page("diagnostics", pending("DiagnosticsSettingsPage", "Diagnostics"), PageTransition::PlatformAware,
                    { page("copy", pending("CopyIdsPage", "Copy IDs")) }),
                page("notifications", pending("NotificationsSettingsPage", "Notifications")),
                page("theme", pending("ThemeSettingsPage", "Theme")),
                page("region", pending("RegionSettingsPage", "Time zone & currency")),
                page("defaults", pending("DefaultsSettingsPage", "Defaults")),
                page("contact", pending("SettingsContactPage", "Contact us")),
            })
            .withRedirect([env](const RouteState& s) { return RouteRedirects::settings(*env, s); }),
        page("/delete-account", [](const RouteState&) { return new AccountDeletionPage; }),
        to("/settings/delete-account", "/delete-account"),
        page("/notes", pending("NotesPage", "Notes"), kFade).withRedirect(guard(env, "/notes")),
        page("/notes/:id", pending("NoteDetailPage", "Note")).withRedirect(guard(env, "/notes")),
        page("/documents", pending("DocumentsPage", "Documents"), kFade).withRedirect([env](const RouteState& s) {
            return RouteRedirects::documents(*env, s);
        }),
        page("/decisions", [](const RouteState& s) { return new DecisionsPage(s.query(QStringLiteral("scope"))); }, kFade).withRedirect(guard(env, "/decisions")),
        page("/decisions/:id/activity", [](const RouteState& s) -> QWidget* { return new DecisionActivityPage(s.param("id")); }, kFade).withRedirect(guard(env, "/decisions")),
        page("/decisions/:id/action/:actionId", [](const RouteState& s) -> QWidget* { return new DecisionActionPage(s.param("id"), s.param("actionId")); }, kFade).withRedirect(guard(env, "/decisions")),
        page("/decisions/:id/scope", [](const RouteState& s) -> QWidget* { return new DecisionScopePage(s.param("id")); }, kFade).withRedirect(guard(env, "/decisions")),
        page("/decisions/:id", [](const RouteState& s) { return new DecisionDetailPage(s.param(QStringLiteral("id"))); }).withRedirect(guard(env, "/decisions")),
        to("/decisions/:id/edit", toParam("/decisions/", "id")),
        page("/goals", pending("GoalsPage", "Goals"), kFade).withRedirect(guard(env, "/goals")),
        page("/goals/library", pending("GoalLibraryPage", "Goal library"), kFade).withRedirect(guard(env, "/goals")),
        to("/goals/:id", guardOr(env, "/goals", "/goals")),
        page("/setup-hub", pending("MobileSetupPage", "Setup"), kFade),
        page("/settings-hub", pending("MobileSettingsPage", "Settings"), kFade),
        page("/notifications-hub", pending("MobileNotificationsMenuPage", "Notifications"), kFade),
        to("/reports", guardOr(env, "/reports", "/reports/by-subject")),
        page("/reports/by-subject", pending("ReportsPage", "Daily Reports"), kFade).withRedirect(guard(env, "/reports")),
        page("/reports/by-goal", pending("ReportsPage", "Goals we are pursuing"), kFade).withRedirect(guard(env, "/reports")),
        page("/reports/mentions", pending("ReportsPage", "Your digital Mentions"), kFade).withRedirect(guard(env, "/reports")),
        page("/reports/social", pending("ReportsPage", "Your Social Media"), kFade).withRedirect(guard(env, "/reports")),
        page("/reports/day/:date", pending("ReportDayViewPage")).withRedirect(guard(env, "/reports")),
        to("/reports/special", guardOr(env, "/reports", "/reports/mentions")),
        page("/reports/:reportId", pending("ReportDetailPage", "This report")).withRedirect(guard(env, "/reports")),
        page("/routines", pending("RoutinesPage", "Scheduled check-ins"), kFade),
        page("/routines/library", pending("CheckinLibraryPage", "Check-in library"), kFade),
        page("/flows", pending("FlowsPage", "Flows"), kFade),
        page("/flows/library", pending("FlowLibraryPage"), kFade),
        page("/flows/library/:tag", pending("FlowLibraryReadPage", "Flow")),
        page("/flows/:id", pending("FlowPage", "Flow")),
        to("/sequences", "/flows"),
        to("/sequences/:id", "/flows"),
        to("/sequences/library/:tag", "/flows"),
        to("/sequences/:id/steps", "/flows"),
        page("/projects", pending("ProjectsPage", "Projects"), kFade),
        page("/projects/:id", pending("ProjectDetailPage", "Project")),
        page("/configurations/whatsapp-templates", pending("WhatsAppTemplatesPage", "WhatsApp Templates"), kFade)
            .withRedirect(guard(env, "/configurations/whatsapp-templates")),
        page("/configurations/whatsapp-templates/edit", pending("WhatsAppTemplateFormPage"))
            .withRedirect(guard(env, "/configurations/whatsapp-templates")),
        page("/configurations/email-templates", pending("EmailTemplatesPage", "Email Templates"), kFade)
            .withRedirect(guard(env, "/configurations/email-templates")),
        page("/configurations/email-templates/edit", pending("EmailTemplateFormPage", "New email template"))
            .withRedirect(guard(env, "/configurations/email-templates")),
        page("/configurations/sms-templates", pending("SmsTemplatesPage", "SMS Templates"), kFade)
            .withRedirect(guard(env, "/configurations/sms-templates")),
        page("/configurations/sms-templates/edit", pending("SmsTemplateFormPage", "New SMS template"))
            .withRedirect(guard(env, "/configurations/sms-templates")),
        page("/spending", pending("SpendingPage", "Spending"), kFade).withRedirect(guard(env, "/analytics")),
        page("/cash-position", pending("CashPositionPage", "Cash Position"), kFade).withRedirect(guard(env, "/analytics")),
        page("/sales-mix", pending("SalesMixPage", "What's selling"), kFade).withRedirect(guard(env, "/analytics")),
        page("/customers", pending("CustomersPage", "Customers"), kFade).withRedirect(guard(env, "/contacts")),
        page("/bookings", pending("BookingsPage", "Bookings"), kFade).withRedirect(guard(env, "/analytics")),
        page("/tickets", pending("TicketsPage", "Support"), kFade).withRedirect(guard(env, "/contacts")),
        page("/tickets/:storeId/:recordId", pending("TicketPage", "Ticket")).withRedirect(guard(env, "/contacts")),
        page("/invoices", pending("InvoicesPage", "Invoices"), kFade).withRedirect(guard(env, "/analytics")),
        page("/leads", pending("PipelinePage", "Leads"), kFade),
        page("/deals", pending("PipelinePage", "Deals"), kFade),
        page("/leads/:id", pending("PipelineDetailPage", "This lead")),
        page("/deals/:id", pending("PipelineDetailPage", "This deal")),
        to("/pipeline", [](const RouteState& s) { return std::optional<QString>(RouteRedirects::legacyPipelineLocation(s)); }),
        to("/pipeline/:id", [](const RouteState& s) { return std::optional<QString>(RouteRedirects::legacyPipelineLocation(s)); }),
        page("/subjects", pending("SubjectsPage"), kFade).withRedirect(guard(env, "/subjects")),
        page("/input-streams", pending("InputStreamsPage", "Sources I'm watching"), kFade).withRedirect(guard(env, "/input-streams")),
        page("/digests", pending("DigestsListPage", "Your Digests"), kFade).withRedirect(guard(env, "/digests")),
        page("/digest/latest", pending("DigestDetailPage", "Digest")).withRedirect(guard(env, "/digest")),
        page("/digest/:id", pending("DigestDetailPage", "Digest")).withRedirect(guard(env, "/digest")),
        page("/approvals", pending("ApprovalsPage", "Awaiting your approval")),
        to("/amplify", "/notifications?view=amplify"),
        to("/system-alerts", "/notifications?view=system"),
        page("/notifications", pending("NotificationsPage", "Notifications"), kFade).withRedirect(&RouteRedirects::notifications),
        page("/notifications/done", pending("DonePage", "What got done"), kFade),
        page("/news-alerts", pending("NotificationsPage", "News & Social Alerts"), kFade),
        page("/pending-action/:id", [](const RouteState& s) -> QWidget* {
            return new PendingActionDetailPage(s.pathParameters.value(QStringLiteral("id")));
        }),
        page("/notifications/comment", pending("CommentNoticePage", "This comment")),
        page("/broadcast/activity", pending("BroadcastActivityPage", "My Broadcasts")),
        to("/broadcast/notifications", [](const RouteState& s) { return std::optional<QString>(RouteRedirects::broadcastNotifications(s)); }),
        to("/pending-actions", [](const RouteState& s) { return std::optional<QString>(RouteRedirects::broadcastNotifications(s)); }),
        page("/broadcast/saga/:sagaId", pending("BroadcastSagaDetailPage", "This broadcast")),
        to("/broadcast/:broadcastId", "/broadcast/activity"),
        page("/your-activity", pending("YourActivityPage", "Social Accounts")),
        page("/your-activity/:platform/:platformUserId", pending("AccountDetailPage")),
        page("/messaging", [](const RouteState&) { return new MessagingPage; }),
        page("/emails", pending("EmailsPage", "Emails")),
        page("/emails/:threadKey", pending("EmailThreadPage", "Email")),
        page("/chat", [](const RouteState&) { return new ConversationDetailPage(ConversationPageParams {}); }),
        page("/messaging/:conversationId", [](const RouteState& s) { return new ConversationMessagesPage(ConversationMessagesPageParams::fromRoute(s)); }),
        page("/associates", pending("AssociatesPage", "Associates"), kFade),
        page("/my-leaders", pending("MyLeadersPage", "My Leaders")),
        page("/my-orlo-card", pending("MyOrloCardPage", "My Orlo Card")),
        to("/quenby-card", "/my-orlo-card"),
        page("/my-supporters", pending("MySupportersPageV2", "My Supporters")),
        page("/contacts", pending("ContactsPage", "Contacts"), kFade).withRedirect(guard(env, "/contacts")),
        page("/contact-lists/new", pending("NewContactListPage", "New List")).withRedirect(guard(env, "/contacts")),
        page("/contact-lists/:id", pending("ContactListDetailPage", "List")).withRedirect(guard(env, "/contacts")),
        page("/contacts/new", pending("NewContactPage", "New Contact")).withRedirect(guard(env, "/contacts")),
        page("/contacts/:id", pending("ContactDetailPage", "Contact")).withRedirect(guard(env, "/contacts")),
        page("/contacts/:id/edit", pending("EditContactPage", "Edit Contact")).withRedirect(guard(env, "/contacts")),
        page("/debug/fcm", [](const RouteState&) { return new FCMDebugPage; }),
        page("/team-selector", pending("TeamSelectorPage")),
        to("/team-member-home", "/unified-home"),
        to("/supporter-home", "/unified-home"),
        to("/chat-home", "/unified-home"),
        page("/switching", [env](const RouteState& state) {
            const auto* membership = state.extraAs<SessionTeamMembership>();
            return new TeamSwitchingPage(state.query(QStringLiteral("target")).value_or(QStringLiteral("account")),
                membership ? std::optional<SessionTeamMembership>(*membership) : std::nullopt,
                [env] { return env->homeRoute ? env->homeRoute() : QStringLiteral("/login"); });
        }),
        page("/unified-home", [](const RouteState& s) { return new UnifiedHomePage(s.query(QStringLiteral("conversationId")), s.query(QStringLiteral("from"))); }, PageTransition::PlatformAware,
            {
                page("profile", pending("ProfilePage", "Personalize"), kFromLeft),
                page("ccc", [env](const RouteState&) { return new CCCPage(env->homeRoute); }),
            }),
    };
}

} // namespace

RouterConfig buildRouteTable(AppScope& scope, const RouteEnvironment& environment)
{
    Q_UNUSED(scope);
    const Env env = std::make_shared<const RouteEnvironment>(environment);

    RouterConfig config;
    config.initialLocation = AppRouter::initialLocation();
    config.redirect = [env](const RouteState& state) { return RouteRedirects::global(*env, state); };
    config.redirectLimit = 5;
    config.refreshListenable = env->refresh;
    config.errorBuilder = [env](const RouteState& state) -> QWidget* {
        return new NotFoundPage(state.location, [env] { return env->homeRoute ? env->homeRoute() : QStringLiteral("/login"); });
    };

    config.routes = topLevelAndEditorRoutes();
    for (Route& route : onboardingRoutes(env))
        config.routes.push_back(std::move(route));
    config.routes.push_back(Route::shell(
        [env](const RouteState& state, QWidget* navigator) { return ShellFrames::build(*env, state, navigator); },
        shellRoutes(env)));
    return config;
}
