#include "models/screen_page_info.h"

#include "models/model_json.h"

QJsonObject ScreenPageInfo::toJson() const
{
    QJsonObject json { { QStringLiteral("route"), route }, { QStringLiteral("title"), title } };
    if (help && !help->isEmpty())
        json.insert(QStringLiteral("help"), *help);
    return json;
}

ScreenPageInfo ScreenPageInfo::fromJson(const QJsonObject& json)
{
    ScreenPageInfo info;
    info.route = ModelJson::string(json, QLatin1StringView("route"));
    info.title = ModelJson::string(json, QLatin1StringView("title"));
    info.help = ModelJson::optString(json, QLatin1StringView("help"));
    return info;
}
