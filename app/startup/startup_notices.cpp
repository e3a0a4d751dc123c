#include "startup/startup_notices.h"

#include "root_notice_sink.h"
#include "services/secure_storage.h"

#include <QObject>

namespace {

struct StartupNoticesState {
    bool secureStoreMissing = false; // reported by the store
    bool secureStoreTold = false;    // the user has seen it
    QMetaObject::Connection connection;
};

StartupNoticesState& startupNoticesState()
{
    static StartupNoticesState state;
    return state;
}

} // namespace

RootNoticeSink& StartupNotices::rootSink()
{
    static RootNoticeSink* sink = new RootNoticeSink();
    return *sink;
}

void StartupNotices::watchSecureStore(SerializedSecureStorage& storage)
{
    StartupNoticesState& state = startupNoticesState();
    QObject::disconnect(state.connection);
    state.connection = QObject::connect(&storage, &SerializedSecureStorage::storeUnavailable, &storage, [] {
        startupNoticesState().secureStoreMissing = true;
        showPending();
    });
}

void StartupNotices::showPending()
{
    StartupNoticesState& state = startupNoticesState();
    if (!state.secureStoreMissing || state.secureStoreTold || !rootSink().isMounted())
        return;
    state.secureStoreTold = true;
    Notice notice;
    notice.style = NoticeStyle::Warning;
    notice.title = QString::fromLatin1(kNoSecureStoreTitle);
    notice.message = QString::fromLatin1(kNoSecureStoreMessage);
    notice.durationMs = kNoSecureStoreDurationMs;
    rootSink().showNotice(notice);
}

void StartupNotices::resetForTesting()
{
    StartupNoticesState& state = startupNoticesState();
    QObject::disconnect(state.connection);
    state = {};
}
