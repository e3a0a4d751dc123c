#include "state/active_screen_context.h"

#include "toolkit/app_scope.h"
#include "toolkit/frame_scheduler.h"

ActiveScreenContext::ActiveScreenContext(QObject* parent)
    : ChangeNotifier(parent)
{
}

void ActiveScreenContext::setBuilder(std::optional<ScreenSnapshotBuilder> builder, std::optional<QString> route)
{
    if (builder == builder_ && route == builderRoute_)
        return;
    builderRoute_ = builder ? std::move(route) : std::nullopt;
    builder_ = std::move(builder);
    notifySafely();
}

void ActiveScreenContext::releaseBuilder(const ScreenSnapshotBuilder& builder)
{
    if (builder_ && *builder_ == builder)
        setBuilder(std::nullopt);
}

std::optional<ScreenSnapshot> ActiveScreenContext::snapshotForRoute(const QString& route) const
{
    if (!builder_ || (builderRoute_ && *builderRoute_ != route) || !builder_->build)
        return std::nullopt;
    return builder_->build(std::nullopt, std::nullopt);
}

void ActiveScreenContext::setPageInfo(const ScreenPageInfoPtr& entry, const ScreenPageInfoPtr& previous)
{
    if (!entry)
        return;
    QList<ScreenPageInfoPtr>& list = pageInfoByRoute_[entry->route];
    if (list.contains(entry))
        return;
    const qsizetype at = previous ? list.indexOf(previous) : -1;
    if (at >= 0) {
        list[at] = entry;
        return;
    }
    if (previous) {
        clearPageInfo(previous); // it may sit under another route
        // The withdrawal may have emptied and dropped this route's list: take it afresh.
        pageInfoByRoute_[entry->route].append(entry);
        return;
    }
    list.append(entry);
}

void ActiveScreenContext::clearPageInfo(const ScreenPageInfoPtr& entry)
{
    if (!entry)
        return;
    const auto it = pageInfoByRoute_.find(entry->route);
    if (it == pageInfoByRoute_.end())
        return;
    it->removeAll(entry);
    if (it->isEmpty())
        pageInfoByRoute_.erase(it);
}

ScreenPageInfoPtr ActiveScreenContext::pageInfoForRoute(const QString& route) const
{
    const auto it = pageInfoByRoute_.constFind(route);
    return it == pageInfoByRoute_.constEnd() || it->isEmpty() ? nullptr : it->last();
}

void ActiveScreenContext::dispose()
{
    disposed_ = true;
    // The listeners are released with the model.
    disconnect(this, &ChangeNotifier::changed, nullptr, nullptr);
}

void ActiveScreenContext::notifySafely()
{
    if (disposed_)
        return;
    if (!FrameScheduler::isBuilding()) {
        notifyListeners();
        return;
    }
    if (notificationScheduled_)
        return; // the pending notification covers this change too
    notificationScheduled_ = true;
    FrameScheduler::afterFrame(this, [this] {
        notificationScheduled_ = false;
        if (!disposed_)
            notifyListeners();
    });
}

