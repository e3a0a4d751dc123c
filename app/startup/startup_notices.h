// What the application tells the user about its own start outside any page: the notice sink over the
// mounted root view (the HTTP client's toasts and moves), and the warning that this machine has no
// secure store. A notice raised before the root view is mounted waits until showPending() runs.
//
// `StartupNotices`: the process-wide `RootNoticeSink`; when the secure store reports that it keeps secrets in
// memory only, a warning toast "Secure storage unavailable" is shown once, as soon as a root view is mounted.
#pragma once

#include <QString>

class RootNoticeSink;
class SerializedSecureStorage;

class StartupNotices {
public:
    StartupNotices() = delete;

    static constexpr const char* kNoSecureStoreTitle = "Secure storage unavailable";
    static constexpr const char* kNoSecureStoreMessage =
        "This computer has no secure store, so you will need to sign in again next time.";
    static constexpr int kNoSecureStoreDurationMs = 8000;

    // The process-wide sink over the mounted root view.
    static RootNoticeSink& rootSink();
    // Tells the user (once per run) when `storage` reports that it keeps secrets in memory only.
    static void watchSecureStore(SerializedSecureStorage& storage);
    // Shows what is waiting, when a root view is mounted (called after each build of the root view).
    static void showPending();
    // Forgets what was told and what is waiting (tests).
    static void resetForTesting();
};
