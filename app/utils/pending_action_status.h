// The pending-action row: the server's JSON object for one action parked for the operator, kept raw and
// read tolerantly by every screen. These functions interpret the parts several screens share: the status
// word, the retry flag, the outcome block written after the action ran, and the notes the server leaves in
// the payload. Status and action-type words are compared upper-cased. A missing or mistyped value counts
// as absent, blank texts as empty; nothing here throws, logs or changes the row it is given. An empty row
// stands for "no row".
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Whether an action no longer waits for the operator. A FAILED action with `retry` true counts as open
// again; any word outside the settled set (an empty one included) is not settled. Pass canRetryOf(row).
bool isSettled(const QString& status, bool retry);
// The row's boolean "canRetry"; when that is not a boolean, the payload outcome's boolean "canRetry";
// otherwise false.
bool canRetryOf(const QJsonObject& row);

// One picture or video an action produced.
struct OutcomeMedia {
    QString url; // https only
    QString kind = QStringLiteral("image"); // "image" or "video"
    std::optional<QString> alt;
    std::optional<QString> artifactId;

    // The object entries of a list whose trimmed "url" is an https address, in order; anything else skipped.
    static QList<OutcomeMedia> listFrom(const QJsonValue& value);
    friend bool operator==(const OutcomeMedia&, const OutcomeMedia&) = default;
};

// The outcome block of a pending action ("outcome" of the row, else of its payload).
struct PendingActionOutcome {
    QString result; // "working", "handed_off", ...; empty when missing
    std::optional<QString> line; // the trimmed "line"; none when absent or blank
    std::optional<QString> openKind;
    std::optional<QString> openId;
    QList<OutcomeMedia> media;
    bool waiting = false; // only a literal true

    bool working() const { return result == QLatin1String("working"); }

    // None when `value` is not an object.
    static std::optional<PendingActionOutcome> tryParse(const QJsonValue& value);
    // The row's "outcome", else the payload's "outcome"; none when neither parses.
    static std::optional<PendingActionOutcome> fromRow(const QJsonObject& row);
};

// Where an outcome's link leads: an in-app route or an external address (the route wins when both are set).
struct OutcomeOpenTarget {
    QString label;
    std::optional<QString> route;
    std::optional<QString> url;

    friend bool operator==(const OutcomeOpenTarget&, const OutcomeOpenTarget&) = default;
};

// The link of an outcome with an open kind and id, worded for the action type; none for unknown kinds
// and for a "url" id that is not an http(s) address.
std::optional<OutcomeOpenTarget> outcomeOpenTarget(const std::optional<PendingActionOutcome>& outcome, const QString& actionType);

// A copy of the row's "payload" when it is an object, else empty.
QJsonObject pendingPayloadOf(const QJsonObject& row);
// Payload "approved"."renderAtSend" is exactly true.
bool rendersAtSend(const QJsonObject& row);
// An EXECUTED row whose outcome was handed off and whose payload says the operator must post it by hand.
bool awaitsManualPost(const QJsonObject& row);
// The trimmed words of a handed-off reply (approved args, then "replyText", then "draftReplyText"); empty
// when none is a non-blank string.
QString handedOffWords(const QJsonObject& row);
// The payload "prepareFailure" line of a PENDING row, or of any row when the failure was part-way.
std::optional<QString> prepareFailureLine(const QJsonObject& row);
// The payload "editRefusal" line of a PENDING row.
std::optional<QString> editRefusalLine(const QJsonObject& row);

// The outcome line of an approve reply: its "outcome", else its "data"."outcome".
std::optional<QString> approveOutcomeLine(const QJsonValue& body);
// An error reply saying the send may or may not have gone out.
bool isMayHaveGoneOut(const QJsonValue& body);
// The conversation an approve reply says the work carries on in (a working "conversation" outcome whose id
// is not a path); none otherwise.
std::optional<QString> workingConversationOf(const QJsonValue& body);
// "/conversation/<id>" for workingConversationOf(body) unless it is none or equals `already`: the route to
// follow the work into.
std::optional<QString> workingConversationRoute(const QJsonValue& body, const std::optional<QString>& already);
