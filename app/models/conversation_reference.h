// An outside item a conversation is about, as the server keeps it: the e-mail thread a conversation was
// started from, a sheet proposal, the flow run it belongs to. `kind` names what the item is ("email_thread",
// "sheet_proposal", "flow_run" and others the server sends), `refKey` the item within its kind, `label` what
// to call it and `role` how the conversation relates to it ("OPENED_FROM").
//
// Reading is strict about types and lenient about content: an element that is not an object, has no "kind"
// or has no (or an empty) "refKey" gives no reference and is dropped; a blank "label" reads as "Email
// thread"; "id" and "boundAt" are accepted and not kept. A key among "kind", "refKey", "id", "label", "role"
// and "boundAt" holding anything but text (or null) makes the whole list unreadable.
//
// Tests: tests/conversation_refs/conversation_reference_test.cpp.
#pragma once

#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

struct ConversationReference {
    static inline const QString kEmailThreadKind = QStringLiteral("email_thread");
    static inline const QString kOpenedFromRole = QStringLiteral("OPENED_FROM");
    // The label of an element whose own label is blank.
    static inline const QString kDefaultLabel = QStringLiteral("Email thread");

    QString kind;
    QString refKey;
    QString label;
    std::optional<QString> role;

    friend bool operator==(const ConversationReference&, const ConversationReference&) = default;

    bool isEmailThread() const { return kind == kEmailThreadKind; }
    // "/emails/" followed by `refKey` as one percent-encoded path segment for an e-mail thread; none for
    // every other kind.
    std::optional<QString> route() const;

    // "kind", "refKey", "label", and "role" only when set.
    OrderedJsonObject toJson() const;

    // One element of the server's list. Nothing when it gives no reference; nothing with `error` set
    // (when given) when one of the read keys holds a value other than text, which fails the whole list.
    static std::optional<ConversationReference> fromJson(const QJsonValue& element, QString* error = nullptr);
    // The references of `list` in order, elements that give none dropped; nothing (with `error`) when an
    // element holds a value of the wrong type.
    static std::optional<QList<ConversationReference>> listFromJson(const QJsonArray& list, QString* error = nullptr);
};
