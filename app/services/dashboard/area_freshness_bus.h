// Per-area data freshness of the dashboard: the newest data stamp the freshness beacon reported for each
// area and the stamp the user has seen. Views listen while shown; the first listener starts the beacon's
// polling and the last one to leave stops it.
//
// `AreaFreshnessBus`: the least of the dashboard freshness model: `addListener(obj, fn)` / `removeListener(obj)`
// (first listener starts polling through `setPollingControl`), `hasNewData`, `markSeen` (stores through
// `setSeenStampStore`), `setLatestStamp`, `setSeenStamp`, `reset` (wired into the sign-out sweep). The beacon
// poller is not built yet.
#pragma once

#include "toolkit/change_notifier.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class AreaFreshnessBus : public ChangeNotifier {
    Q_OBJECT
public:
    static AreaFreshnessBus& instance();

    // Calls `onChange` on every change while `listener` lives and until removeListener(listener).
    void addListener(QObject* listener, std::function<void()> onChange);
    void removeListener(QObject* listener);
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    bool isPolling() const { return polling_; }

    // True only when the area has a latest stamp and a seen stamp and the seen one is lower.
    bool hasNewData(const QString& areaKey) const;
    // Raises the seen stamp to the latest one (when there is one), notifies and stores it.
    void markSeen(const QString& areaKey);

    // What the beacon reported for an area.
    void setLatestStamp(const QString& areaKey, qint64 stamp);
    // A seen stamp restored from the preferences.
    void setSeenStamp(const QString& areaKey, qint64 stamp);
    // Forgets every stamp (sign-out) and notifies.
    void reset();

    // Starts (true) or stops (false) the beacon's polling; the dashboard data layer installs it.
    void setPollingControl(std::function<void(bool running)> control);
    // Stores a seen stamp under the user's key for the area; returns false when it could not be stored.
    void setSeenStampStore(std::function<bool(const QString& areaKey, qint64 stamp)> store);

private:
    AreaFreshnessBus() = default;
    void setPolling(bool running);

    QHash<QString, qint64> latest_;
    QHash<QString, qint64> seen_;
    QHash<QObject*, QMetaObject::Connection> listeners_;
    bool polling_ = false;
    std::function<void(bool)> pollingControl_;
    std::function<bool(const QString&, qint64)> seenStore_;
};
