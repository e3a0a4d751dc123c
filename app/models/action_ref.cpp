#include "models/action_ref.h"

#include <QJsonArray>

namespace {

std::optional<QString> actionRefNonEmpty(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> actionRefTrimmed(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

std::optional<ItemAbout> parseItemAbout(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue itemId = o.value(QLatin1StringView("itemId"));
    if (!itemId.isString())
        return std::nullopt;
    return ItemAbout { itemId.toString(), actionRefNonEmpty(o.value(QLatin1StringView("node"))),
                       actionRefNonEmpty(o.value(QLatin1StringView("occurrence"))) };
}

std::optional<ActionRefTarget> ActionRefTarget::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QString kind = o.value(QLatin1StringView("kind")).toString();
    ActionRefTarget target;
    if (kind == QLatin1StringView("route")) {
        const std::optional<QString> route = actionRefNonEmpty(o.value(QLatin1StringView("route")));
        if (!route)
            return std::nullopt;
        target.kind = Kind::Route;
        target.route = *route;
        return target;
    }
    if (kind == QLatin1StringView("pendingAction")) {
        const std::optional<QString> id = actionRefNonEmpty(o.value(QLatin1StringView("id")));
        if (!id)
            return std::nullopt;
        target.kind = Kind::PendingAction;
        target.id = *id;
        target.channel = actionRefNonEmpty(o.value(QLatin1StringView("channel")));
        return target;
    }
    if (kind == QLatin1StringView("write")) {
        const std::optional<QString> op = actionRefNonEmpty(o.value(QLatin1StringView("op")));
        if (!op)
            return std::nullopt;
        target.kind = Kind::Write;
        target.op = *op;
        target.args = o.value(QLatin1StringView("args")).toObject();
        return target;
    }
    return std::nullopt;
}

OrderedJsonObject ActionRefTarget::toJson() const
{
    OrderedJsonObject json;
    switch (kind) {
    case Kind::Route:
        json.insert(QStringLiteral("kind"), "route");
        json.insert(QStringLiteral("route"), route);
        break;
    case Kind::PendingAction:
        json.insert(QStringLiteral("kind"), "pendingAction");
        json.insert(QStringLiteral("id"), id);
        if (channel)
            json.insert(QStringLiteral("channel"), *channel);
        break;
    case Kind::Write:
        json.insert(QStringLiteral("kind"), "write");
        json.insert(QStringLiteral("op"), op);
        json.insert(QStringLiteral("args"), args);
        break;
    }
    return json;
}

std::optional<ActionRef> ActionRef::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const std::optional<QString> verb = actionRefNonEmpty(o.value(QLatin1StringView("verb")));
    const std::optional<ActionRefTarget> target = ActionRefTarget::tryParse(o.value(QLatin1StringView("target")));
    if (!verb || !target)
        return std::nullopt;
    ActionRef ref;
    ref.verb = *verb;
    ref.target = *target;
    ref.thing = actionRefNonEmpty(o.value(QLatin1StringView("thing")));
    ref.title = actionRefNonEmpty(o.value(QLatin1StringView("title")));
    if (o.value(QLatin1StringView("tone")).isString())
        ref.tone = o.value(QLatin1StringView("tone")).toString();
    if (o.value(QLatin1StringView("when")).isString())
        ref.when = o.value(QLatin1StringView("when")).toString();
    const QJsonValue pair = o.value(QLatin1StringView("pair"));
    if (pair.isObject() && pair[QLatin1StringView("verb")].isString() && pair[QLatin1StringView("thing")].isString())
        ref.pair = std::make_pair(pair[QLatin1StringView("verb")].toString(), pair[QLatin1StringView("thing")].toString());
    ref.item = parseItemRef(o.value(QLatin1StringView("item")));
    ref.about = parseItemAbout(o.value(QLatin1StringView("item")));
    ref.handleable = o.value(QLatin1StringView("handleable")) == QJsonValue(true);
    ref.done = DoneStamp::tryParse(o.value(QLatin1StringView("done")));
    ref.primary = o.value(QLatin1StringView("primary")) == QJsonValue(true);
    if (std::optional<ActionRef> then = tryParse(o.value(QLatin1StringView("then"))))
        ref.then = std::make_shared<const ActionRef>(std::move(*then));
    ref.label = actionRefTrimmed(o.value(QLatin1StringView("label")));
    return ref;
}

QList<ActionRef> ActionRef::parseList(const QJsonValue& value)
{
    QList<ActionRef> refs;
    if (!value.isArray())
        return refs;
    for (const QJsonValue& entry : value.toArray()) {
        if (std::optional<ActionRef> ref = tryParse(entry))
            refs.append(std::move(*ref));
    }
    return refs;
}

OrderedJsonObject ActionRef::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("verb"), verb);
    if (thing)
        json.insert(QStringLiteral("thing"), *thing);
    if (primary)
        json.insert(QStringLiteral("primary"), true);
    if (title)
        json.insert(QStringLiteral("title"), *title);
    if (tone)
        json.insert(QStringLiteral("tone"), *tone);
    if (when)
        json.insert(QStringLiteral("when"), *when);
    if (then)
        json.insert(QStringLiteral("then"), then->toJson());
    if (pair)
        json.insert(QStringLiteral("pair"), OrderedJsonObject{{QStringLiteral("verb"), pair->first}, {QStringLiteral("thing"), pair->second}});
    if (item || about) {
        OrderedJsonObject itemJson;
        if (item) {
            itemJson.insert(QStringLiteral("kind"), item->kind);
            itemJson.insert(QStringLiteral("id"), item->id);
        }
        if (about) {
            itemJson.insert(QStringLiteral("itemId"), about->itemId);
            itemJson.insertIf(QStringLiteral("node"), about->node);
            itemJson.insertIf(QStringLiteral("occurrence"), about->occurrence);
        }
        json.insert(QStringLiteral("item"), itemJson);
    }
    if (label)
        json.insert(QStringLiteral("label"), *label);
    if (handleable)
        json.insert(QStringLiteral("handleable"), true);
    if (done)
        json.insert(QStringLiteral("done"), done->toJson());
    json.insert(QStringLiteral("target"), target.toJson());
    return json;
}

std::optional<std::pair<QString, QString>> ActionRef::effectivePair() const
{
    if (pair)
        return pair;
    if (thing)
        return std::make_pair(verb, *thing);
    return std::nullopt;
}

bool operator==(const ActionRef& a, const ActionRef& b)
{
    const bool sameThen = (!a.then && !b.then) || (a.then && b.then && *a.then == *b.then);
    return sameThen && a.verb == b.verb && a.thing == b.thing && a.title == b.title && a.tone == b.tone
        && a.when == b.when && a.pair == b.pair && a.item == b.item && a.about == b.about
        && a.handleable == b.handleable && a.done == b.done && a.primary == b.primary && a.label == b.label
        && a.target == b.target;
}
