#include "models/document_library.h"

#include "utils/json_read.h"

#include <QJsonArray>

std::optional<DocumentFolder> DocumentFolder::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("folder"));
    DocumentFolder folder;
    folder.path = reader.optString(u"path").value_or(QString());
    folder.count = int(reader.optDouble(u"count").value_or(0));
    return reader.finish(std::move(folder), error);
}

std::optional<DocumentFolders> DocumentFolders::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("folders"));
    DocumentFolders folders;
    for (const QJsonValue& item : reader.optArray(u"folders").value_or(QJsonArray())) {
        if (!item.isObject())
            continue;
        QString why;
        std::optional<DocumentFolder> folder = DocumentFolder::fromJson(item.toObject(), &why);
        if (!folder)
            reader.fail(why);
        else if (!folder->path.isEmpty())
            folders.folders.append(std::move(*folder));
    }
    folders.unfiled = int(reader.optDouble(u"unfiled").value_or(0));
    return reader.finish(std::move(folders), error);
}

std::optional<FoundFile> FoundFile::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("item"));
    FoundFile file;
    file.id = reader.optString(u"id").value_or(QString());
    file.fileName = reader.optString(u"fileName").value_or(QString());
    file.line = reader.optString(u"line");
    file.thumbnailUrl = reader.optString(u"thumbnailUrl");
    file.url = reader.optString(u"url");
    const QJsonValue linked = json.value(QLatin1String("linked"));
    file.linked = !linked.isUndefined() && !linked.isNull();
    if (reader.ok() && file.id.isEmpty())
        return std::nullopt;
    return reader.finish(std::move(file), error);
}
