// The operator's time zone: the zone of the business whose account is open. Every shown date and time is
// converted and labelled through it. One process-wide instance; sign-out resets it, team switches re-apply it.
//
// `OperatorZone::instance()` holds the zone every shown time is told in; views redraw on its `changed()` (or
// `OperatorZoneRebuild::attach(view, refresh)`). Session code calls `applySession(tz, set)` / `noteChosen(name)` /
// `reset()`; readers call `local`, `now`, `today`, `wallOf`, `instantOfWall`, `zoneLabel`, and the free
// `clockLabel` / `compiledAtLabel`. Wall values are unzoned `QDateTime`s carried with `Qt::UTC` (only
// `date()`/`time()` count).
//
// The profile read is a seam: `setProfileReader(fn)` where `fn()` is a `QCoro::Task<ProfileZoneReadResult>`
// (`failed`, or the decoded profile). Without a reader every read fails. A failed read leaves the zone unknown
// (device time) and the next `ensureRead` or conversion reads again. `setClock(Clock*)` for tests.
#pragma once

#include "toolkit/change_notifier.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <QCoroTask>

class Clock;

#include <functional>
#include <memory>
#include <optional>

// One profile read that any number of callers may wait for.
class OperatorZoneRead : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return done_; }
    void finish()
    {
        done_ = true;
        emit finished();
    }

signals:
    void finished();

private:
    bool done_ = false;
};

// What one read of the user profile gave: the decoded profile (may be empty), or a failure.
struct ProfileZoneReadResult {
    bool failed = false;
    std::optional<QJsonObject> profile;
};

class OperatorZone : public ChangeNotifier {
    Q_OBJECT
public:
    // Reads the user profile afresh and quietly (no error toast). Plugged in by the HTTP layer; tests give
    // their own. A reader that throws counts as a failed read.
    using ProfileReader = std::function<QCoro::Task<ProfileZoneReadResult>()>;

    explicit OperatorZone(QObject* parent = nullptr);
    ~OperatorZone() override;

    static OperatorZone& instance();

    void setProfileReader(ProfileReader reader);
    // The clock that says what "now" is; nullptr means the system clock. Not owned.
    void setClock(Clock* clock);

    const QString& zoneName() const { return zoneName_; }
    const QTimeZone& location() const { return location_; }
    bool isChosen() const { return isChosen_; }
    bool isLoaded() const { return isLoaded_; }
    qint64 generation() const { return generation_; }
    // True while a profile read has been started and its result is not yet in.
    bool isReading() const;

    // Applies a zone from the session: chosen when `timezoneSet` and the trimmed name is not empty,
    // otherwise "UTC", not chosen. Cancels any later profile read; notifies.
    void applySession(const std::optional<QString>& timezone, bool timezoneSet);
    // The operator has just chosen `name`.
    void noteChosen(const QString& name);
    // Starts the profile read on the first call after start or reset and completes (never with an error)
    // once its result has been applied or dropped. Later callers share the same read.
    QCoro::Task<> ensureRead();
    // Back to the initial state (not loaded, device time); notifies.
    void reset();

    // The instant in the operator zone; before the zone is known, in device local time (and a profile
    // read is started without waiting for it).
    QDateTime local(const QDateTime& instant);
    QDateTime now();
    QDate today();
    // Wall clock of `instant` in the operator zone, to the minute. Wall values are unzoned: only their
    // date() and time() matter; they are carried with Qt::UTC so that no device rule can shift them.
    QDateTime wallOf(const QDateTime& instant);
    // The instant at which the operator zone's clock shows the wall fields (to the minute); before the
    // zone is known, `wall` unchanged.
    QDateTime instantOfWall(const QDateTime& wall) const;

    // "IST · Asia/Kolkata (UTC+05:30)", "UTC (UTC+00:00)", "Asia/Dubai (UTC+04:00)"; before the zone is
    // known, the device zone with its offset.
    QString zoneLabel() const;

    // "UTC+05:30", "UTC-03:30", "UTC+00:00".
    static QString offsetLabel(int offsetSeconds);

private:
    void apply(const QString& name, bool chosen);
    void startRead();
    QCoro::Task<> readProfile(std::shared_ptr<OperatorZoneRead> read);
    QDateTime currentInstant() const;

    QString zoneName_;
    QTimeZone location_;
    bool isChosen_ = false;
    bool isLoaded_ = false;
    qint64 generation_ = 0;
    std::shared_ptr<OperatorZoneRead> pendingRead_;
    ProfileReader reader_;
    Clock* clock_ = nullptr;
};

// "HH:mm, d MMM" (with the year when it is not this year) in the operator zone, plus " UTC" while no zone
// has been chosen; "" before the zone is known.
QString clockLabel(const QDateTime& instant);
// "Compiled at " + clockLabel, or "" when that is empty.
QString compiledAtLabel(const QDateTime& instant);

// Redraws a view whenever the operator zone changes. The connection ends with `view`; by default the view's
// update() is called (for a QWidget), or `refresh` when given.
class OperatorZoneRebuild {
public:
    static QMetaObject::Connection attach(QObject* view, std::function<void()> refresh = {});
};
