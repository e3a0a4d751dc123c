#include "services/artifact_panel/artifact_io_records.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace {

// Each reader notes a value of the wrong type in `ok` and gives the field's "absent" value.
struct FieldReader {
    const QJsonObject& json;
    bool ok = true;

    bool absent(QLatin1StringView key) const
    {
        const QJsonValue value = json.value(key);
        return value.isUndefined() || value.isNull();
    }
    QString text(QLatin1StringView key)
    {
        return optionalText(key).value_or(QString());
    }
    std::optional<QString> optionalText(QLatin1StringView key)
    {
        if (absent(key))
            return std::nullopt;
        const QJsonValue value = json.value(key);
        if (!value.isString()) {
            ok = false;
            return std::nullopt;
        }
        return value.toString();
    }
    // A JSON number, truncated.
    int integer(QLatin1StringView key)
    {
        if (absent(key))
            return 0;
        const QJsonValue value = json.value(key);
        if (!value.isDouble()) {
            ok = false;
            return 0;
        }
        return int(std::trunc(value.toDouble()));
    }
    void typeTest(QLatin1StringView key, QJsonValue::Type type)
    {
        if (!absent(key) && json.value(key).type() != type)
            ok = false;
    }
    // The object elements of a list read with `read`; other elements are skipped.
    template <typename T>
    QList<T> list(QLatin1StringView key)
    {
        QList<T> items;
        if (absent(key))
            return items;
        const QJsonValue value = json.value(key);
        if (!value.isArray()) {
            ok = false;
            return items;
        }
        for (const QJsonValue& element : value.toArray()) {
            if (!element.isObject())
                continue;
            const std::optional<T> item = T::fromJson(element.toObject());
            if (!item) {
                ok = false;
                return {};
            }
            items.append(*item);
        }
        return items;
    }
};

template <typename T>
std::optional<T> okOr(const FieldReader& reader, T value)
{
    if (!reader.ok)
        return std::nullopt;
    return value;
}

} // namespace

QString toWire(DeckExportFormat format)
{
    switch (format) {
    case DeckExportFormat::pdf: return QStringLiteral("pdf");
    case DeckExportFormat::pptx: return QStringLiteral("pptx");
    case DeckExportFormat::png: return QStringLiteral("png");
    }
    return QStringLiteral("pdf");
}

std::optional<DeckSaveResult> DeckSaveResult::fromJson(const QJsonObject& json)
{
    FieldReader read { json };
    DeckSaveResult result;
    result.fileId = read.text(QLatin1StringView("fileId"));
    result.downloadUrl = read.text(QLatin1StringView("downloadUrl"));
    result.fingerprint = read.text(QLatin1StringView("fingerprint"));
    result.fileName = read.text(QLatin1StringView("fileName"));
    return okOr(read, result);
}

std::optional<DeckExportResult> DeckExportResult::fromJson(const QJsonObject& json)
{
    FieldReader read { json };
    DeckExportResult result;
    result.downloadUrl = read.text(QLatin1StringView("downloadUrl"));
    result.fileName = read.text(QLatin1StringView("fileName"));
    read.typeTest(QLatin1StringView("mimeType"), QJsonValue::String);
    return okOr(read, result);
}

std::optional<DeckVersion> DeckVersion::fromJson(const QJsonObject& json)
{
    FieldReader read { json };
    DeckVersion version;
    version.artifactId = read.text(QLatin1StringView("artifactId"));
    version.downloadUrl = read.optionalText(QLatin1StringView("downloadUrl"));
    version.fileName = read.optionalText(QLatin1StringView("fileName"));
    const std::optional<QString> boundAt = read.optionalText(QLatin1StringView("boundAt"));
    const std::optional<QDateTime> parsed = boundAt ? BoundArtifact::parseTime(*boundAt) : std::nullopt;
    version.boundAt = parsed.value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    read.typeTest(QLatin1StringView("parentArtifactId"), QJsonValue::String);
    return okOr(read, version);
}

std::optional<MagazinePaginationPage> MagazinePaginationPage::fromJson(const QJsonObject& json)
{
    FieldReader read { json };
    MagazinePaginationPage page;
    page.index = read.integer(QLatin1StringView("index"));
    page.side = read.optionalText(QLatin1StringView("side")).value_or(QStringLiteral("recto"));
    page.master = read.text(QLatin1StringView("master"));
    page.ownerKind = read.text(QLatin1StringView("ownerKind"));
    page.ownerId = read.optionalText(QLatin1StringView("ownerId"));
    return okOr(read, page);
}

std::optional<MagazinePaginationStory> MagazinePaginationStory::fromJson(const QJsonObject& json)
{
    FieldReader read { json };
    MagazinePaginationStory story;
    story.id = read.text(QLatin1StringView("id"));
    story.startPage = read.integer(QLatin1StringView("startPage"));
    story.endPage = read.integer(QLatin1StringView("endPage"));
    read.typeTest(QLatin1StringView("pages"), QJsonValue::Double);
    return okOr(read, story);
}

std::optional<MagazinePaginationSlot> MagazinePaginationSlot::fromJson(const QJsonObject& json)
{
    FieldReader read { json };
    MagazinePaginationSlot slot;
    slot.id = read.text(QLatin1StringView("id"));
    slot.page = read.integer(QLatin1StringView("page"));
    read.typeTest(QLatin1StringView("filled"), QJsonValue::Bool);
    return okOr(read, slot);
}

std::optional<MagazinePaginationInventory> MagazinePaginationInventory::fromJson(const QJsonObject& json)
{
    FieldReader read { json };
    MagazinePaginationInventory inventory;
    inventory.slotsTotal = read.integer(QLatin1StringView("slotsTotal"));
    inventory.slotsFilled = read.integer(QLatin1StringView("slotsFilled"));
    inventory.slotsUnfilled = read.integer(QLatin1StringView("slotsUnfilled"));
    return okOr(read, inventory);
}

std::optional<MagazinePaginationWarning> MagazinePaginationWarning::fromJson(const QJsonObject& json)
{
    FieldReader read { json };
    MagazinePaginationWarning warning;
    warning.code = read.text(QLatin1StringView("code"));
    warning.message = read.text(QLatin1StringView("message"));
    warning.ownerId = read.optionalText(QLatin1StringView("ownerId"));
    return okOr(read, warning);
}

std::optional<MagazinePaginationStory> MagazinePaginationMap::storyRange(const QString& storyId) const
{
    for (const MagazinePaginationStory& story : stories) {
        if (story.id == storyId)
            return story;
    }
    return std::nullopt;
}

std::optional<MagazinePaginationMap> MagazinePaginationMap::fromJson(const QJsonObject& json)
{
    FieldReader read { json };
    MagazinePaginationMap map;
    map.totalPages = read.integer(QLatin1StringView("totalPages"));
    map.pages = read.list<MagazinePaginationPage>(QLatin1StringView("pages"));
    map.stories = read.list<MagazinePaginationStory>(QLatin1StringView("stories"));
    map.slotEntries = read.list<MagazinePaginationSlot>(QLatin1StringView("slots"));
    map.warnings = read.list<MagazinePaginationWarning>(QLatin1StringView("warnings"));
    if (!read.absent(QLatin1StringView("inventory"))) {
        const QJsonValue inventory = json.value(QLatin1StringView("inventory"));
        const std::optional<MagazinePaginationInventory> counts =
            inventory.isObject() ? MagazinePaginationInventory::fromJson(inventory.toObject()) : std::nullopt;
        if (!counts)
            return std::nullopt;
        map.inventory = *counts;
    }
    return okOr(read, map);
}

std::optional<ImageDerivedVersionResult> ImageDerivedVersionResult::fromJson(const QJsonObject& json, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<ImageDerivedVersionResult> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QJsonValue bound = json.value(QLatin1StringView("boundArtifact"));
    if (!bound.isObject())
        return fail(QStringLiteral("Response missing boundArtifact."));
    QString why;
    const std::optional<BoundArtifact> artifact = BoundArtifact::fromJson(bound.toObject(), &why);
    if (!artifact)
        return fail(QStringLiteral("Response has an unreadable boundArtifact: ") + why);
    FieldReader read { json };
    read.typeTest(QLatin1StringView("downloadUrl"), QJsonValue::String);
    ImageDerivedVersionResult result { *artifact, read.optionalText(QLatin1StringView("recipeFileId")) };
    if (!read.ok)
        return fail(QStringLiteral("Response has an unreadable downloadUrl or recipeFileId."));
    return result;
}
