// Runs the actions that rows and buttons of home cards carry, against the back end, and words the answer
// as one sentence for a toast. Stateless; every call goes through ApiHttpClient::http() on the API host,
// with the client's usual error toast.
//
// `perform(target)`: a write the server handed us. Its `op` must read "<METHOD> <path>" where the method is
// POST, PUT or PATCH and the path is plain ("/" then letters, digits and `/ _ - . :` only, no "." or ".."
// segment): anything else (GET, DELETE, a query, a scheme or host, lower-case methods) is refused with
// "I couldn't do that from here." and nothing is sent. The target's `args` go as the JSON body.
//
// `decide(verb, target)`: "approve"/"accept" post to /pending-actions/<id>/approve (with `chosenChannel`
// when the target names one), "reject"/"decline"/"dismiss" to /pending-actions/<id>/reject; the id is one
// encoded path segment. Any other verb sends nothing and answers `handled` false, so the caller opens the
// item instead.
//
// A failed request becomes `ok` false with the server's `operatorMessage`, else "That didn't go through.
// Please try again.". No request is retried.
//
// Tests: tests/card_actions/ (against the stand-in service).
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

struct ActionRefTarget;

// What became of an action: whether the back end took it, and the sentence to show.
struct CardWriteResult {
    bool ok = false;
    QString message;

    bool operator==(const CardWriteResult&) const = default;
};

// The answer of CardActionApi::decide: `handled` false for a verb the API does not take.
struct CardDecideAnswer {
    bool handled = false;
    CardWriteResult result;
};

class CardActionApi {
public:
    CardActionApi() = delete;

    // A server-given write (ActionRefTarget::Kind::Write: `op` and `args`).
    static QCoro::Task<CardWriteResult> perform(ActionRefTarget target);
    // A pending action to decide (ActionRefTarget::Kind::PendingAction: `id` and `channel`).
    static QCoro::Task<CardDecideAnswer> decide(QString verb, ActionRefTarget target);
    // Approves or rejects a pending action directly.
    static QCoro::Task<CardWriteResult> approve(QString pendingActionId, std::optional<QString> channel = std::nullopt);
    static QCoro::Task<CardWriteResult> reject(QString pendingActionId);

    // The sentence for a failed request, from the error answer's body (none when there was no answer).
    static QString failureMessage(const QJsonValue& body);
    // The sentence for a performed write, from the answer's body.
    static QString summary(const QJsonValue& body);

    // The method and path of an accepted operation text; none when it is refused.
    struct Operation {
        QByteArray method;
        QString path;
    };
    static std::optional<Operation> parseOperation(const QString& op);

    static constexpr char16_t kRefused[] = u"I couldn't do that from here.";
    static constexpr char16_t kFailed[] = u"That didn't go through. Please try again.";
    static constexpr char16_t kDone[] = u"Done.";
};
