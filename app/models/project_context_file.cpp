#include "models/project_context_file.h"

#include "models/model_json.h"

ProjectContextFile ProjectContextFile::fromJson(const QJsonObject& json)
{
    ProjectContextFile file;
    file.name = ModelJson::string(json, QLatin1StringView("name"), QStringLiteral("Unnamed file"));
    ModelJson::optString(json, QLatin1StringView("url"));
    ModelJson::optString(json, QLatin1StringView("mimeType"));
    ModelJson::optTruncated(json, QLatin1StringView("sizeBytes"));
    return file;
}
