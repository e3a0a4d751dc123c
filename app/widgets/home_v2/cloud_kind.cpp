#include "widgets/home_v2/cloud_kind.h"

#include <array>

namespace {

struct CloudKindEntry {
    const char* key;
    const char* plural;
    char16_t glyph;
};

constexpr std::array<CloudKindEntry, 9> kCloudKinds { {
    { "app", "Apps", 0xE426 },
    { "server", "Servers", 0xE153 },
    { "database", "Databases", 0xE0AD },
    { "cache", "Caches", 0xE1B4 },
    { "load balancer", "Load balancers", 0xE125 },
    { "cluster", "Clusters", 0xE2D0 },
    { "disk", "Disks", 0xE0ED },
    { "disk snapshot", "Disk snapshots", 0xE041 },
    { "public ip address", "Public IP addresses", 0xE0E8 },
} };

constexpr char16_t kCloudKindOtherGlyph = 0xE061;

const CloudKindEntry* cloudKindFind(const QString& key)
{
    for (const CloudKindEntry& entry : kCloudKinds) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

} // namespace

QString CloudKind::key(const QString& kind)
{
    return kind.trimmed().toLower();
}

QString CloudKind::plural(const QString& kind)
{
    const CloudKindEntry* entry = cloudKindFind(key(kind));
    return entry ? QString::fromLatin1(entry->plural) : QStringLiteral("Other");
}

QChar CloudKind::icon(const QString& kind)
{
    const CloudKindEntry* entry = cloudKindFind(key(kind));
    return QChar(entry ? entry->glyph : kCloudKindOtherGlyph);
}

bool CloudKind::isKnown(const QString& kind)
{
    return cloudKindFind(key(kind)) != nullptr;
}

const QStringList& CloudKind::order()
{
    static const QStringList keys = [] {
        QStringList out;
        for (const CloudKindEntry& entry : kCloudKinds)
            out.append(QString::fromLatin1(entry.key));
        out.append(QStringLiteral("resource"));
        return out;
    }();
    return keys;
}

int CloudKind::rank(const QString& kind)
{
    const qsizetype index = order().indexOf(key(kind));
    return index < 0 ? 10 : int(index);
}
