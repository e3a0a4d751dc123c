#include "services/data_cache.h"

#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "utils/json_writer.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <optional>

namespace {

struct DataCacheState {
    qint64 generation = 0;
    Clock* clock = nullptr;
};

DataCacheState& dataCacheState()
{
    static DataCacheState state;
    return state;
}

const QString kDataCacheDataSuffix = QStringLiteral("_data");
const QString kDataCacheTimeSuffix = QStringLiteral("_data_time");
const QString kDataCacheUserDataKey = QStringLiteral("user_data");

// Reads back what store() wrote; nothing when the text is not one JSON value.
std::optional<QJsonValue> dataCacheDecode(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || !wrapped.isArray() || wrapped.array().size() != 1)
        return std::nullopt;
    return wrapped.array().first();
}

bool dataCacheSameScalar(const QJsonValue& left, const QJsonValue& right)
{
    if (left.isString() && right.isString())
        return left.toString() == right.toString();
    if (left.isBool() && right.isBool())
        return left.toBool() == right.toBool();
    if (left.isDouble() && right.isDouble())
        return left.toVariant() == right.toVariant();
    return false;
}

} // namespace

qint64 DataCache::signOutGeneration()
{
    return dataCacheState().generation;
}

void DataCache::bumpSignOutGeneration()
{
    ++dataCacheState().generation;
}

void DataCache::setClock(Clock* clock)
{
    dataCacheState().clock = clock;
}

qint64 DataCache::nowSeconds()
{
    Clock* clock = dataCacheState().clock ? dataCacheState().clock : &Clock::system();
    return clock->now().toSecsSinceEpoch();
}

void DataCache::store(const QString& key, const QJsonValue& value)
{
    Preferences& preferences = Preferences::instance();
    preferences.setString(key + kDataCacheDataSuffix, QString::fromUtf8(json::serialize(value)));
    preferences.setInt(key + kDataCacheTimeSuffix, nowSeconds());
}

QCoro::Task<CacheFetch> DataCache::getOrFetch(qint64 maxAgeSeconds, Fetch fetch, QString key, bool forceRefresh)
{
    const qint64 generation = signOutGeneration();
    Preferences& preferences = Preferences::instance();
    const auto text = preferences.string(key + kDataCacheDataSuffix);
    const auto storedAt = preferences.intValue(key + kDataCacheTimeSuffix);
    const qint64 now = nowSeconds();

    std::optional<QJsonValue> cached;
    if (!forceRefresh && text && storedAt && now - *storedAt < maxAgeSeconds) {
        cached = dataCacheDecode(*text);
        if (!cached)
            qCDebug(lcService).noquote() << QStringLiteral("[DataCache] Unreadable entry for ") + key + QStringLiteral(", fetching");
    }

    if (!cached) {
        CacheFetch fetched = co_await fetch();
        if (fetched.ok && signOutGeneration() == generation)
            store(key, fetched.value);
        co_return fetched;
    }

    [[maybe_unused]] auto background = refreshInBackground(std::move(fetch), key, *cached, generation);
    co_return CacheFetch::success(*cached);
}

QCoro::Task<> DataCache::refreshInBackground(Fetch fetch, QString key, QJsonValue cached, qint64 generation)
{
    CacheFetch fetched;
    try {
        fetched = co_await fetch();
    } catch (const std::exception& error) {
        fetched = CacheFetch::failure(QString::fromUtf8(error.what()));
    }
    if (!fetched.ok) {
        qCDebug(lcService).noquote() << QStringLiteral("[DataCache] Background fetch failed: ") + fetched.error;
        co_return;
    }
    if (signOutGeneration() != generation || dataCacheSameScalar(cached, fetched.value))
        co_return;
    store(key, fetched.value);
}

void DataCache::clear(const QString& key)
{
    Preferences& preferences = Preferences::instance();
    preferences.remove(key + kDataCacheDataSuffix);
    preferences.remove(key + kDataCacheTimeSuffix);
}

void DataCache::clearAll()
{
    // Fetches started for the previous scope must not write their answers after the flush.
    bumpSignOutGeneration();
    Preferences& preferences = Preferences::instance();
    int removed = 0;
    for (const QString& key : preferences.keys()) {
        if (key == kDataCacheUserDataKey)
            continue;
        if (key.endsWith(kDataCacheDataSuffix) || key.endsWith(kDataCacheTimeSuffix)) {
            preferences.remove(key);
            ++removed;
        }
    }
    qCDebug(lcService).noquote() << QStringLiteral("[DataCache] Cleared ") + QString::number(removed)
            + QStringLiteral(" cache entries");
}

void DataCache::clearByPrefix(const QString& prefix)
{
    Preferences& preferences = Preferences::instance();
    QStringList bases;
    for (const QString& key : preferences.keys()) {
        if (!key.endsWith(kDataCacheDataSuffix) || key == kDataCacheUserDataKey)
            continue;
        const QString base = key.chopped(kDataCacheDataSuffix.size());
        if (base.startsWith(prefix) && !bases.contains(base))
            bases.append(base);
    }
    for (const QString& base : bases)
        clear(base);
    if (!bases.isEmpty())
        qCDebug(lcService).noquote() << QStringLiteral("[DataCache] Cleared ") + QString::number(bases.size())
                + QStringLiteral(" entries with prefix \"") + prefix + QLatin1Char('"');
}
