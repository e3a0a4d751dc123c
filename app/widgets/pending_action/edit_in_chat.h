// The one entry behind every edit-in-chat door (the approval card, the pending-action detail page's
// decision row and edit door, the review list): ask the service for the conversation that belongs to the
// pending action (POST /pending-actions/<id>/thread, the id one path segment, no body) and open it, with
// "?query=<command>" when the answer asks to start a turn; or, when the service offers none (404, 501, no
// conversation id, no answer at all), seed the floating composer with a sentence about the draft and focus
// it, so the operator says what to change. Any other refusal shows one error toast "Couldn't open the
// conversation" with the server's readable words or "Please try again." (internal code words such as
// "thread_locked" are not shown). A failure that arrives after the host's view has gone shows nothing.
//
// One process-wide set holds the ids whose request is running: a second press, from any host, while the
// first is out does nothing. Every way out of `openEditInChat` takes the id out again.
//
// Tests: tests/pending_action_questions/edit_in_chat_test.cpp.
#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// Completes when the conversation was opened, the composer seeded or the failure shown. `draftText` is the
// words of the draft (the action's item words), `title` the line naming it (blank: "this draft").
QCoro::Task<> openEditInChat(QWidget* context, QString pendingActionId, QString draftText, QString title);

namespace EditInChat {
// Whether an edit-in-chat request for this pending action is running.
bool isInFlight(const QString& pendingActionId);
// The composer's seed: About the draft "<name>": "<draft>" — here's what I'd change — (the draft cut to
// 200 characters and "…"), or without a draft: About the draft "<name>": here's what I'd change — .
QString composerSeed(const QString& title, const QString& draftText);
} // namespace EditInChat
