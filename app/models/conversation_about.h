// What a new conversation is about (a list item, a node, a verb and a thing); travels in new-conversation
// links (utils/conversation_handoff.h) and is sent with the conversation's first turn.
//
// `tryParseParams(about, action, node)` reads the link parameters back: "about" is node ":" item id (or the
// item id alone; an empty item id gives none); without "about", a non-blank "node" alone gives an about block
// with an empty item id (its "action" ignored); "action" is verb ":" thing, the colon neither first nor last.
// `fromActionRef`: the action's item id with the verb and thing of its pair (no node); none without an item.
#pragma once

#include "utils/json_writer.h"

#include <QString>

#include <optional>

struct ActionRef;

struct ConversationAbout {
    QString itemId;
    QString node; // empty: none
    std::optional<QString> verb;
    std::optional<QString> thing;

    static std::optional<ConversationAbout> tryParseParams(const QString& about, const QString& action, const QString& node = {});
    static std::optional<ConversationAbout> fromActionRef(const ActionRef& action);

    // {"itemId"} when not empty, {"node"} when not empty, "verb" and "thing" when both are set.
    OrderedJsonObject toJson() const;

    friend bool operator==(const ConversationAbout&, const ConversationAbout&) = default;
};
