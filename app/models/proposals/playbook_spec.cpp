#include "models/proposals/playbook_spec.h"

#include "utils/json_writer.h"

#include <QJsonDocument>

#include <QStringList>

namespace {

struct PlaybookScopeEntry {
    PlaybookScope scope;
    const char* wire;
    const char* label;
};

constexpr PlaybookScopeEntry kPlaybookScopes[] = {
    { PlaybookScope::business, "business", "Business preference" },
    { PlaybookScope::permanent, "permanent", "Permanent rule" },
    { PlaybookScope::temporary, "temporary", "Temporary rule" },
    { PlaybookScope::brandVoice, "brandVoice", "Brand voice" },
    { PlaybookScope::preferences, "preferences", "Preferences" },
    { PlaybookScope::relationships, "relationships", "Relationships" },
    { PlaybookScope::operations, "operations", "Operations" },
    { PlaybookScope::custom, "custom", "Custom" },
};

const PlaybookScopeEntry& playbookScopeEntry(PlaybookScope scope)
{
    for (const auto& entry : kPlaybookScopes)
        if (entry.scope == scope)
            return entry;
    return kPlaybookScopes[0];
}

std::optional<QString> playbookText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<QDateTime> playbookDate(const QJsonObject& json, const char* key)
{
    const auto text = playbookText(json, key);
    if (!text || text->isEmpty())
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (when.isValid())
        return when;
    return std::nullopt;
}

void playbookInsertText(OrderedJsonObject& json, const char* key, const std::optional<QString>& value)
{
    if (value && !value->isEmpty())
        json.insert(QLatin1String(key), *value);
}

QString playbookDateText(const QDateTime& when)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDate date = when.date();
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(QLatin1String(months[date.month() - 1])).arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace

namespace playbook_scope {

QList<PlaybookScope> all()
{
    QList<PlaybookScope> scopes;
    for (const auto& entry : kPlaybookScopes)
        scopes.append(entry.scope);
    return scopes;
}

std::optional<PlaybookScope> fromWire(const std::optional<QString>& word)
{
    if (!word)
        return std::nullopt;
    for (const auto& entry : kPlaybookScopes)
        if (*word == QLatin1String(entry.wire))
            return entry.scope;
    return std::nullopt;
}

QString wire(PlaybookScope scope)
{
    return QString::fromLatin1(playbookScopeEntry(scope).wire);
}

QString label(PlaybookScope scope)
{
    return QString::fromLatin1(playbookScopeEntry(scope).label);
}

} // namespace playbook_scope

namespace playbook_resolution {

QList<PlaybookConflictResolution> all()
{
    return { PlaybookConflictResolution::keepNew, PlaybookConflictResolution::keepOld, PlaybookConflictResolution::keepBoth };
}

QString wire(PlaybookConflictResolution resolution)
{
    switch (resolution) {
    case PlaybookConflictResolution::keepNew:
        return QStringLiteral("keep-new");
    case PlaybookConflictResolution::keepOld:
        return QStringLiteral("keep-old");
    case PlaybookConflictResolution::keepBoth:
        return QStringLiteral("keep-both");
    }
    return QStringLiteral("keep-new");
}

QString label(PlaybookConflictResolution resolution)
{
    switch (resolution) {
    case PlaybookConflictResolution::keepNew:
        return QStringLiteral("Keep new (supersede old)");
    case PlaybookConflictResolution::keepOld:
        return QStringLiteral("Keep old (discard new)");
    case PlaybookConflictResolution::keepBoth:
        return QStringLiteral("Keep both (decide later)");
    }
    return {};
}

} // namespace playbook_resolution

PlaybookValidity PlaybookValidity::fromJson(const QJsonObject& json)
{
    return { playbookDate(json, "from"), playbookDate(json, "until") };
}

OrderedJsonObject PlaybookValidity::toOrderedJson() const
{
    const auto write = [](const QDateTime& when) {
        // A UTC time ends in "Z"; another keeps its offset.
        return when.timeSpec() == Qt::UTC ? when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")) : when.toString(Qt::ISODateWithMs);
    };
    OrderedJsonObject json;
    if (from)
        json.insert(QStringLiteral("from"), write(*from));
    if (until)
        json.insert(QStringLiteral("until"), write(*until));
    return json;
}

QJsonObject PlaybookValidity::toJson() const
{
    return QJsonDocument::fromJson(toOrderedJson().toJson()).object();
}

QString PlaybookValidity::describe() const
{
    QStringList parts;
    if (from)
        parts.append(QStringLiteral("From ") + playbookDateText(*from));
    if (until)
        parts.append(QStringLiteral("Until ") + playbookDateText(*until));
    return parts.isEmpty() ? QStringLiteral("No sunset date set") : parts.join(QStringLiteral("  \u00b7  "));
}

PlaybookConflict PlaybookConflict::fromJson(const QJsonObject& json)
{
    const auto any = [&json](const char* key) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isString())
            return value.toString();
        if (value.isDouble())
            return QString::number(value.toDouble());
        return QString();
    };
    return { any("noteId"), any("content"), any("reason") };
}

QJsonObject PlaybookConflict::toJson() const
{
    return { { QStringLiteral("noteId"), noteId }, { QStringLiteral("content"), content }, { QStringLiteral("reason"), reason } };
}

PlaybookSpec PlaybookSpec::fromJson(const QJsonObject& json)
{
    PlaybookSpec blueprint;
    blueprint.content = playbookText(json, "content").value_or(QString());
    blueprint.scope = playbook_scope::fromWire(playbookText(json, "scope")).value_or(PlaybookScope::business);
    blueprint.subjectId = playbookText(json, "subjectId");
    const QJsonValue validity = json.value(QStringLiteral("validity"));
    if (validity.isObject())
        blueprint.validity = PlaybookValidity::fromJson(validity.toObject());
    blueprint.customTag = playbookText(json, "customTag");
    blueprint.updatesNoteId = playbookText(json, "updatesNoteId");
    blueprint.mergesIntoNoteId = playbookText(json, "mergesIntoNoteId");
    return blueprint;
}

OrderedJsonObject PlaybookSpec::toOrderedJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("content"), content);
    json.insert(QStringLiteral("scope"), playbook_scope::wire(scope));
    playbookInsertText(json, "subjectId", subjectId);
    if (validity)
        json.insert(QStringLiteral("validity"), validity->toOrderedJson());
    playbookInsertText(json, "customTag", customTag);
    playbookInsertText(json, "updatesNoteId", updatesNoteId);
    playbookInsertText(json, "mergesIntoNoteId", mergesIntoNoteId);
    return json;
}

QJsonObject PlaybookSpec::toJson() const
{
    return QJsonDocument::fromJson(toOrderedJson().toJson()).object();
}

PlaybookSpec PlaybookSpec::copyWith(std::optional<QString> newContent, std::optional<PlaybookScope> newScope) const
{
    PlaybookSpec copy = *this;
    if (newContent)
        copy.content = *newContent;
    if (newScope)
        copy.scope = *newScope;
    return copy;
}
