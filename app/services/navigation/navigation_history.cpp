#include "services/navigation/navigation_history.h"

#include "toolkit/frame_scheduler.h"
#include "toolkit/router.h"

void ShellDepthObserver::didPush()
{
    ++depth_;
}

void ShellDepthObserver::didPop()
{
    if (depth_ > 0)
        --depth_;
}

void ShellDepthObserver::didRemove()
{
    if (depth_ > 0)
        --depth_;
}

void ShellDepthObserver::didReplace(bool hadOldRoute)
{
    if (hadOldRoute && depth_ > 0)
        --depth_;
    ++depth_;
}

void ShellDepthObserver::follow(const QStringList& shellPageKeys)
{
    qsizetype common = 0;
    while (common < keys_.size() && common < shellPageKeys.size() && keys_[common] == shellPageKeys[common])
        ++common;
    const qsizetype left = keys_.size() - common;
    const qsizetype came = shellPageKeys.size() - common;
    if (left == 1 && came == 1) {
        didReplace(true);
    } else if (left == 1 && came == 0) {
        didPop();
    } else {
        for (qsizetype i = 0; i < left; ++i)
            didRemove();
        for (qsizetype i = 0; i < came; ++i)
            didPush();
    }
    keys_ = shellPageKeys;
}

void ShellDepthObserver::resetForTesting()
{
    depth_ = 0;
    keys_.clear();
}

NavigationHistory& NavigationHistory::instance()
{
    static NavigationHistory* history = new NavigationHistory;
    return *history;
}

ShellDepthObserver& NavigationHistory::shellDepthObserver()
{
    static ShellDepthObserver observer;
    return observer;
}

void NavigationHistory::detach()
{
    if (connection_)
        QObject::disconnect(connection_);
    connection_ = {};
    router_ = nullptr;
    entries_.clear();
    goingBack_ = false;
}

void NavigationHistory::attach(Router* router)
{
    detach();
    router_ = router;
    if (!router)
        return;
    connection_ = connect(router, &Router::pagesChanged, this, &NavigationHistory::routerChanged);
    routerChanged();
}

void NavigationHistory::routerChanged()
{
    if (!router_)
        return;
    QStringList shellKeys;
    for (const RouterPage& page : router_->pages()) {
        if (!page.shellKey.isEmpty())
            shellKeys.append(page.key);
    }
    shellDepthObserver().follow(shellKeys);
    record(router_->location().value());
}

bool NavigationHistory::isTakeoverPath(const QString& location)
{
    for (const char* prefix : { "/login", "/switching", "/onboarding", "/collect-email" }) {
        const QLatin1String root(prefix);
        if (location == root || location.startsWith(QString(root) + QLatin1Char('/')))
            return true;
    }
    return false;
}

void NavigationHistory::record(const QString& location)
{
    if (location.isEmpty())
        return;
    if (isTakeoverPath(location)) {
        entries_.clear();
        goingBack_ = false;
        return;
    }
    if (!entries_.isEmpty() && entries_.constLast().location == location)
        return;
    bool wentBack = false;
    if (goingBack_) {
        goingBack_ = false;
        if (entries_.size() >= 2 && entries_[entries_.size() - 2].location == location) {
            entries_.removeLast();
            wentBack = true;
        }
    }
    if (!wentBack) {
        entries_.append(Entry { location, std::nullopt, ++stampSerial_ });
        while (entries_.size() > kMaxEntries)
            entries_.removeFirst();
    }
    stampCurrent();
}

void NavigationHistory::stampCurrent()
{
    if (entries_.isEmpty())
        return;
    const quint64 serial = entries_.constLast().serial;
    FrameScheduler::afterFrame(this, [this, serial] {
        if (!entries_.isEmpty() && entries_.constLast().serial == serial)
            entries_.last().shellDepth = shellDepthObserver().depth();
    });
}

QStringList NavigationHistory::locations() const
{
    QStringList out;
    for (const Entry& entry : entries_)
        out.append(entry.location);
    return out;
}

std::optional<QString> NavigationHistory::previousLocation() const
{
    if (entries_.size() < 2)
        return std::nullopt;
    return entries_[entries_.size() - 2].location;
}

void NavigationHistory::goBack()
{
    const std::optional<QString> previous = previousLocation();
    if (!router_ || !previous)
        return;
    goingBack_ = true;
    router_->go(*previous);
}

bool NavigationHistory::hasOverlayOnTop()
{
    if (entries_.isEmpty() || !entries_.constLast().shellDepth)
        return false;
    const int depth = shellDepthObserver().depth();
    int& stamp = *entries_.last().shellDepth;
    if (depth < stamp) {
        stamp = depth;
        return false;
    }
    return depth > stamp;
}

void NavigationHistory::resetForTesting()
{
    detach();
    shellDepthObserver().resetForTesting();
}
