// What a caller hands a conversation page through the route's extra when it opens "/conversation/new": the
// reference the new conversation is about (bound to it once it exists), files and the screen snapshot to send
// with the first turn, and a draft that waits in the composer (never sent by itself). Every field is optional.
//
// `fromExtra`: a `ConversationHandoff` is taken as it is, a list of attachments becomes a hand-off of only
// those attachments, anything else (or nothing) an empty hand-off.
//
// Link helpers of the conversation route: `conversationLink` writes "/conversation/new?" with, in this order,
// "from" (when given), "query" (always), "ref" (kind ":" key) and "refLabel", "about" (node ":" item id) or
// "node" (an about block without an item), and "action" (verb ":" thing, when both are set), each value
// form-encoded. `openConversationLink` is "/conversation/" and the id as one encoded path component, with
// "?panel=artifact" when the panel is asked for. `conversationLinkReference` reads "ref" (kind ":" key, the
// colon neither first nor last) and "refLabel" into a reference; `conversationPanelRequested` is true for
// "artifact" only; the about block reads back through `ConversationAbout::tryParseParams`.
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

struct ConversationLinkParts {
    std::optional<ConversationAbout> about;
    QString from;
    std::optional<ConversationReference> reference; // kind, refKey and label travel; the role does not
};

QString conversationLink(const QString& firstMessage, const ConversationLinkParts& parts = {});
QString openConversationLink(const QString& conversationId, bool panel = false);
std::optional<ConversationReference> conversationLinkReference(const QString& ref, const QString& refLabel);
bool conversationPanelRequested(const QString& panel);
