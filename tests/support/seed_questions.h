// Questions the assistant parks and the edit-in-chat doors ("pa-q-" ids, kept in the detail rows' store of
// seed_pending_detail.h). Routes (general API host), each taking only "pa-q-" ids:
//   POST /memory/conflicts/<id>/answer {"answer": "newer" | "older"}: resolves the row ({"status": "success"});
//     a row no longer open 409 "already_closed".
//   POST /sheets/questions/<id>/answer: the answer path "pa-q-sheet" carries in its payload. "remember" with a
//     known "templateWord" resolves the row; the word "Void" is refused with "cell_changed"; "skip" keeps the
//     question open; "never" answers 200 with an error envelope ("not_allowed").
//   POST /pending-actions/<id>/thread: "pa-q-edit-404" 404, "pa-q-edit-501" 501, "pa-q-edit-refused" 409 with a
//     code word for its message, "pa-q-edit-start" a conversation with a turn to start, any other id the
//     conversation "conv-q-1".
#pragma once

#include <QJsonObject>
#include <QList>

class StandInService;
enum class LocalHost;

QList<QJsonObject> questionsDemoRows();
void seedQuestions(StandInService& service, LocalHost host);
