#include "shell/app_sidebar_state.h"

#include "services/chat/chat_service.h"
#include "services/chat/conversation_service.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"

#include <QDebug>

namespace {

} // namespace

AppSidebarState::AppSidebarState(Deps deps, QObject* parent)
    : QObject(parent)
    , deps_(std::move(deps))
    , service_(std::make_unique<ConversationService>())
    , lastLoadTime_(QDate(2000, 1, 1).startOfDay(Qt::LocalTime))
{
    if (!deps_.clock)
        deps_.clock = &Clock::system();
    if (!deps_.lifecycle)
        deps_.lifecycle = &AppLifecycle::instance();
}

AppSidebarState::~AppSidebarState()
{
    dispose();
}

const QList<SidebarSourceFilter>& AppSidebarState::sourceFilters()
{
    static const QList<SidebarSourceFilter> filters {
        { ConversationSource::USER_INITIATED, QStringLiteral("Started by you"), QStringLiteral("assets/icons/personal.svg") },
        { ConversationSource::NEW_NEWS, QStringLiteral("News Updates"), QStringLiteral("assets/icons/newspaper.svg") },
        { ConversationSource::NEW_TWEET, QStringLiteral("X"), QStringLiteral("assets/icons/x.svg") },
        { ConversationSource::NEW_FACEBOOK_POST, QStringLiteral("Facebook"), QStringLiteral("assets/icons/facebook.svg") },
        { ConversationSource::NEW_YOUTUBE_VIDEO, QStringLiteral("YouTube"), QStringLiteral("assets/icons/youtube.svg") },
        { ConversationSource::NEW_INSTAGRAM_POST, QStringLiteral("Instagram"), QStringLiteral("assets/icons/instagram.svg") },
        { ConversationSource::NEW_REDDIT_POST, QStringLiteral("Reddit"), QStringLiteral("assets/icons/reddit.svg") },
        { ConversationSource::NEW_EVENT, QStringLiteral("Events"), QStringLiteral("assets/icons/calendar.svg") },
    };
    return filters;
}

QString AppSidebarState::relativeTime(const QDateTime& updatedAt, const QDateTime& now)
{
    const qint64 seconds = updatedAt.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("now");
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QString::number(minutes) + QLatin1Char('m');
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + QLatin1Char('h');
    const qint64 days = hours / 24;
    if (days < 7)
        return QString::number(days) + QLatin1Char('d');
    return QString::number(days / 7) + QLatin1Char('w');
}

void AppSidebarState::start()
{
    if (started_)
        return;
    started_ = true;
    mounted_ = true;
    lifecycleLink_ = connect(deps_.lifecycle, &AppLifecycle::stateChanged, this, &AppSidebarState::onLifecycle);
    lifecycleStamp_ = now();
    QCoro::connect(loadConversations(), this, [] {});
    startAutoRefreshTimer();
    announceLink_ = connect(&ChatService::newConversationNotifier(), &ChangeNotifier::changed, this,
                            &AppSidebarState::onNewConversation);
}

void AppSidebarState::dispose()
{
    if (!mounted_)
        return;
    mounted_ = false;
    ++refreshGeneration_;
    tick_.stop();
    disconnect(announceLink_);
    disconnect(lifecycleLink_);
}

std::optional<QString> AppSidebarState::sourceParam() const
{
    if (selectedSources_.isEmpty())
        return std::nullopt;
    QStringList wire;
    for (const ConversationSource source : selectedSources_)
        wire.append(toWire(source));
    return wire.join(QLatin1Char(','));
}

std::optional<QString> AppSidebarState::searchParam() const
{
    if (submittedQuery_.isEmpty())
        return std::nullopt;
    return submittedQuery_;
}

void AppSidebarState::setLoading(bool loading)
{
    loading_ = loading;
    emit changed();
}

QCoro::Task<> AppSidebarState::loadConversations(bool force)
{
    const QDateTime started = now();
    if (!force && lastLoadTime_.msecsTo(started) < kThrottleMs)
        co_return;
    lastLoadTime_ = started;
    const int generation = ++loadGeneration_;
    QPointer<AppSidebarState> self(this);
    std::optional<PaginatedResponse<Conversation>> page;
    QString failure;
    try {
        PaginatedResponse<Conversation> answer
            = co_await service_->getConversations({ .page = 1, .limit = kPageSize }, sourceParam(), searchParam());
        page = std::move(answer);
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!page) {
        qCDebug(lcShell).noquote() << QStringLiteral("[AppSidebar] Failed to load conversations: ") + failure;
        if (self && mounted_ && generation == loadGeneration_)
            setLoading(false);
        co_return;
    }
    if (!self || !mounted_ || generation != loadGeneration_)
        co_return;
    conversations_ = std::move(page->items);
    currentPage_ = 1;
    hasMore_ = page->pagination.hasNext;
    setLoading(false);
}

QCoro::Task<> AppSidebarState::loadMoreConversations()
{
    if (loadingMore_ || !hasMore_)
        co_return;
    loadingMore_ = true;
    emit changed();
    const int generation = loadGeneration_;
    const int nextPage = currentPage_ + 1;
    QPointer<AppSidebarState> self(this);
    std::optional<PaginatedResponse<Conversation>> page;
    QString failure;
    try {
        PaginatedResponse<Conversation> answer
            = co_await service_->getConversations({ .page = nextPage, .limit = kPageSize }, sourceParam(), searchParam());
        page = std::move(answer);
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!page)
        qCDebug(lcShell).noquote() << QStringLiteral("[AppSidebar] Failed to load more conversations: ") + failure;
    if (!self || !mounted_)
        co_return;
    loadingMore_ = false;
    if (page && generation == loadGeneration_) {
        conversations_.append(page->items);
        hasMore_ = page->pagination.hasNext;
        currentPage_ = nextPage;
    }
    emit changed();
}

void AppSidebarState::onScroll(qreal offset, qreal maxExtent)
{
    if (!hasMore_ || loadingMore_ || maxExtent <= 0)
        return;
    if (offset >= kLoadMoreAt * maxExtent)
        QCoro::connect(loadMoreConversations(), this, [] {});
}

QCoro::Task<> AppSidebarState::manualRefresh()
{
    if (refreshing_)
        co_return;
    refreshing_ = true;
    emit changed();
    QPointer<AppSidebarState> self(this);
    co_await loadConversations(true);
    if (!self || !mounted_)
        co_return;
    refreshing_ = false;
    emit changed();
}

void AppSidebarState::toggleSourceFilter(ConversationSource source)
{
    if (selectedSources_.contains(source))
        selectedSources_.removeAll(source);
    else
        selectedSources_.append(source);
    setLoading(true);
    QCoro::connect(loadConversations(true), this, [] {});
}

void AppSidebarState::clearFilters()
{
    selectedSources_.clear();
    setLoading(true);
    QCoro::connect(loadConversations(true), this, [] {});
}

void AppSidebarState::toggleSearch()
{
    searchVisible_ = !searchVisible_;
    if (!searchVisible_)
        emit searchTextCleared();
    emit changed();
}

void AppSidebarState::submitSearch(const QString& text)
{
    const QString query = text.trimmed();
    if (query == submittedQuery_)
        return;
    submittedQuery_ = query;
    setLoading(true);
    QCoro::connect(loadConversations(true), this, [] {});
}

void AppSidebarState::clearSearch()
{
    emit searchTextCleared();
    searchVisible_ = false;
    if (submittedQuery_.isEmpty()) {
        emit changed();
        return;
    }
    submittedQuery_.clear();
    setLoading(true);
    QCoro::connect(loadConversations(true), this, [] {});
}

void AppSidebarState::onLifecycle(AppLifecycleState state)
{
    if (!mounted_)
        return;
    switch (state) {
    case AppLifecycleState::resumed:
        if (lifecycleStamp_ && lifecycleStamp_->msecsTo(now()) / 1000 > kResumeAfterSeconds)
            QCoro::connect(loadConversations(), this, [] {});
        lifecycleStamp_ = now();
        break;
    case AppLifecycleState::paused:
    case AppLifecycleState::hidden:
        lifecycleStamp_ = now();
        break;
    case AppLifecycleState::inactive:
    case AppLifecycleState::detached:
        break;
    }
}

void AppSidebarState::onLocationSeen(const std::optional<QString>& location)
{
    if (!mounted_ || !location)
        return;
    if (lastSeenLocation_ && *lastSeenLocation_ != *location)
        QCoro::connect(loadConversations(), this, [] {});
    lastSeenLocation_ = location;
}

std::optional<QString> AppSidebarState::currentConversationId() const
{
    const QPointer<Router> router = deps_.router ? deps_.router() : QPointer<Router>();
    if (!router)
        return std::nullopt;
    const RouteState& state = router->currentState();
    if (const auto fromQuery = state.query(QStringLiteral("conversationId")))
        return fromQuery;
    const QString id = state.param(QStringLiteral("id"));
    if (!id.isEmpty())
        return id;
    return std::nullopt;
}

QCoro::Task<bool> AppSidebarState::deleteConversation(QString conversationId)
{
    QPointer<AppSidebarState> self(this);
    const bool deleted = co_await service_->deleteConversation(conversationId);
    if (!self || !mounted_)
        co_return deleted;
    if (!deleted) {
        if (deps_.showError)
            deps_.showError(QStringLiteral("Failed to delete conversation"));
        co_return false;
    }
    const bool wasOpen = currentConversationId() == conversationId;
    QCoro::connect(loadConversations(), this, [] {});
    if (wasOpen)
        emit navigate(QStringLiteral("/dashboard"));
    co_return true;
}

void AppSidebarState::startAutoRefreshTimer()
{
    scheduleNextTick(++refreshGeneration_);
}

void AppSidebarState::scheduleNextTick(int generation)
{
    tick_ = deps_.clock->singleShot(kTickMs, this, [this, generation] {
        if (!mounted_ || refreshGeneration_ != generation)
            return;
        const std::optional<AppLifecycleState> state = deps_.lifecycle->state();
        const bool foreground = !state || *state == AppLifecycleState::resumed;
        if (foreground && lastLoadTime_.msecsTo(now()) >= kThrottleMs)
            QCoro::connect(loadConversations(), this, [] {});
        scheduleNextTick(generation);
    });
}

void AppSidebarState::onNewConversation()
{
    if (mounted_)
        QCoro::connect(loadConversations(true), this, [] {});
}
