// Where a composer sends the user's words verbatim: a person on a direct-message channel (WhatsApp,
// Messenger, Instagram) or a target whose page performs the send itself ("page_owned").
//
// A binding is made by one of the four named constructors; `params` keeps the identifiers in the order the
// constructor inserts them, and a value is absent when the page had none (a thread without a page id).
// `targetKey()` names the composer target: the kind, ":", then the parameters sorted by name (UTF-16 code
// units) as name=value joined by ";", an absent value written as "null". Label, addressee and onSent do
// not enter the key, so two bindings with the same kind and identifiers name the same target.
// LiteralDispatcher (services/messaging/literal_dispatcher.h) performs the sends of the three channels.
// Tests: tests/messaging/literal_dispatcher_test.cpp.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

struct LiteralSendBinding {
    using Param = std::pair<QString, std::optional<QString>>;
    using SentHandler = std::function<void(const QString& text)>;

    QString kind;
    QString label;
    QString addressee;
    QList<Param> params; // in the order of insertion
    SentHandler onSent;  // run after a successful send with the sent text

    static constexpr const char* kWhatsAppDm = "whatsapp_dm";
    static constexpr const char* kFbDm = "fb_dm";
    static constexpr const char* kIgDm = "ig_dm";
    static constexpr const char* kPageOwned = "page_owned";

    static LiteralSendBinding whatsappDm(const QString& contactPhone, const QString& addressee, SentHandler onSent = {})
    {
        return { QLatin1String(kWhatsAppDm), QStringLiteral("WhatsApp"), addressee,
                 { { QStringLiteral("contactPhone"), contactPhone } }, std::move(onSent) };
    }
    static LiteralSendBinding fbDm(const std::optional<QString>& conversationId, const std::optional<QString>& pageId,
                                   const std::optional<QString>& recipientId, const QString& addressee, SentHandler onSent = {})
    {
        return { QLatin1String(kFbDm), QStringLiteral("Messenger"), addressee,
                 { { QStringLiteral("conversationId"), conversationId },
                   { QStringLiteral("pageId"), pageId },
                   { QStringLiteral("recipientId"), recipientId } },
                 std::move(onSent) };
    }
    static LiteralSendBinding igDm(const std::optional<QString>& conversationId, const std::optional<QString>& pageId,
                                   const std::optional<QString>& igAccountId, const std::optional<QString>& recipientId,
                                   const QString& addressee, SentHandler onSent = {})
    {
        return { QLatin1String(kIgDm), QStringLiteral("Instagram DM"), addressee,
                 { { QStringLiteral("conversationId"), conversationId },
                   { QStringLiteral("pageId"), pageId },
                   { QStringLiteral("igAccountId"), igAccountId },
                   { QStringLiteral("recipientId"), recipientId } },
                 std::move(onSent) };
    }
    static LiteralSendBinding pageOwned(const QString& label, const QString& addressee, const QString& id)
    {
        return { QLatin1String(kPageOwned), label, addressee, { { QStringLiteral("id"), id } }, {} };
    }

    // The value of a parameter; none when it is absent or not there at all.
    std::optional<QString> param(const QString& name) const
    {
        for (const Param& p : params) {
            if (p.first == name)
                return p.second;
        }
        return std::nullopt;
    }
    // A channel to a person (the dispatcher's kinds), as opposed to a page-owned target.
    bool isDirectMessage() const
    {
        return kind == QLatin1String(kWhatsAppDm) || kind == QLatin1String(kFbDm) || kind == QLatin1String(kIgDm);
    }
    QString targetKey() const
    {
        QList<Param> sorted = params;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Param& a, const Param& b) { return a.first < b.first; });
        QStringList pairs;
        for (const Param& p : sorted)
            pairs.append(p.first + QLatin1Char('=') + p.second.value_or(QStringLiteral("null")));
        return kind + QLatin1Char(':') + pairs.join(QLatin1Char(';'));
    }
};
