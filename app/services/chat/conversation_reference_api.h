// Reads the references of a conversation (the outside items it is about) and binds a new one, on the
// general API host at "/conversations/<id>/references" (the id as one path segment). Neither call fails to
// its caller nor shows the shared client's error toast: a failure is logged on the chat category as
// "[ConversationReferenceApi] list failed: ..." or "... bind failed: ..." and `list` then gives an empty
// list. An empty conversation id is refused before anything is sent.
//
// `list`: the answer's body when it is a list, else its "data" when that is a list; elements that give no
// reference are dropped (ConversationReference::fromJson); any other shape, or an element with a value of the
// wrong type, gives an empty list. `bind`: POSTs the reference's wire form with "role" "OPENED_FROM" (whatever
// role it had) and "provenance" "operator_ask".
//
// Tests: tests/conversation_refs/conversation_reference_api_test.cpp (the stand-in service).
#pragma once

#include "models/conversation_reference.h"

#include <QList>
#include <QString>

#include <QCoroTask>

class ConversationReferenceApi {
public:
    ConversationReferenceApi() = delete;

    static inline const QString kProvenance = QStringLiteral("operator_ask");

    // "/conversations/<id>/references".
    static QString path(const QString& conversationId);
    static QCoro::Task<QList<ConversationReference>> list(QString conversationId);
    static QCoro::Task<> bind(QString conversationId, ConversationReference reference);
    // The body `bind` sends.
    static OrderedJsonObject bindBody(const ConversationReference& reference);
};
