#include "models/unassigned_source.h"

#include "models/json_text_form.h"

UnassignedSource UnassignedSource::fromJson(const QJsonObject& json)
{
    return UnassignedSource {
        jsonTextForm(json.value(QLatin1StringView("streamId"))).value_or(QString()),
        jsonTextForm(json.value(QLatin1StringView("label"))).value_or(QString()),
        jsonTrimmedTextForm(json.value(QLatin1StringView("detail"))),
    };
}
