// Last known answers of slow, rarely changing reads, kept in the preferences (stale-while-revalidate):
//
//     const CacheFetch profile = co_await DataCache::getOrFetch(7200, fetchProfile, QStringLiteral("profile"));
//     if (profile.ok) show(profile.value);
//
// A fresh entry is answered at once while the fetch still runs in the background and refreshes the entry;
// an old or missing one (or one that cannot be read back) makes the caller wait for the fetch. Entries are
// "<key>_data" (the JSON text) and "<key>_data_time" (seconds since the epoch). A generation counter,
// bumped at sign-out and by clearAll(), keeps a fetch that started before from writing its answer after.
//
// `DataCache::getOrFetch(maxAgeSeconds, fetch, key)` answers fresh entries at once and refetches in the background;
// `clearAll()` (team switch) and `bumpSignOutGeneration()` stop late answers from being stored.
#pragma once

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <functional>

class Clock;

// The outcome of a fetch: a JSON value, or a failure with its reason.
struct CacheFetch {
    bool ok = true;
    QJsonValue value;
    QString error;

    static CacheFetch success(QJsonValue value) { return CacheFetch {true, std::move(value), {}}; }
    static CacheFetch failure(QString error) { return CacheFetch {false, {}, std::move(error)}; }
};

class DataCache {
public:
    DataCache() = delete;

    using Fetch = std::function<QCoro::Task<CacheFetch>()>;

    static QCoro::Task<CacheFetch> getOrFetch(qint64 maxAgeSeconds, Fetch fetch, QString key, bool forceRefresh = false);
    // Removes the two entries of `key`.
    static void clear(const QString& key);
    // Removes every entry ("_data" and "_data_time" keys, except the preference user_data) and bumps the
    // generation, so that fetches still running for the previous scope store nothing.
    static void clearAll();
    // Removes the entries of every key that starts with `prefix`.
    static void clearByPrefix(const QString& prefix);

    static qint64 signOutGeneration();
    // Called first by the sign-out sweep.
    static void bumpSignOutGeneration();

    static void setClock(Clock* clock);

private:
    static QCoro::Task<> refreshInBackground(Fetch fetch, QString key, QJsonValue cached, qint64 generation);
    static void store(const QString& key, const QJsonValue& value);
    static qint64 nowSeconds();
};
