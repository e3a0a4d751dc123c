// "/conversation/:id" until the conversation page exists: a primary chat body for the id ("new" opens a new
// chat), sending `?query=` on its own 100 ms after it starts, putting `?draft=` into the composer, and taking
// the attachments and screen snapshot of a composer hand-off given as the route's extra.
#pragma once

#include "widgets/chat/chat_widget.h"

struct RouteState;
class QWidget;

ChatWidgetConfig conversationRouteConfig(const RouteState& state);
QWidget* conversationRoutePage(const RouteState& state);
