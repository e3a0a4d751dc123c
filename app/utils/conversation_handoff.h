// What a caller hands a conversation page through the route's extra when it opens "/conversation/new": the
// reference the new conversation is about (bound to it once it exists), files and the screen snapshot to send
// with the first turn, and a draft that waits in the composer (never sent by itself). Every field is optional.
//
// `fromExtra`: a `ConversationHandoff` is taken as it is, a list of attachments becomes a hand-off of only
// those attachments, anything else (or nothing) an empty hand-off.
//
// Link helpers of the conversation route: `conversationLinkReference` reads "ref" (kind ":" key, the colon
// neither first nor last) and "refLabel" into a reference; `conversationPanelRequested` is true for
// "artifact"; `conversationAboutFromParams` reads "about", "action" and "node".
//
// Tests: tests/conversation_refs/conversation_page_test.cpp.
#pragma once

#include "models/attachment.h"
#include "models/conversation_about.h"
#include "models/conversation_reference.h"
#include "models/screen_snapshot.h"

#include <QList>
#include <QString>

#include <any>
#include <optional>

struct ConversationHandoff {
    std::optional<ConversationReference> reference;
    QList<Attachment> attachments;
    std::optional<ScreenSnapshot> screenSnapshot;
    std::optional<QString> draft;

    bool isEmpty() const { return !reference && attachments.isEmpty() && !screenSnapshot && !draft; }

    static ConversationHandoff fromExtra(const std::any& extra);
};

std::optional<ConversationReference> conversationLinkReference(const QString& ref, const QString& refLabel);
bool conversationPanelRequested(const QString& panel);
// "about" (node ":" item id, or the item id alone), else a trimmed, non-blank "node" alone; "action" (verb
// ":" thing, the colon neither first nor last) adds verb and thing. None without an item id or a node.
std::optional<ConversationAbout> conversationAboutFromParams(const QString& about, const QString& action, const QString& node);
