// Seeded demo data of the local stand-in service, by host. The local_service program runs every seed for
// each of its four hosts; a test can seed a StandInService the same way to talk to the same endpoints.
//
// To add endpoints: write `void seedSomething(StandInService& service, LocalHost host)` in a file of its
// own under tests/support/ (add routes only for the host they belong to), declare it below and add one
// line to the table in local_service_seeds.cpp.
//
// Seeds (`local_service_seeds.{h,cpp}`): a table of functions `void seedX(StandInService&, LocalHost)` that the
// program runs for each host (`LocalHost::General`, `Auth`, `Assistant`, `Social`). The demo seed (`seed_demo.cpp`)
// serves the signed-in demo user (`GET /auth/me` on the general and authentication hosts, `GET /user/profile` on
// the general host, a bare profile body with the user under `user`), `GET /demo/stream` (a few events;
// `?split=3,17&pause=5&cut=1` choose the chunk boundaries, pauses and a cut-off) and the echo socket `/demo/echo`.
//
// 1. Write `tests/support/seed_<area>.cpp` with `void seed<Area>(StandInService& service, LocalHost host)` that
//    adds routes only for the host that serves them (`if (host != LocalHost::General) return;`). Keep helper
//    functions in an anonymous namespace with names prefixed by the area (unity builds).
// 2. Declare it at the end of `local_service_seeds.h` and add one line to the table in `local_service_seeds.cpp`
//    (`{"<area>", seed<Area>}`). The table is explicit because the kit is a static library: self-registering
//    objects in it would be dropped by the linker.
// 3. Keep the data small and answer in the envelope (`reply.sendData(...)`). Data a test compares against goes in a
//    small header (as `seed_demo.h` does).
#pragma once

#include <QString>

#include <optional>
#include <span>

class StandInService;

// The four back-end hosts and their local ports.
enum class LocalHost { General, Auth, Assistant, Social };

QString toWire(LocalHost host);
std::optional<LocalHost> localHostFromWire(const QString& wire);
QString label(LocalHost host);
// 9999 general, 9998 authentication, 9996 assistant, 9997 social media.
quint16 defaultLocalPort(LocalHost host);
inline constexpr LocalHost kAllLocalHosts[] = {LocalHost::General, LocalHost::Auth, LocalHost::Assistant,
                                               LocalHost::Social};

using LocalSeedFunction = void (*)(StandInService& service, LocalHost host);

struct LocalSeed {
    const char* name;
    LocalSeedFunction seed;
};

// Every seed, in the order they run.
std::span<const LocalSeed> localSeeds();
// Runs every seed for `host` on `service`.
void seedLocalService(StandInService& service, LocalHost host);

// ---- seeds (one line each in the table of local_service_seeds.cpp) ----

// The signed-in demo user (session and profile) and a demo event stream.
void seedDemo(StandInService& service, LocalHost host);
void seedDecisions(StandInService& service, LocalHost host);
// Parked questions and the edit-in-chat doors on the general API host (seed_questions.h).
void seedQuestions(StandInService& service, LocalHost host);
// Sign-in on the authentication host: e-mail and password, provider start page, code exchange, landing.
void seedSignIn(StandInService& service, LocalHost host);
// The account deletion process on the authentication host (seed_account_deletion.h).
void seedAccountDeletion(StandInService& service, LocalHost host);
// The menu counts on the general API host (seed_menu_counts.h).
void seedMenuCounts(StandInService& service, LocalHost host);
// The assistant conversations: the paged list (source filter, title search) and delete.
void seedConversations(StandInService& service, LocalHost host);
// The demo chat: "demo-conversation" (120 messages of every row kind) and streamed turns (seed_chat_demo.h).
void seedChatDemo(StandInService& service, LocalHost host);
// Password reset, the e-mail code of a temporary account and the contact lead (seed_sign_in_pages.h).
void seedSignInPages(StandInService& service, LocalHost host);
// The dashboard picks and the operated subjects on the general API host (seed_scope.h).
void seedScope(StandInService& service, LocalHost host);
// The onboarding walker's state and PUT /onboarding/complete on the general API host.
void seedOnboardingWalker(StandInService& service, LocalHost host);
// The transcription socket of dictation on the assistant host (seed_dictation.h).
void seedDictation(StandInService& service, LocalHost host);
// Reply drafts of messaging threads (draft, regenerate) and the starter prompts on the general API host.
void seedChatComposer(StandInService& service, LocalHost host);
// Run status and stop on the assistant host; truncate, a thread's reply drafts with approve and reject,
// and a document's conversations on the general API host.
void seedChatRecovery(StandInService& service, LocalHost host);
// The commit of a conversation's setup session on the general API host (seed_chat_answers.h).
void seedChatAnswers(StandInService& service, LocalHost host);
// Uploads, duplicate documents and their clone and reprocess calls on the general API host (seed_uploads.h).
void seedUploads(StandInService& service, LocalHost host);
// The files and references of conversations on the general API host (seed_conversation_refs.h).
void seedConversationRefs(StandInService& service, LocalHost host);
// The direct-message inboxes: accounts, Messenger, Instagram and WhatsApp threads (seed_messaging.h).
void seedMessaging(StandInService& service, LocalHost host);
// Pending actions behind the chat approval cards (seed_approvals.cpp).
void seedApprovals(StandInService& service, LocalHost host);
// Input-stream cadence changes and the library's available documents on the general API host (seed_strategy.h).
void seedStrategy(StandInService& service, LocalHost host);
// Deck looks of a brand kit and the placements of media on the general API host (seed_deck.h).
void seedDeck(StandInService& service, LocalHost host);
// Voice samples of the voice clip and video demo proposals on the general API host (seed_av_proposals.h).
void seedAvProposals(StandInService& service, LocalHost host);
// The picture library's search and demo pictures on the general API host (seed_picture_library.h).
void seedPictureLibrary(StandInService& service, LocalHost host);
// The sending-mailbox lookup of pending actions on the general API host (seed_mailbox_routing.h).
void seedMailboxRouting(StandInService& service, LocalHost host);
// The paged pending-action queue on the general API host (seed_pending_queue.h).
void seedPendingQueue(StandInService& service, LocalHost host);
// One pending action at a time: read, approve, decline, regenerate and write its draft (seed_pending_detail.h).
void seedPendingDetail(StandInService& service, LocalHost host);
// Approval card rows in every shape the card draws, ids "pa-slots-..." (seed_approval_slots.h).
void seedApprovalSlots(StandInService& service, LocalHost host);
// The approval card's rows, ids beginning "pa-card-" (seed_approval_card.h).
void seedApprovalCard(StandInService& service, LocalHost host);
// Rows of the calendar, ad-budget and review-request screens and the memory-conflict answer (seed_review_screens.h).
void seedReviewScreens(StandInService& service, LocalHost host);
// Review, direct-message, comment and e-mail reply rows of the detail page (seed_reply_screens.h).
void seedReplyScreens(StandInService& service, LocalHost host);
// The broadcast post and multi-recipient screens' calls and demo rows (seed_broadcast_screens.h).
void seedBroadcastScreens(StandInService& service, LocalHost host);
// Pending actions around the approval card: call outcomes, source threads, a record page's decisions.
void seedApprovalAround(StandInService& service, LocalHost host);
// Four-slot card rows and their template lists on the general API host (seed_approval_d_slots.h).
void seedApprovalDSlots(StandInService& service, LocalHost host);
// Card actions of home cards: decisions, tracker health, feed placement and two writes (seed_card_actions.h).
void seedCardActions(StandInService& service, LocalHost host);
void seedActionQueue(StandInService& service, LocalHost host);
// The user's dashboard arrangement and the widget catalogue on the general API host (seed_dashboard_config.h).
void seedDashboardConfig(StandInService& service, LocalHost host);
// The home dashboard's streams, beacon, layouts, dismissals and areas on the general API host (seed_dashboard_stream.h).
void seedDashboardStream(StandInService& service, LocalHost host);
// Area drill-down layouts and the fuller widget catalogue on the general API host (seed_home_drill.h).
void seedHomeDrill(StandInService& service, LocalHost host);
// The desktop home page's resync, digest audio and its short tone (seed_home_desk.h).
void seedHomeDesk(StandInService& service, LocalHost host);
// The briefing's period reports and the reports list on the general API host (seed_home_reports.h).
void seedHomeReports(StandInService& service, LocalHost host);
// The home sheets' widget settings, accounts to place, memory captures and trackers (seed_home_sheets.h).
void seedHomeSheets(StandInService& service, LocalHost host);
// The narrow home's card resync on the general API host (seed_home_mobile.h).
void seedHomeMobile(StandInService& service, LocalHost host);
// Run status of the panel's background runs on the assistant host (seed_panel_run.h).
void seedPanelRun(StandInService& service, LocalHost host);
// The artifact panel's files, documents, leases, saves, bindings, decks, magazines, picture edits and speech (seed_artifact_io.h).
void seedArtifactIo(StandInService& service, LocalHost host);
// The header actions of the artifact panel: outside accounts on the authentication host (seed_artifact_actions.h).
void seedArtifactActions(StandInService& service, LocalHost host);
void seedConversationsAbout(StandInService& service, LocalHost host);
// Campaign reviews under /broadcast/saga/:id (seed_campaign_review.h).
void seedCampaignReview(StandInService& service, LocalHost host);
void seedArtifactPreviews(StandInService& service, LocalHost host);
// The document library, its folders and sources, team members and connected drives with chunked uploads (seed_documents_library.h).
void seedDocumentsLibrary(StandInService& service, LocalHost host);
// The video tools download site on the general API host (seed_media_tools.h).
void seedMediaTools(StandInService& service, LocalHost host);
