// The application's logging categories, one per area. Log with qCDebug / qCInfo / qCWarning /
// qCCritical(lcArea) << text; every message reaches the file log (secrets masked), the in-app console
// and the debug output once (see LogMessageHandler). Rules such as QT_LOGGING_RULES="quenby.http.debug=false"
// silence an area or a level.
//
// Levels: debug for step-by-step tracing, info for events worth keeping (a sign-in, a request, an
// update step), warning for a failure the application recovers from, critical for a bug or lost work.
#pragma once

#include <QLoggingCategory>

// The logging macros declare a loop variable whose type Qt keeps in an anonymous namespace; GCC warns
// when a coroutine frame holds one (every qC* line inside a coroutine). The frame never crosses
// translation units, so the warning says nothing here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif

Q_DECLARE_LOGGING_CATEGORY(lcArtifacts)   // "quenby.artifacts": the artifact side panel's controller, its loads, leases and saves
Q_DECLARE_LOGGING_CATEGORY(lcAuth)        // "quenby.auth": sign-in, tokens, sign-out
Q_DECLARE_LOGGING_CATEGORY(lcBroadcast)   // "quenby.broadcast": broadcast posts, their media downloads and multi-recipient sends
Q_DECLARE_LOGGING_CATEGORY(lcChat)        // "quenby.chat": conversations, streaming, link previews
Q_DECLARE_LOGGING_CATEGORY(lcComposer)    // "quenby.composer": input bars, drop region, duplicate prompt
Q_DECLARE_LOGGING_CATEGORY(lcConfig)      // "quenby.config": brand, version, modules, local store
Q_DECLARE_LOGGING_CATEGORY(lcDashboard)   // "quenby.dashboard": the home dashboard's streams, module cache, beacon and areas
Q_DECLARE_LOGGING_CATEGORY(lcDecisions)   // "quenby.decisions": standing rules, their pages and requests
Q_DECLARE_LOGGING_CATEGORY(lcDiagnostics) // "quenby.diagnostics": crash reports, diagnostics events
Q_DECLARE_LOGGING_CATEGORY(lcDictation)   // "quenby.dictation": dictation, its socket and the microphone
Q_DECLARE_LOGGING_CATEGORY(lcDocuments)   // "quenby.documents": the documents library client and the document picker
Q_DECLARE_LOGGING_CATEGORY(lcStudio)      // "quenby.studio": the studio frame, its edit sessions and assistant thread
Q_DECLARE_LOGGING_CATEGORY(lcHitl)        // "quenby.hitl": interrupt cards, their answers and drafts
Q_DECLARE_LOGGING_CATEGORY(lcHttp)        // "quenby.http": requests, answers, token refresh
Q_DECLARE_LOGGING_CATEGORY(lcLog)         // "quenby.log": the file log itself (upload, write failures)
Q_DECLARE_LOGGING_CATEGORY(lcMedia)       // "quenby.media": the media tools (ffmpeg runner, tools installer) and the audio edit model
Q_DECLARE_LOGGING_CATEGORY(lcMarkdown)    // "quenby.markdown": the markdown view, its links and code blocks
Q_DECLARE_LOGGING_CATEGORY(lcMessaging)   // "quenby.messaging": direct-message inboxes and threads
Q_DECLARE_LOGGING_CATEGORY(lcNotify)      // "quenby.notify": notifications
Q_DECLARE_LOGGING_CATEGORY(lcRouter)      // "quenby.router": routes and redirects
Q_DECLARE_LOGGING_CATEGORY(lcService)     // "quenby.service": data services (teams, scope, leads, cache...)
Q_DECLARE_LOGGING_CATEGORY(lcShell)       // "quenby.shell": the shell, sidebar, team switching, menus
Q_DECLARE_LOGGING_CATEGORY(lcStartup)     // "quenby.startup": start-up and the application's life cycle
Q_DECLARE_LOGGING_CATEGORY(lcStore)       // "quenby.store": secure storage and the keychain
Q_DECLARE_LOGGING_CATEGORY(lcToolkit)     // "quenby.toolkit": timers, channels, frames, caught errors
Q_DECLARE_LOGGING_CATEGORY(lcUi)          // "quenby.ui": pages and kit controls
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)      // "quenby.update": the updater
Q_DECLARE_LOGGING_CATEGORY(lcUploads)     // "quenby.uploads": file uploads and duplicate resolution
