#include "models/conversation_about.h"

#include "models/action_ref.h"

std::optional<ConversationAbout> ConversationAbout::tryParseParams(const QString& about, const QString& action, const QString& node)
{
    ConversationAbout result;
    if (about.isEmpty()) {
        if (node.trimmed().isEmpty())
            return std::nullopt;
        result.node = node.trimmed();
        return result;
    }
    const qsizetype colon = about.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        result.itemId = about;
    } else {
        result.node = about.left(colon);
        result.itemId = about.mid(colon + 1);
    }
    if (result.itemId.isEmpty())
        return std::nullopt;
    const qsizetype actionColon = action.indexOf(QLatin1Char(':'));
    if (actionColon > 0 && actionColon < action.size() - 1) {
        result.verb = action.left(actionColon);
        result.thing = action.mid(actionColon + 1);
    }
    return result;
}

std::optional<ConversationAbout> ConversationAbout::fromActionRef(const ActionRef& action)
{
    if (!action.item || action.item->id.isEmpty())
        return std::nullopt;
    ConversationAbout about;
    about.itemId = action.item->id;
    if (action.pair) {
        about.verb = action.pair->first;
        about.thing = action.pair->second;
    }
    return about;
}

OrderedJsonObject ConversationAbout::toJson() const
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
