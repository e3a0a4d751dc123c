// Answers to the questions the assistant parks for the operator. Memory conflicts answer at
// POST /memory/conflicts/<id>/answer (`pathFor`, the id one path segment); other questions carry their own
// answer path (a rule's open question, a question row's "answerPath"). The body is {"answer": <option id>}
// plus whatever the host adds.
//
// `answer` never throws and words every outcome for the operator: the request asks the HTTP client for no
// global error toast. A 2xx answer is accepted when its body is a success envelope ({"status": "success",
// "data": {...}}, the flags read from `data`) or a plain answer (no "status", or "status" "open" for a
// question that stays open); any other "status" (such as "error") is a refusal and is read like a
// refused HTTP answer. An answer path that is not a plain service path ("/..." without a scheme, host,
// dot segment, backslash or white space) is refused without a request.
//
// Tests: tests/pending_action_questions/question_answer_api_test.cpp (against the stand-in service).
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

struct QuestionAnswerResult {
    bool ok = false;          // the server accepted the answer
    QString message;          // the sentence to show the operator
    bool stale = false;       // accepted, but the question had already moved on
    bool stillOpen = false;   // accepted, and the question stays open
    bool gone = false;        // refused: the question no longer exists or is closed
    bool cellChanged = false; // refused: the cell changed since the question was asked
    bool notAllowed = false;  // refused: the operator may not answer it
};

class QuestionAnswerApi {
public:
    // "/memory/conflicts/<id>/answer" for MEMORY_CONFLICT in any case; none otherwise or for a blank id.
    static std::optional<QString> pathFor(const QString& actionType, const QString& id);
    // Whether a server-given answer path may be posted to: a rooted service path, nothing more.
    static bool isAnswerPath(const QString& path);
    static QCoro::Task<QuestionAnswerResult> answer(QString path, QJsonObject body);

    static constexpr char16_t kDefaultFailure[] = u"That did not go through. Please try again.";
};
