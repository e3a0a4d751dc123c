#include "services/artifact_panel/artifact_model.h"

#include <QUuid>

QString sourceTypeName(const ArtifactSource& source)
{
    return std::holds_alternative<UrlSource>(source) ? QStringLiteral("UrlSource") : QStringLiteral("InlineSource");
}

std::optional<QString> sourceUrl(const ArtifactSource& source)
{
    if (const auto* url = std::get_if<UrlSource>(&source))
        return url->url;
    return std::nullopt;
}

std::optional<QString> sourceSaveUrl(const ArtifactSource& source)
{
    if (const auto* url = std::get_if<UrlSource>(&source))
        return url->saveUrl;
    return std::nullopt;
}

bool OpenArtifact::canSaveToSource() const
{
    return artifact && artifact->isEditable() && sourceSaveUrl(source).has_value();
}

QString OpenArtifact::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
