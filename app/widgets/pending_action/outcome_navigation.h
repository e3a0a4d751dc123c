// Following a pending action's outcome from a view: the outcome's link (an in-app page stacked above the
// current one, or an address opened in the browser) and the conversation where the assistant carries on
// work that an approve started.
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

class QWidget;
struct OutcomeOpenTarget;

// Stacks the target's route on the router above `context`, else opens its url in the browser when it
// parses; nothing else (a refused launch is not reported).
void openOutcomeTarget(QWidget* context, const OutcomeOpenTarget& target);
// Stacks "/conversation/<id>" for the conversation an approve reply says the work goes on in, unless it is
// `already` (the conversation shown) or there is none; true when it navigated.
bool openWorkingConversation(QWidget* context, const QJsonValue& approveReply, const std::optional<QString>& already);
