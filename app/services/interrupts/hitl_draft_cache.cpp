#include "services/interrupts/hitl_draft_cache.h"

#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "utils/json_read.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaType>
#include <QVariant>

#include <exception>
#include <stdexcept>

namespace {

void hitlDraftCacheLogFailure(const char* operation, const QString& interruptId, const QString& reason)
{
    qCDebug(lcHitl).noquote() << QStringLiteral("[HitlDraftCache] %1 failed for %2: %3")
                                     .arg(QLatin1String(operation), interruptId, reason);
}

// Runs one operation of the cache; whatever it throws becomes one log line.
template <typename Body>
void hitlDraftCacheGuard(const char* operation, const QString& interruptId, Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        hitlDraftCacheLogFailure(operation, interruptId, QString::fromUtf8(error.what()));
    } catch (...) {
        hitlDraftCacheLogFailure(operation, interruptId, QStringLiteral("unknown error"));
    }
}

} // namespace

HitlDraftCache::HitlDraftCache(Preferences* store, Clock* clock)
    : store_(store ? store : &Preferences::instance())
    , clock_(clock ? clock : &Clock::system())
{
}

QString HitlDraftCache::key(const QString& interruptId)
{
    QString escaped;
    escaped.reserve(interruptId.size());
    for (const QChar c : interruptId) {
        if (c == u'%')
            escaped += QLatin1String("%25");
        else if (c == u'/')
            escaped += QLatin1String("%2F");
        else if (c == u'\\')
            escaped += QLatin1String("%5C");
        else
            escaped += c;
    }
    return QStringLiteral("hitl_draft_") + escaped;
}

void HitlDraftCache::save(const QString& interruptId, const HitlDraft& draft) const
{
    hitlDraftCacheGuard("save", interruptId, [&] {
        if (draft.isEmpty()) {
            store_->remove(key(interruptId));
            return;
        }
        OrderedJsonObject stored = draft.toJson();
        stored.insert(QStringLiteral("savedAt"), clock_->now().toMSecsSinceEpoch());
        store_->setString(key(interruptId), QString::fromUtf8(stored.toJson()));
    });
}

std::optional<HitlDraft> HitlDraftCache::load(const QString& interruptId) const
{
    std::optional<HitlDraft> draft;
    hitlDraftCacheGuard("load", interruptId, [&] { draft = read(interruptId); });
    return draft;
}

void HitlDraftCache::clear(const QString& interruptId) const
{
    hitlDraftCacheGuard("clear", interruptId, [&] { store_->remove(key(interruptId)); });
}

std::optional<HitlDraft> HitlDraftCache::read(const QString& interruptId) const
{
    const QString entryKey = key(interruptId);
    const QVariant stored = store_->value(entryKey);
    if (!stored.isValid())
        return std::nullopt;
    // The store reads a hand-edited value such as "a, b" as a list: that is not a draft.
    if (stored.typeId() != QMetaType::QString)
        throw std::runtime_error(std::string("stored value is not text but ") + stored.typeName());

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw std::runtime_error("stored text is not JSON: " + parseError.errorString().toStdString());
    if (!document.isObject())
        throw std::runtime_error("stored JSON is not an object");

    const QJsonObject entry = document.object();
    if (const auto savedAt = json::wholeNumber(entry.value(QStringLiteral("savedAt")))) {
        const qint64 age = clock_->now().toMSecsSinceEpoch() - *savedAt;
        if (age > kLifetimeMs) {
            store_->remove(entryKey);
            return std::nullopt;
        }
    }
    return HitlDraft::fromJson(entry);
}
