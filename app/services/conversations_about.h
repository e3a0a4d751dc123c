// Conversations already held about the items of a list (calendar rows, home tile rows), grouped by the
// catalogue verb and thing they were about, so that a row reopens the thread instead of starting another.
//
// `getConversationsAbout(ids)`: POST "/conversations/about" {"itemIds": [...]} with the distinct non-empty
// ids; no request when none remains; any failure is logged and reads as an empty result. The answer's
// "items" is read from the body itself, else from its "data" envelope, by `parseConversationsAbout`, which
// never throws: malformed conversations, groups and items are dropped one by one.
//
// `rowItemIds(row, actions)`: the ids a row is looked up by: the row's own calendar-event id, else the
// distinct calendar-event ids of its actions. `ThingChats::gather(byItem, ids)`: the conversations of the
// ids' groups by thing, each thing newest first (equal times by id), things by their newest conversation;
// groups without verb, thing or conversations are skipped and nothing is de-duplicated.
//
// Tests: tests/calendar_actions (against the stand-in service, seed tests/support/seed_conversations_about).
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

struct ActionRef;
struct ItemRef;
class QJsonValue;

struct AboutConversation {
    QString id;
    QDateTime createdAt; // UTC
    bool madeDocument = false;

    static std::optional<AboutConversation> tryParse(const QJsonValue& value);
    friend bool operator==(const AboutConversation&, const AboutConversation&) = default;
};

struct AboutActionGroup {
    std::optional<QString> verb;
    std::optional<QString> thing;
    int count = 0;
    QList<AboutConversation> conversations; // at least one

    static std::optional<AboutActionGroup> tryParse(const QJsonValue& value);
    friend bool operator==(const AboutActionGroup&, const AboutActionGroup&) = default;
};

// Item id to its groups, in the server's order.
using ConversationsAboutMap = QHash<QString, QList<AboutActionGroup>>;

ConversationsAboutMap parseConversationsAbout(const QJsonValue& body);
QStringList rowItemIds(const std::optional<ItemRef>& row, const QList<ActionRef>& actions);
// The distinct non-empty ids, in first-seen order.
QStringList distinctItemIds(const QStringList& ids);

struct ThingChats {
    QString thing;
    QList<AboutConversation> conversations; // newest first, at least one

    const AboutConversation& newest() const { return conversations.first(); }
    static QList<ThingChats> gather(const ConversationsAboutMap& byItem, const QStringList& itemIds);
};

QCoro::Task<ConversationsAboutMap> getConversationsAbout(QStringList itemIds);
