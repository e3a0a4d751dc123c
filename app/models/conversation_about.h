// What a new conversation is about (a list item, a node, a verb and a thing); sent with its first turn.
#pragma once

#include "utils/json_writer.h"

#include <QString>

#include <optional>

struct ConversationAbout {
    QString itemId;
    QString node;
    std::optional<QString> verb;
    std::optional<QString> thing;

    // {"itemId"} when not empty, {"node"} when not empty, "verb" and "thing" when both are set.
    OrderedJsonObject toJson() const
    {
        OrderedJsonObject json;
        if (!itemId.isEmpty())
            json.insert(QStringLiteral("itemId"), itemId);
        if (!node.isEmpty())
            json.insert(QStringLiteral("node"), node);
        if (verb && thing) {
            json.insert(QStringLiteral("verb"), *verb);
            json.insert(QStringLiteral("thing"), *thing);
        }
        return json;
    }
};
