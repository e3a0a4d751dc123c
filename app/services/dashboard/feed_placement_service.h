// Asks where an incoming feed (a tracker's stream, say) belongs and stores the user's answer.
//
// `question(feedId)`: GET /feeds/placement/question?feedId=<id>; `answer(feedId, choice)`: POST
// /feeds/placement/answer with {"feedId", "choice"}. Both ask the client for no error toast, and read every
// answer below 500 as a body: {"ok": true, "question": {...}, "message": ...} gives the question (choices
// without a key or label left out), `ok` other than true gives a failure with the server's `message`. A
// transport failure, a 5xx or a body that is not an object gives "I couldn't load that just now." (question)
// or "I couldn't save that just now." (answer).
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

struct FeedPlacementChoice {
    QString key;
    QString label;
    std::optional<QString> group;

    static FeedPlacementChoice fromJson(const QJsonObject& json);
    bool operator==(const FeedPlacementChoice&) const = default;
};

struct FeedPlacementQuestion {
    QString text;
    QList<FeedPlacementChoice> choices;
    QList<FeedPlacementChoice> moreChoices;
    QString somethingElseLabel = QStringLiteral("Something else");
};

struct FeedPlacementResult {
    bool ok = false;
    std::optional<FeedPlacementQuestion> question;
    std::optional<QString> message;
};

class FeedPlacementService {
public:
    QCoro::Task<FeedPlacementResult> question(QString feedId) const;
    QCoro::Task<FeedPlacementResult> answer(QString feedId, QString choiceKey) const;

    // Reads one answer body into a result (no failure sentence of the client's own).
    static FeedPlacementResult read(const QJsonValue& body);

    static constexpr char16_t kLoadFailure[] = u"I couldn't load that just now.";
    static constexpr char16_t kSaveFailure[] = u"I couldn't save that just now.";
};
