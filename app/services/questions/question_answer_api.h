// Answers to the questions the assistant parks as pending actions. Only memory conflicts have an answer
// endpoint: POST /memory/conflicts/<id>/answer with {"answer": <option id>, ...}. The request asks the
// HTTP client for no global error toast: the caller words every outcome from the result. `answer`
// never throws.
//
// Tests: tests/review_screens/question_answer_api_test.cpp (against the stand-in service).
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

struct QuestionAnswerResult {
    bool succeeded = false;
    QString message;
    bool stale = false;
    bool notAllowed = false;
    bool stillOpen = false;
    bool gone = false;
    bool cellChanged = false;
};

class QuestionAnswerApi {
public:
    // "/memory/conflicts/<id>/answer" (the id one path segment) for MEMORY_CONFLICT in any case; none otherwise.
    static std::optional<QString> pathFor(const QString& actionType, const QString& id);
    static QCoro::Task<QuestionAnswerResult> answer(QString path, QJsonObject body);

    static constexpr char16_t kDefaultFailure[] = u"That did not go through. Please try again.";
};
