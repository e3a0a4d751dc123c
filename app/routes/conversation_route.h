// "/conversation/:id" and "/chat": the conversation page. The id "new" (and "/chat") opens a new
// conversation; the query gives "from", "query", "about"/"action"/"node", "panel" ("artifact" opens the
// newest artifact), "ref"/"refLabel" (a reference, kind ":" key) and "run". The route's extra is read with
// `ConversationHandoff::fromExtra`; the shell's composer hand-off is taken too (its attachments, snapshot,
// draft and declared reference). A hand-off's reference wins over the link's.
#pragma once

#include "pages/chats/conversation_detail_page.h"
#include "widgets/chat/chat_widget.h"

struct RouteState;
class QWidget;

ConversationPageParams conversationPageParams(const RouteState& state);
// What the page hands its chat body for the route.
ChatWidgetConfig conversationRouteConfig(const RouteState& state);
QWidget* conversationRoutePage(const RouteState& state);
