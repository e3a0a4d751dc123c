#include "models/project_context_file.h"

#include "models/model_field_rules.h"

namespace {

ProjectContextFile projectContextFileReadFields(const QJsonObject& json)
{
    ProjectContextFile file;
    file.name = ModelFieldRules::string(json, QLatin1StringView("name"), QStringLiteral("Unnamed file"));
    ModelFieldRules::optString(json, QLatin1StringView("url"));
    ModelFieldRules::optString(json, QLatin1StringView("mimeType"));
    ModelFieldRules::optTruncated(json, QLatin1StringView("sizeBytes"));
    return file;
}

} // namespace

std::optional<ProjectContextFile> ProjectContextFile::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return projectContextFileReadFields(json); }, error);
}
