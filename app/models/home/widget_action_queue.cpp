#include "models/home/widget_action_queue.h"

#include "models/model_field_rules.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

namespace {

using R = ModelFieldRules;

constexpr int kMaxSuggestions = 3;

std::optional<QString> nonEmptyText(const QJsonValue& v)
{
    if (v.isString() && !v.toString().isEmpty())
        return v.toString();
    return std::nullopt;
}

QDateTime timestampOr(const QJsonValue& v, const Clock* clock)
{
    if (v.isString()) {
        QDateTime parsed = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (!parsed.isValid())
            parsed = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (parsed.isValid())
            return parsed;
    }
    return (clock ? *clock : Clock::system()).now().toLocalTime();
}

void putOpt(QJsonObject& o, QLatin1StringView key, const std::optional<QString>& value)
{
    if (value)
        o.insert(key, *value);
}

} // namespace

BulkOperatorScope bulkOperatorScopeFromName(const QJsonValue& value)
{
    return value.isString() && value.toString() == QLatin1String("all") ? BulkOperatorScope::All
                                                                         : BulkOperatorScope::SufficientContext;
}

QString bulkOperatorScopeName(BulkOperatorScope scope)
{
    return scope == BulkOperatorScope::All ? QStringLiteral("all") : QStringLiteral("sufficient-context");
}

ActionItemContextStatus actionItemContextStatusFromName(const QJsonValue& value)
{
    const QString name = value.isString() ? value.toString() : QString();
    if (name == QLatin1String("insufficient"))
        return ActionItemContextStatus::Insufficient;
    if (name == QLatin1String("cold-start") || name == QLatin1String("coldStart"))
        return ActionItemContextStatus::ColdStart;
    return ActionItemContextStatus::Sufficient;
}

QString actionItemContextStatusName(ActionItemContextStatus status)
{
    switch (status) {
    case ActionItemContextStatus::Insufficient:
        return QStringLiteral("insufficient");
    case ActionItemContextStatus::ColdStart:
        return QStringLiteral("coldStart");
    case ActionItemContextStatus::Sufficient:
        break;
    }
    return QStringLiteral("sufficient");
}

// ---- ActionItemPrimaryAction ----

std::optional<ActionItemPrimaryAction> ActionItemPrimaryAction::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead(
        [&] {
            ActionItemPrimaryAction a;
            a.label = R::string(json, QLatin1StringView("label"), a.label);
            a.kind = R::string(json, QLatin1StringView("kind"), a.kind);
            a.bulkEligible = R::optBool(json, QLatin1StringView("bulkEligible")).value_or(true);
            return a;
        },
        error);
}

QJsonObject ActionItemPrimaryAction::toJson() const
{
    return QJsonObject{{QStringLiteral("label"), label},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("bulkEligible"), bulkEligible}};
}

// ---- RecipientSuggestion ----

std::optional<RecipientSuggestion> RecipientSuggestion::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead(
        [&] {
            RecipientSuggestion s;
            s.source = R::string(json, QLatin1StringView("source"));
            s.label = R::string(json, QLatin1StringView("label"));
            s.confidence = R::string(json, QLatin1StringView("confidence"), s.confidence);
            s.email = R::optString(json, QLatin1StringView("email"));
            s.phone = R::optString(json, QLatin1StringView("phone"));
            return s;
        },
        error);
}

QJsonObject RecipientSuggestion::toJson() const
{
    QJsonObject o{{QStringLiteral("source"), source},
                  {QStringLiteral("label"), label},
                  {QStringLiteral("confidence"), confidence}};
    putOpt(o, QLatin1StringView("email"), email);
    putOpt(o, QLatin1StringView("phone"), phone);
    return o;
}

// ---- BulkOperator ----

std::optional<BulkOperator> BulkOperator::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead(
        [&] {
            BulkOperator b;
            b.id = R::string(json, QLatin1StringView("id"));
            b.label = R::string(json, QLatin1StringView("label"));
            const qint64 count = R::optTruncated(json, QLatin1StringView("count")).value_or(0);
            b.count = int(std::clamp<qint64>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            b.appliesTo = bulkOperatorScopeFromName(json.value(QLatin1StringView("appliesTo")));
            b.bulkToken = nonEmptyText(json.value(QLatin1StringView("bulkToken")));
            return b;
        },
        error);
}

QJsonObject BulkOperator::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("label"), label}, {QStringLiteral("count"), count}};
    putOpt(o, QLatin1StringView("bulkToken"), bulkToken);
    o.insert(QStringLiteral("appliesTo"), bulkOperatorScopeName(appliesTo));
    return o;
}

// ---- ActionItem ----

std::optional<ActionItem> ActionItem::fromJson(const QJsonObject& json, QString* error, const Clock* clock)
{
    return modelFieldsRead(
        [&] {
            ActionItem item;
            item.id = R::string(json, QLatin1StringView("id"));
            item.node = nonEmptyText(json.value(QLatin1StringView("node")));
            item.source = R::string(json, QLatin1StringView("source"));
            item.sourceTimestamp = timestampOr(json.value(QLatin1StringView("sourceTimestamp")), clock);
            item.context = R::optString(json, QLatin1StringView("context"));
            item.draft = R::optString(json, QLatin1StringView("draft"));
            item.contextStatus = actionItemContextStatusFromName(json.value(QLatin1StringView("contextStatus")));
            const QJsonValue primary = json.value(QLatin1StringView("primaryAction"));
            if (primary.isObject()) {
                QString nested;
                item.primaryAction =
                    modelFieldsNested(ActionItemPrimaryAction::fromJson(primary.toObject(), &nested), nested);
            }
            const QJsonValue payload = json.value(QLatin1StringView("payload"));
            if (payload.isObject())
                item.payload = payload.toObject();
            item.blocked = R::optBool(json, QLatin1StringView("blocked")).value_or(false);
            item.chosenChannel = R::optString(json, QLatin1StringView("chosenChannel"));
            item.draftSubject = R::optString(json, QLatin1StringView("draftSubject"));
            item.recipientName = R::optString(json, QLatin1StringView("recipientName"));
            item.recipientEmail = R::optString(json, QLatin1StringView("recipientEmail"));
            item.recipientPhone = R::optString(json, QLatin1StringView("recipientPhone"));
            item.recipientContactId = R::optString(json, QLatin1StringView("recipientContactId"));
            const QJsonValue missing = json.value(QLatin1StringView("missingInfo"));
            if (missing.isString() && (missing.toString() == QLatin1String("phone")
                                       || missing.toString() == QLatin1String("email")))
                item.missingInfo = missing.toString();
            const QJsonValue suggestions = json.value(QLatin1StringView("recipientSuggestions"));
            if (suggestions.isArray()) {
                QList<RecipientSuggestion> read;
                for (const QJsonValue& element : suggestions.toArray()) {
                    if (read.size() >= kMaxSuggestions)
                        break;
                    if (!element.isObject())
                        continue;
                    QString nested;
                    read.append(modelFieldsNested(RecipientSuggestion::fromJson(element.toObject(), &nested), nested));
                }
                item.recipientSuggestions = read;
            }
            return item;
        },
        error);
}

QList<ActionItem> ActionItem::parseList(const QJsonValue& value, const Clock* clock)
{
    QList<ActionItem> items;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            continue;
        QString error;
        if (auto item = fromJson(element.toObject(), &error, clock))
            items.append(std::move(*item));
        else
            qCDebug(lcService) << "[ActionQueue] skipped an item:" << error;
    }
    return items;
}

QJsonObject ActionItem::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("source"), source},
                  {QStringLiteral("sourceTimestamp"), sourceTimestamp.toUTC().toString(Qt::ISODateWithMs)}};
    putOpt(o, QLatin1StringView("context"), context);
    putOpt(o, QLatin1StringView("draft"), draft);
    o.insert(QStringLiteral("contextStatus"), actionItemContextStatusName(contextStatus));
    o.insert(QStringLiteral("primaryAction"), primaryAction.toJson());
    if (payload)
        o.insert(QStringLiteral("payload"), *payload);
    if (blocked)
        o.insert(QStringLiteral("blocked"), true);
    putOpt(o, QLatin1StringView("chosenChannel"), chosenChannel);
    putOpt(o, QLatin1StringView("draftSubject"), draftSubject);
    putOpt(o, QLatin1StringView("recipientName"), recipientName);
    putOpt(o, QLatin1StringView("recipientEmail"), recipientEmail);
    putOpt(o, QLatin1StringView("recipientPhone"), recipientPhone);
    putOpt(o, QLatin1StringView("recipientContactId"), recipientContactId);
    putOpt(o, QLatin1StringView("missingInfo"), missingInfo);
    if (recipientSuggestions) {
        QJsonArray list;
        for (const RecipientSuggestion& s : *recipientSuggestions)
            list.append(s.toJson());
        o.insert(QStringLiteral("recipientSuggestions"), list);
    }
    return o;
}

bool ActionItem::isVip() const
{
    if (!payload)
        return false;
    const QJsonValue vip = payload->value(QLatin1StringView("vip"));
    return vip.isBool() && vip.toBool();
}

std::optional<QString> ActionItem::messageMode() const
{
    if (!payload)
        return std::nullopt;
    const QJsonValue mode = payload->value(QLatin1StringView("messageMode"));
    if (mode.isUndefined() || mode.isNull())
        return std::nullopt;
    if (!mode.isString()) {
        qCWarning(lcService) << "[ActionQueue] item" << id << "has a messageMode that is not text; read as absent";
        return std::nullopt;
    }
    return mode.toString();
}

std::optional<QString> ActionItem::payloadText(const QString& key) const
{
    if (!payload)
        return std::nullopt;
    const QJsonValue v = payload->value(key);
    if (!v.isString() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return v.toString().trimmed();
}

// ---- ActionQueue ----

std::optional<ActionQueue> ActionQueue::tryParse(const QJsonValue& value, QString* error, const Clock* clock)
{
    if (!value.isObject()) {
        if (error)
            *error = QStringLiteral("the action queue is not an object");
        return std::nullopt;
    }
    return fromJson(value.toObject(), error, clock);
}

std::optional<ActionQueue> ActionQueue::fromJson(const QJsonObject& json, QString* error, const Clock* clock)
{
    return modelFieldsRead(
        [&] {
            ActionQueue q;
            const QJsonValue items = json.value(QLatin1StringView("items"));
            for (const QJsonValue& element : items.toArray()) {
                if (!element.isObject())
                    continue;
                QString nested;
                q.items.append(modelFieldsNested(ActionItem::fromJson(element.toObject(), &nested, clock), nested));
            }
            const QJsonValue operators = json.value(QLatin1StringView("bulkOperators"));
            for (const QJsonValue& element : operators.toArray()) {
                if (!element.isObject())
                    continue;
                QString nested;
                q.bulkOperators.append(modelFieldsNested(BulkOperator::fromJson(element.toObject(), &nested), nested));
            }
            q.synthesisOnEmpty = R::string(json, QLatin1StringView("synthesisOnEmpty"));
            if (auto notice = R::optString(json, QLatin1StringView("degradedNotice")); notice && !notice->trimmed().isEmpty())
                q.degradedNotice = notice->trimmed();
            return q;
        },
        error);
}

QJsonObject ActionQueue::toJson() const
{
    QJsonArray itemList;
    for (const ActionItem& item : items)
        itemList.append(item.toJson());
    QJsonArray operatorList;
    for (const BulkOperator& op : bulkOperators)
        operatorList.append(op.toJson());
    QJsonObject o{{QStringLiteral("items"), itemList},
                  {QStringLiteral("bulkOperators"), operatorList},
                  {QStringLiteral("synthesisOnEmpty"), synthesisOnEmpty}};
    putOpt(o, QLatin1StringView("degradedNotice"), degradedNotice);
    return o;
}

bool ActionQueue::hasRenderableContent() const
{
    return !items.isEmpty() || !synthesisOnEmpty.isEmpty() || degradedNotice.has_value();
}

bool ActionQueue::hasReadyBulkOperator() const
{
    for (const BulkOperator& op : bulkOperators) {
        if (op.bulkToken && op.count >= 1)
            return true;
    }
    return false;
}
