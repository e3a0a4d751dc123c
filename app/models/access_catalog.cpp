#include "models/access_catalog.h"

#include "models/model_field_rules.h"
#include "models/json_text_form.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

QString accessCatalogText(const QJsonObject& object, QLatin1StringView key)
{
    return jsonTextForm(object.value(key)).value_or(QString());
}

PermissionEntry accessCatalogReadEntry(const QJsonObject& object)
{
    PermissionEntry entry;
    entry.key = ModelFieldRules::string(object, QLatin1StringView("key"));
    entry.label = ModelFieldRules::string(object, QLatin1StringView("label"));
    entry.requiresKey = ModelFieldRules::optString(object, QLatin1StringView("requires"));
    entry.hidden = object.value(QLatin1StringView("hidden")) == QJsonValue(true);
    // Read only to check their type.
    ModelFieldRules::optString(object, QLatin1StringView("description"));
    ModelFieldRules::optString(object, QLatin1StringView("kind"));
    return entry;
}

PermissionSection accessCatalogReadSection(const QJsonObject& object)
{
    PermissionSection section;
    ModelFieldRules::optString(object, QLatin1StringView("id"));
    section.label = ModelFieldRules::string(object, QLatin1StringView("label"));
    for (const QJsonObject& entry : ModelFieldRules::objectList(object, QLatin1StringView("permissions")))
        section.permissions.append(accessCatalogReadEntry(entry));
    return section;
}

AccessGrant accessCatalogReadGrant(const QJsonObject& object)
{
    ModelFieldRules::optString(object, QLatin1StringView("memberUserId"));
    AccessGrant grant;
    grant.id = accessCatalogText(object, QLatin1StringView("id"));
    grant.granteeId = accessCatalogText(object, QLatin1StringView("granteeId"));
    grant.node = accessCatalogText(object, QLatin1StringView("node"));
    grant.nodeLabel = accessCatalogText(object, QLatin1StringView("nodeLabel"));
    grant.level = accessCatalogText(object, QLatin1StringView("level"));
    return grant;
}

} // namespace

QList<PermissionEntry> PermissionSection::visible() const
{
    QList<PermissionEntry> shown;
    for (const PermissionEntry& entry : permissions) {
        if (!entry.hidden)
            shown.append(entry);
    }
    return shown;
}

std::optional<PermissionCatalog> PermissionCatalog::fromJson(const QJsonObject& data, QString* error)
{
    return modelFieldsRead([&data] {
        PermissionCatalog catalog;
        for (const QJsonObject& section : ModelFieldRules::objectList(data, QLatin1StringView("sections")))
            catalog.sections.append(accessCatalogReadSection(section));
        return catalog;
    }, error);
}

QList<PermissionSection> PermissionCatalog::visibleSections() const
{
    QList<PermissionSection> shown;
    for (const PermissionSection& section : sections) {
        if (!section.visible().isEmpty())
            shown.append(section);
    }
    return shown;
}

QStringList PermissionCatalog::visibleKeys() const
{
    QStringList keys;
    for (const PermissionSection& section : sections) {
        for (const PermissionEntry& entry : section.permissions) {
            if (!entry.hidden)
                keys.append(entry.key);
        }
    }
    return keys;
}

QStringList PermissionCatalog::allKeys() const
{
    QStringList keys;
    for (const PermissionSection& section : sections) {
        for (const PermissionEntry& entry : section.permissions)
            keys.append(entry.key);
    }
    return keys;
}

QHash<QString, QString> PermissionCatalog::requiresMap() const
{
    QHash<QString, QString> map;
    for (const PermissionSection& section : sections) {
        for (const PermissionEntry& entry : section.permissions) {
            if (entry.requiresKey && !entry.requiresKey->isEmpty())
                map.insert(entry.key, *entry.requiresKey);
        }
    }
    return map;
}

std::optional<AccessCatalog> AccessCatalog::fromJson(const QJsonObject& data, QString* error)
{
    return modelFieldsRead([&data] {
        AccessCatalog catalog;
        for (const QJsonObject& node : ModelFieldRules::objectList(data, QLatin1StringView("nodes")))
            catalog.nodes.append({accessCatalogText(node, QLatin1StringView("node")),
                                  accessCatalogText(node, QLatin1StringView("label"))});
        for (const QJsonObject& level : ModelFieldRules::objectList(data, QLatin1StringView("levels")))
            catalog.levels.append({accessCatalogText(level, QLatin1StringView("level")),
                                   accessCatalogText(level, QLatin1StringView("label")),
                                   accessCatalogText(level, QLatin1StringView("description"))});
        return catalog;
    }, error);
}

std::optional<AccessLevel> AccessCatalog::level(const QString& key) const
{
    for (const AccessLevel& candidate : levels) {
        if (candidate.level == key)
            return candidate;
    }
    return std::nullopt;
}

std::optional<AccessGrant> AccessGrant::fromJson(const QJsonObject& object, QString* error)
{
    return modelFieldsRead([&object] { return accessCatalogReadGrant(object); }, error);
}

std::optional<QList<AccessGrant>> AccessGrant::listFromJson(const QJsonObject& data, QString* error)
{
    return modelFieldsRead([&data] {
        QList<AccessGrant> grants;
        for (const QJsonObject& item : ModelFieldRules::objectList(data, QLatin1StringView("items")))
            grants.append(accessCatalogReadGrant(item));
        return grants;
    }, error);
}

std::optional<MyAccess> MyAccess::fromJson(const QJsonObject& data, QString* error)
{
    return modelFieldsRead([&data] {
        MyAccess access;
        access.wholeBusiness = data.value(QLatin1StringView("wholeBusiness")) == QJsonValue(true);
        access.chat = data.value(QLatin1StringView("chat")) == QJsonValue(true);
        access.ownerName = ModelFieldRules::optString(data, QLatin1StringView("ownerName"));
        return access;
    }, error);
}
