#include "models/screen_page_info.h"

#include "utils/json_read.h"

OrderedJsonObject ScreenPageInfo::toJson() const
{
    OrderedJsonObject json { { QStringLiteral("route"), route }, { QStringLiteral("title"), title } };
    if (help && !help->isEmpty())
        json.insert(QStringLiteral("help"), *help);
    return json;
}

ScreenPageInfo ScreenPageInfo::read(StrictJsonReader& reader)
{
    ScreenPageInfo info;
    info.route = reader.optString(u"route").value_or(QString());
    info.title = reader.optString(u"title").value_or(QString());
    info.help = reader.optString(u"help");
    return info;
}

std::optional<ScreenPageInfo> ScreenPageInfo::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("page"));
    ScreenPageInfo info = read(reader);
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return info;
}
