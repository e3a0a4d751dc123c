#include "models/conversation_reference.h"

#include "utils/url_helpers.h"

#include <QJsonObject>

#include <array>

std::optional<QString> ConversationReference::route() const
{
    if (!isEmailThread())
        return std::nullopt;
    return QStringLiteral("/emails/") + url::pathSegment(refKey);
}

OrderedJsonObject ConversationReference::toJson() const
{
    OrderedJsonObject json {
        { QStringLiteral("kind"), kind },
        { QStringLiteral("refKey"), refKey },
        { QStringLiteral("label"), label },
    };
    json.insertIf(QStringLiteral("role"), role);
    return json;
}

std::optional<ConversationReference> ConversationReference::fromJson(const QJsonValue& element, QString* error)
{
    if (!element.isObject())
        return std::nullopt;
    const QJsonObject object = element.toObject();
    static const std::array<QLatin1StringView, 6> textKeys { QLatin1StringView("kind"), QLatin1StringView("refKey"),
        QLatin1StringView("id"), QLatin1StringView("label"), QLatin1StringView("role"), QLatin1StringView("boundAt") };
    for (const QLatin1StringView key : textKeys) {
        const QJsonValue value = object.value(key);
        if (!value.isUndefined() && !value.isNull() && !value.isString()) {
            if (error)
                *error = QStringLiteral("\"%1\" is not a text").arg(key);
            return std::nullopt;
        }
    }
    const QJsonValue kind = object.value(QLatin1StringView("kind"));
    const QString refKey = object.value(QLatin1StringView("refKey")).toString();
    if (!kind.isString() || refKey.isEmpty())
        return std::nullopt;
    ConversationReference reference;
    reference.kind = kind.toString();
    reference.refKey = refKey;
    const QString label = object.value(QLatin1StringView("label")).toString().trimmed();
    reference.label = label.isEmpty() ? kDefaultLabel : label;
    const QJsonValue role = object.value(QLatin1StringView("role"));
    if (role.isString())
        reference.role = role.toString();
    return reference;
}

std::optional<QList<ConversationReference>> ConversationReference::listFromJson(const QJsonArray& list, QString* error)
{
    QList<ConversationReference> references;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString why;
        std::optional<ConversationReference> reference = fromJson(list.at(i), &why);
        if (!why.isEmpty()) {
            if (error)
                *error = QStringLiteral("element %1: %2").arg(i).arg(why);
            return std::nullopt;
        }
        if (reference)
            references.append(std::move(*reference));
    }
    return references;
}
