#include "services/dashboard/area_freshness_bus.h"

#include "toolkit/log_categories.h"

#include <QDebug>

AreaFreshnessBus& AreaFreshnessBus::instance()
{
    static AreaFreshnessBus* bus = new AreaFreshnessBus;
    return *bus;
}

void AreaFreshnessBus::addListener(QObject* listener, std::function<void()> onChange)
{
    if (!listener || listeners_.contains(listener))
        return;
    listeners_.insert(listener, connect(this, &ChangeNotifier::changed, listener, [onChange] {
        if (onChange)
            onChange();
    }));
    connect(listener, &QObject::destroyed, this, [this, listener] { removeListener(listener); });
    setPolling(true);
}

void AreaFreshnessBus::removeListener(QObject* listener)
{
    const auto it = listeners_.find(listener);
    if (it == listeners_.end())
        return;
    disconnect(it.value());
    listeners_.erase(it);
    if (listeners_.isEmpty())
        setPolling(false);
}

bool AreaFreshnessBus::hasNewData(const QString& areaKey) const
{
    const auto latest = latest_.constFind(areaKey);
    const auto seen = seen_.constFind(areaKey);
    return latest != latest_.constEnd() && seen != seen_.constEnd() && seen.value() < latest.value();
}

void AreaFreshnessBus::markSeen(const QString& areaKey)
{
    const auto latest = latest_.constFind(areaKey);
    if (latest == latest_.constEnd())
        return;
    const qint64 stamp = latest.value();
    seen_.insert(areaKey, stamp);
    notifyListeners();
    if (seenStore_ && !seenStore_(areaKey, stamp))
        qCDebug(lcService).noquote() << QStringLiteral("[AreaFreshnessBus] could not store the seen stamp of %1").arg(areaKey);
}

void AreaFreshnessBus::setLatestStamp(const QString& areaKey, qint64 stamp)
{
    latest_.insert(areaKey, stamp);
    notifyListeners();
}

void AreaFreshnessBus::setSeenStamp(const QString& areaKey, qint64 stamp)
{
    seen_.insert(areaKey, stamp);
    notifyListeners();
}

void AreaFreshnessBus::reset()
{
    latest_.clear();
    seen_.clear();
    notifyListeners();
}

void AreaFreshnessBus::setPollingControl(std::function<void(bool)> control)
{
    pollingControl_ = std::move(control);
    if (pollingControl_ && polling_)
        pollingControl_(true);
}

void AreaFreshnessBus::setSeenStampStore(std::function<bool(const QString&, qint64)> store)
{
    seenStore_ = std::move(store);
}

void AreaFreshnessBus::setPolling(bool running)
{
    if (polling_ == running)
        return;
    polling_ = running;
    if (pollingControl_)
        pollingControl_(running);
}
