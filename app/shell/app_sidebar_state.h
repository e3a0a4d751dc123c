// What the recent-conversations column knows and does, apart from drawing: the loaded conversations and
// their paging, the source filter and the title search, the refresh triggers (the first show, a 60 s
// chain of ticks while the app is in the foreground, coming back to the foreground after more than 30 s,
// a change of location, a conversation announced by an assistant stream, the refresh button) and the
// delete. Plain loads are skipped within 10 s of the last load; forced loads always run.
//
// The column (AppSidebar) owns one and forwards its input; tests drive it directly.
//
// `AppSidebarState`: every rule apart from drawing, on an injectable `Clock`: 25 per page through
// `ConversationService::getConversations` (source = selected wire values joined with ",", search = the submitted
// query), 10 s throttle of plain loads, a 60 s tick chain (skipped in the background, ended by `dispose()`), reload
// on resume after more than 30 whole seconds, on a changed location (`onLocationSeen`), forced on
// `ChatService::newConversationNotifier()`. First-page answers carry a generation: an older answer, and a next page
// asked for before a newer first page, are dropped. `relativeTime(updatedAt, now)` and `sourceFilters()` are
// static. Log lines start with "[AppSidebar]".
#pragma once

#include "models/chat/conversation.h"
#include "state/app_lifecycle.h"
#include "toolkit/clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ConversationService;
class Router;

// One row of the source filter: the wire value's source, its label and its icon asset.
struct SidebarSourceFilter {
    ConversationSource source;
    QString label;
    QString iconAsset;
};

class AppSidebarState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 25;
    static constexpr qint64 kThrottleMs = 10000;
    static constexpr qint64 kTickMs = 60000;
    static constexpr qint64 kResumeAfterSeconds = 30;
    static constexpr qreal kLoadMoreAt = 0.8;

    struct Deps {
        Clock* clock = &Clock::system();
        AppLifecycle* lifecycle = &AppLifecycle::instance();
        std::function<QPointer<Router>()> router {};           // absent or null: no location is known
        std::function<void(const QString& title)> showError {}; // the error toast
    };

    explicit AppSidebarState(Deps deps, QObject* parent = nullptr);
    ~AppSidebarState() override;

    // The sources the filter offers, in the popup's order.
    static const QList<SidebarSourceFilter>& sourceFilters();
    // "now", "5m", "3h", "6d", "2w" for the time from `updatedAt` to `now`.
    static QString relativeTime(const QDateTime& updatedAt, const QDateTime& now);

    // The column was first shown: listens to the lifecycle and to announced conversations, loads the
    // first page and starts the tick chain. Once only.
    void start();
    // The column goes away: ends the tick chain and every listener; later answers are dropped.
    void dispose();
    bool isMounted() const { return mounted_; }

    const QList<Conversation>& conversations() const { return conversations_; }
    bool isLoading() const { return loading_; }
    bool isSearchVisible() const { return searchVisible_; }
    bool isRefreshing() const { return refreshing_; }
    const QList<ConversationSource>& selectedSources() const { return selectedSources_; }
    const QString& submittedQuery() const { return submittedQuery_; }
    int currentPage() const { return currentPage_; }
    bool isLoadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    QDateTime lastLoadTime() const { return lastLoadTime_; }
    int refreshGeneration() const { return refreshGeneration_; }
    QDateTime now() const { return deps_.clock->now(); }

    // The "source" value (selected wire values joined with ",", in the order selected) and the "search"
    // value of the next request.
    std::optional<QString> sourceParam() const;
    std::optional<QString> searchParam() const;

    // The first page; a plain load is skipped within 10 s of the last one.
    QCoro::Task<> loadConversations(bool force = false);
    // The next page, unless one is loading or the server said there is no more.
    QCoro::Task<> loadMoreConversations();
    // The list scrolled to `offset` of `maxExtent`: at 80 % the next page loads.
    void onScroll(qreal offset, qreal maxExtent);
    QCoro::Task<> manualRefresh();
    void toggleSourceFilter(ConversationSource source);
    void clearFilters();
    // The search toggle: shows or hides the field (the submitted query stays applied).
    void toggleSearch();
    void submitSearch(const QString& text);
    // The field's clear icon: drops a submitted query (and reloads) and hides the field.
    void clearSearch();
    // The app's lifecycle changed.
    void onLifecycle(AppLifecycleState state);
    // The router's location (path and query) as seen after a change; none when it cannot be read.
    void onLocationSeen(const std::optional<QString>& location);
    // The query parameter "conversationId" of the current location, else its path parameter "id".
    std::optional<QString> currentConversationId() const;
    // Deletes the conversation; while the column lives: on success a plain load (and "/dashboard" when
    // it was the open one), on failure the error toast. Returns the service's answer.
    QCoro::Task<bool> deleteConversation(QString conversationId);

signals:
    // Anything the column draws changed.
    void changed();
    // The text the search field shows should be emptied.
    void searchTextCleared();
    // The app should go to `location` (the column forwards it to the router).
    void navigate(const QString& location);

private:
    void startAutoRefreshTimer();
    void scheduleNextTick(int generation);
    void onNewConversation();
    void setLoading(bool loading);

    Deps deps_;
    std::unique_ptr<ConversationService> service_;
    bool started_ = false;
    bool mounted_ = false;
    QList<Conversation> conversations_;
    bool loading_ = true;
    bool searchVisible_ = false;
    bool refreshing_ = false;
    QList<ConversationSource> selectedSources_;
    QString submittedQuery_;
    int currentPage_ = 1;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    QDateTime lastLoadTime_;
    std::optional<QDateTime> lifecycleStamp_;
    int refreshGeneration_ = 0;
    // Each first-page load takes the next number; an answer whose number has moved on is dropped, and a
    // next page asked for before a newer first-page load is dropped too (it belongs to the old list).
    int loadGeneration_ = 0;
    std::optional<QString> lastSeenLocation_;
    ClockTimer tick_;
    QMetaObject::Connection lifecycleLink_;
    QMetaObject::Connection announceLink_;
};
