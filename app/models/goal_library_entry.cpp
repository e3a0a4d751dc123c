#include "models/goal_library_entry.h"

#include "models/json_text_form.h"

GoalLibraryEntry GoalLibraryEntry::fromJson(const QJsonObject& json)
{
    const auto text = [&json](const char* key) {
        return jsonTextForm(json.value(QLatin1StringView(key))).value_or(QString());
    };
    return GoalLibraryEntry { text("tag"),         text("title"),      text("summary"), text("category"),
                              text("metricLabel"), text("targetHint"), text("intent") };
}
