#include "models/decision_ref.h"

#include "utils/json_read.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

const QRegularExpression& decisionRefDateOnly()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return pattern;
}

std::optional<QString> decisionRefNonEmpty(const QJsonValue& v)
{
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

std::optional<QString> decisionRefTrimmed(const QJsonValue& v)
{
    if (!v.isString() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return v.toString().trimmed();
}

std::optional<std::pair<QString, QString>> decisionRefTextPair(const QJsonValue& v, const char* first, const char* second)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonValue a = v[QLatin1StringView(first)];
    const QJsonValue b = v[QLatin1StringView(second)];
    if (!a.isString() || !b.isString())
        return std::nullopt;
    return std::make_pair(a.toString(), b.toString());
}

QString decisionRefToneWire(DecisionTone tone)
{
    switch (tone) {
    case DecisionTone::positive: return QStringLiteral("positive");
    case DecisionTone::neutral: return QStringLiteral("neutral");
    case DecisionTone::negative: return QStringLiteral("negative");
    }
    return {};
}

} // namespace

std::optional<QDateTime> DecisionRef::parseDecisionAt(const QString& text)
{
    if (decisionRefDateOnly().match(text).hasMatch()) {
        const int year = text.left(4).toInt();
        const int month = text.mid(5, 2).toInt();
        const int day = text.mid(8, 2).toInt();
        // Roll over like a calendar that counts on: month 13 is January of the next year, day 32 of
        // January is 1 February, day 0 the last day of the month before.
        const QDate first = QDate(year, 1, 1).addMonths(month - 1);
        const QDate date = first.addDays(day - 1);
        if (!date.isValid())
            return std::nullopt;
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    }
    const json::IsoTimestamp stamp = json::IsoTimestamp::parse(text.trimmed());
    if (stamp.isValid())
        return stamp.utc;
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (parsed.isValid())
        return parsed.toUTC();
    return std::nullopt;
}

std::optional<DecisionRef> DecisionRef::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const std::optional<QString> id = decisionRefNonEmpty(o.value(QLatin1StringView("pendingActionId")));
    const std::optional<QString> label = decisionRefTrimmed(o.value(QLatin1StringView("label")));
    if (!id || !label)
        return std::nullopt;
    DecisionRef row;
    row.pendingActionId = *id;
    row.label = *label;
    const QString tone = o.value(QLatin1StringView("tone")).toString();
    if (tone == QLatin1StringView("positive"))
        row.tone = DecisionTone::positive;
    else if (tone == QLatin1StringView("neutral"))
        row.tone = DecisionTone::neutral;
    else if (tone == QLatin1StringView("negative"))
        row.tone = DecisionTone::negative;
    row.actionProse = decisionRefTrimmed(o.value(QLatin1StringView("actionProse")));
    row.why = decisionRefTrimmed(o.value(QLatin1StringView("why")));
    row.failureLine = decisionRefTrimmed(o.value(QLatin1StringView("failureLine")));
    row.route = decisionRefNonEmpty(o.value(QLatin1StringView("route"))).value_or(QStringLiteral("/pending-action/") + *id);
    row.about = decisionRefTextPair(o.value(QLatin1StringView("about")), "node", "itemId");
    row.thing = decisionRefNonEmpty(o.value(QLatin1StringView("thing")));
    row.pair = decisionRefTextPair(o.value(QLatin1StringView("pair")), "verb", "thing");
    row.icon = decisionRefNonEmpty(o.value(QLatin1StringView("icon")));
    const QJsonValue at = o.value(QLatin1StringView("at"));
    if (at.isString())
        row.at = parseDecisionAt(at.toString());
    const QJsonValue allDay = o.value(QLatin1StringView("allDay"));
    if (at.isString() && decisionRefDateOnly().match(at.toString()).hasMatch())
        row.allDay = true;
    else if (allDay.isBool())
        row.allDay = allDay.toBool();
    const QJsonValue bulk = o.value(QLatin1StringView("bulkEligible"));
    if (bulk.isBool())
        row.bulkEligible = bulk.toBool();
    row.actions = ActionRef::parseList(o.value(QLatin1StringView("actions")));
    return row;
}

QList<DecisionRef> DecisionRef::parseList(const QJsonValue& value)
{
    QList<DecisionRef> rows;
    if (!value.isArray())
        return rows;
    for (const QJsonValue& e : value.toArray()) {
        if (std::optional<DecisionRef> row = tryParse(e))
            rows.append(std::move(*row));
    }
    return rows;
}

std::optional<QString> DecisionRef::atWire() const
{
    if (!at)
        return std::nullopt;
    const QDateTime utc = at->toUTC();
    if (allDay == true)
        return QStringLiteral("%1-%2-%3")
            .arg(utc.date().year(), 4, 10, QLatin1Char('0'))
            .arg(utc.date().month(), 2, 10, QLatin1Char('0'))
            .arg(utc.date().day(), 2, 10, QLatin1Char('0'));
    return utc.toString(Qt::ISODateWithMs);
}

OrderedJsonObject DecisionRef::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("pendingActionId"), pendingActionId);
    json.insert(QStringLiteral("label"), label);
    json.insert(QStringLiteral("route"), route);
    if (about)
        json.insert(QStringLiteral("about"), OrderedJsonObject{{QStringLiteral("node"), about->first}, {QStringLiteral("itemId"), about->second}});
    if (thing)
        json.insert(QStringLiteral("thing"), *thing);
    if (pair)
        json.insert(QStringLiteral("pair"), OrderedJsonObject{{QStringLiteral("verb"), pair->first}, {QStringLiteral("thing"), pair->second}});
    if (icon)
        json.insert(QStringLiteral("icon"), *icon);
    const std::optional<QString> wire = atWire();
    if (wire)
        json.insert(QStringLiteral("at"), *wire);
    if (allDay == false)
        json.insert(QStringLiteral("allDay"), false);
    else if (allDay == true && (!wire || !decisionRefDateOnly().match(*wire).hasMatch()))
        json.insert(QStringLiteral("allDay"), true);
    if (bulkEligible)
        json.insert(QStringLiteral("bulkEligible"), *bulkEligible);
    if (failureLine)
        json.insert(QStringLiteral("failureLine"), *failureLine);
    if (why)
        json.insert(QStringLiteral("why"), *why);
    if (tone)
        json.insert(QStringLiteral("tone"), decisionRefToneWire(*tone));
    if (actionProse)
        json.insert(QStringLiteral("actionProse"), *actionProse);
    if (!actions.isEmpty()) {
        OrderedJsonArray list;
        for (const ActionRef& a : actions)
            list.append(a.toJson());
        json.insert(QStringLiteral("actions"), list);
    }
    return json;
}

std::optional<ActionRef> DecisionRef::primaryAction() const
{
    for (const ActionRef& a : actions) {
        if (a.primary)
            return a;
    }
    if (actions.isEmpty())
        return std::nullopt;
    return actions.first();
}

QList<ActionRef> DecisionRef::otherActions() const
{
    QList<ActionRef> out;
    qsizetype primary = -1;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (actions.at(i).primary) {
            primary = i;
            break;
        }
    }
    if (primary < 0 && !actions.isEmpty())
        primary = 0;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (i != primary)
            out.append(actions.at(i));
    }
    return out;
}
