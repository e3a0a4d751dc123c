#include "models/decision_scope_options.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

std::optional<QString> scopeOptionsTrimmed(const QJsonValue& v)
{
    if (!v.isString() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return v.toString().trimmed();
}

} // namespace

std::optional<ScopeOptionStream> ScopeOptionStream::tryFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue id = value[QLatin1StringView("id")];
    if (!id.isString() || id.toString().isEmpty())
        return std::nullopt;
    return ScopeOptionStream{id.toString(), scopeOptionsTrimmed(value[QLatin1StringView("label")])};
}

std::optional<ScopeOptionNode> ScopeOptionNode::tryFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue path = o.value(QLatin1StringView("path"));
    const QJsonValue depth = o.value(QLatin1StringView("depth"));
    if (!path.isString() || path.toString().isEmpty() || !depth.isDouble() || !std::isfinite(depth.toDouble()))
        return std::nullopt;
    ScopeOptionNode node;
    node.path = path.toString();
    const QJsonValue parent = o.value(QLatin1StringView("parentPath"));
    if (parent.isString())
        node.parentPath = parent.toString();
    node.depth = int(std::trunc(depth.toDouble()));
    const QJsonValue area = o.value(QLatin1StringView("area"));
    node.area = area.isString() ? area.toString() : QString();
    node.areaLabel = scopeOptionsTrimmed(o.value(QLatin1StringView("areaLabel"))).value_or(node.area);
    node.label = scopeOptionsTrimmed(o.value(QLatin1StringView("label"))).value_or(node.areaLabel);
    node.plainLabel = scopeOptionsTrimmed(o.value(QLatin1StringView("plainLabel"))).value_or(node.label);
    node.connected = o.value(QLatin1StringView("connected")) == QJsonValue(true);
    const QJsonValue streams = o.value(QLatin1StringView("streams"));
    if (streams.isArray()) {
        for (const QJsonValue& e : streams.toArray()) {
            if (std::optional<ScopeOptionStream> s = ScopeOptionStream::tryFromJson(e))
                node.streams.append(std::move(*s));
        }
    }
    return node;
}

std::optional<ScopeCurrent> ScopeCurrent::tryFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    ScopeCurrent current;
    const QJsonValue nodes = value[QLatin1StringView("nodes")];
    if (nodes.isArray()) {
        for (const QJsonValue& e : nodes.toArray()) {
            if (!e.isObject())
                continue;
            const QJsonValue path = e[QLatin1StringView("path")];
            const std::optional<QString> plain = scopeOptionsTrimmed(e[QLatin1StringView("plainLabel")]);
            if (path.isString() && !path.toString().isEmpty() && plain)
                current.labels.insert(path.toString(), *plain);
        }
    }
    current.everywhere = value[QLatin1StringView("everywhere")] == QJsonValue(true);
    return current;
}

DecisionScopeOptions DecisionScopeOptions::fromJson(const QJsonObject& json)
{
    DecisionScopeOptions options;
    const QJsonValue nodes = json.value(QLatin1StringView("nodes"));
    if (nodes.isArray()) {
        for (const QJsonValue& e : nodes.toArray()) {
            if (std::optional<ScopeOptionNode> node = ScopeOptionNode::tryFromJson(e))
                options.nodes.append(std::move(*node));
        }
    }
    options.current = ScopeCurrent::tryFromJson(json.value(QLatin1StringView("current")));
    return options;
}

std::optional<QString> DecisionScopeOptions::nodeOfStream(const QString& streamId) const
{
    for (const ScopeOptionNode& node : nodes) {
        for (const ScopeOptionStream& s : node.streams) {
            if (s.id == streamId)
                return node.path;
        }
    }
    return std::nullopt;
}
