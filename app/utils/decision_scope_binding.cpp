#include "utils/decision_scope_binding.h"

#include "utils/decision_display_utils.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

ScopeBinding ScopeBinding::read(const QStringList& tags)
{
    ScopeBinding b;
    for (const QString& tag : tags) {
        if (tag.startsWith(QLatin1StringView("node:"))) {
            const QString path = tag.mid(5);
            if (!b.nodes.contains(path))
                b.nodes.append(path);
        } else if (tag.startsWith(QLatin1StringView("stream:"))) {
            const QString id = tag.mid(7);
            if (!b.streams.contains(id))
                b.streams.append(id);
        } else if (tag.startsWith(QLatin1StringView("subject:")) || tag.startsWith(QLatin1StringView("goal:"))) {
            b.anchors.append(tag);
        } else {
            b.older.append(tag);
        }
    }
    return b;
}

OrderedJsonObject ScopeSave::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("boundTo"), boundTo);
    if (everywhere)
        json.insert(QStringLiteral("everywhere"), true);
    return json;
}

bool isAncestorPath(const QString& a, const QString& b)
{
    return a.size() < b.size() && b.startsWith(a) && b.at(a.size()) == QLatin1Char('.');
}

ScopeSave buildScopeSave(const QStringList& passThrough, const NodeOfStream& nodeOfStream, const QStringList& pickedPaths,
                         const QStringList& pickedStreams)
{
    QStringList surviving;
    for (const QString& stream : pickedStreams) {
        const std::optional<QString> node = nodeOfStream ? nodeOfStream(stream) : std::nullopt;
        bool keep = false;
        if (node) {
            keep = pickedPaths.contains(*node)
                   || std::any_of(pickedPaths.cbegin(), pickedPaths.cend(), [&node](const QString& p) { return isAncestorPath(p, *node); });
        } else {
            keep = !pickedPaths.isEmpty();
        }
        if (keep && !surviving.contains(stream))
            surviving.append(stream);
    }
    const bool placed = !pickedPaths.isEmpty() || !surviving.isEmpty();
    QStringList paths = pickedPaths;
    paths.removeDuplicates();
    std::sort(paths.begin(), paths.end());
    std::sort(surviving.begin(), surviving.end());
    ScopeSave save;
    if (placed) {
        for (const QString& p : paths)
            save.boundTo.append(QStringLiteral("node:") + p);
        for (const QString& s : surviving)
            save.boundTo.append(QStringLiteral("stream:") + s);
    }
    save.boundTo.append(passThrough);
    save.everywhere = !placed;
    return save;
}

QStringList toggleScopeNode(const QStringList& picked, const QString& path)
{
    QStringList out = picked;
    if (out.contains(path)) {
        out.removeAll(path);
        return out;
    }
    out.removeIf([&path](const QString& p) { return isAncestorPath(p, path) || isAncestorPath(path, p); });
    out.append(path);
    return out;
}

QStringList unnamedScopeNodes(const QStringList& picked, const QMap<QString, QString>& labels)
{
    QStringList out;
    for (const QString& p : picked) {
        if (!labels.contains(p))
            out.append(p);
    }
    return out;
}

bool sameScopeBinding(const QStringList& a, const QStringList& b)
{
    return QSet<QString>(a.cbegin(), a.cend()) == QSet<QString>(b.cbegin(), b.cend());
}

bool isNoopScopeSave(const ScopeSave& save, const QStringList& presentTags, bool presentEverywhere)
{
    return sameScopeBinding(save.boundTo, presentTags) && save.everywhere == presentEverywhere;
}

QString scopeNarrowingHeading(const QString& label, bool anyStreamPicked)
{
    if (anyStreamPicked)
        return QStringLiteral("Only these in ") + label;
    return QStringLiteral("Only these in ") + label + QStringLiteral(" (all of them for now)");
}

QString olderScopeTagLabel(const QString& tag)
{
    static const QRegularExpression layered(QStringLiteral("^([a-z0-9_-]+)\\.layer[0-9]+$"));
    const QRegularExpressionMatch m = layered.match(tag);
    if (m.hasMatch())
        return humanizeScopeTag(m.captured(1));
    return humanizeScopeTag(tag);
}
