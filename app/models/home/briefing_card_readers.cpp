#include "models/home/briefing_card_readers.h"

#include <QHash>
#include <QJsonObject>

namespace {

QJsonValue cardReaderMeta(const HomeWidget& card, QLatin1StringView key)
{
    return card.metadata ? card.metadata->value(key) : QJsonValue();
}

std::optional<QString> cardReaderText(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

std::optional<QString> cardReaderTextIn(const QJsonValue& object, QLatin1StringView key)
{
    if (!object.isObject())
        return std::nullopt;
    return cardReaderText(object.toObject().value(key));
}

} // namespace

QString moduleIdFromShapeId(const HomeWidget& card)
{
    const std::optional<QString> shapeId = cardReaderText(cardReaderMeta(card, widget_meta::shapeId));
    if (!shapeId)
        return card.id;
    const qsizetype dot = shapeId->lastIndexOf(QLatin1Char('.'));
    QString tail = dot < 0 ? *shapeId : shapeId->mid(dot + 1);
    tail.replace(QLatin1Char('-'), QLatin1Char('_'));
    return tail;
}

QString readModuleId(const HomeWidget& card)
{
    if (const std::optional<QString> module = cardReaderText(cardReaderMeta(card, widget_meta::module)))
        return *module;
    return moduleIdFromShapeId(card);
}

std::optional<QString> readSubjectId(const HomeWidget& card)
{
    return cardReaderTextIn(cardReaderMeta(card, widget_meta::widgetInstance), QLatin1StringView("subjectId"));
}

std::optional<QString> readSubjectName(const HomeWidget& card)
{
    return cardReaderTextIn(cardReaderMeta(card, widget_meta::subject), QLatin1StringView("name"));
}

bool widgetHasModuleActivityDigest(const HomeWidget& card)
{
    const QJsonValue stored = cardReaderMeta(card, widget_meta::module);
    const bool explicitModule = stored.isString() && !stored.toString().trimmed().isEmpty();
    const QString module = explicitModule ? stored.toString() : moduleIdFromShapeId(card);
    if (module == QLatin1StringView("goals"))
        return false;
    if (!explicitModule && !readSubjectId(card))
        return false;
    return true;
}

std::optional<QString> briefingModuleTitle(const QString& moduleId)
{
    static const QHash<QString, QString> titles {
        { QStringLiteral("messaging_queue"), QStringLiteral("Direct messages waiting") },
        { QStringLiteral("engagement_queue"), QStringLiteral("Public comments waiting") },
        { QStringLiteral("inbox_queue"), QStringLiteral("Emails ready for your approval") },
        { QStringLiteral("reviews_queue"), QStringLiteral("Reviews to respond to") },
        { QStringLiteral("calendar_queue"), QStringLiteral("Calendar decisions") },
        { QStringLiteral("tasks"), QStringLiteral("Overdue tasks") },
        { QStringLiteral("party_voter_concerns_inbox"), QStringLiteral("Voter concerns inbox") },
        { QStringLiteral("party_issue_pulse"), QStringLiteral("Constituency issues") },
        { QStringLiteral("mandate_executions"), QStringLiteral("Engine activity") },
        { QStringLiteral("content_proposals"), QStringLiteral("Post ideas waiting") },
        { QStringLiteral("party_press_coverage"), QStringLiteral("Important developments") },
        { QStringLiteral("news_watch"), QStringLiteral("Stories to watch") },
        { QStringLiteral("competitors"), QStringLiteral("Competitors active in 24h") },
        { QStringLiteral("mentions_dossier"), QStringLiteral("Digital Mentions") },
        { QStringLiteral("party_leader_spotlight"), QStringLiteral("Leader spotlight") },
    };
    const auto it = titles.constFind(moduleId);
    if (it == titles.constEnd())
        return std::nullopt;
    return *it;
}

QString briefingTitleFor(const HomeWidget& card)
{
    return briefingModuleTitle(moduleIdFromShapeId(card)).value_or(card.title);
}
