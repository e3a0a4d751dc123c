#include "utils/decision_display_utils.h"

#include "models/decision.h"
#include "utils/figure_wording.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace {

QString decisionAutonomyWords(const DecisionAction& a)
{
    if (!a.runsAlone)
        return QStringLiteral("Asks you first");
    if (!a.autoSendMinConfidence)
        return QStringLiteral("Runs on its own when sure");
    return QStringLiteral("Runs on its own at %1% sure").arg(*a.autoSendMinConfidence);
}

QString decisionTagLabel(const QString& value)
{
    if (value == QLatin1StringView("messaging"))
        return QStringLiteral("Your inbox");
    if (value == QLatin1StringView("vip"))
        return QStringLiteral("important people");
    if (value == QLatin1StringView("mentions"))
        return QStringLiteral("Mentions of you");
    if (value == QLatin1StringView("engagement"))
        return QStringLiteral("Activity on your posts");
    if (value == QLatin1StringView("competitor"))
        return QStringLiteral("Competitor coverage");
    QString out = value;
    return out.replace(QLatin1Char('-'), QLatin1Char(' '));
}

QString decisionSchemaName(const QString& value)
{
    static const QRegularExpression camel(QStringLiteral("([a-z])([A-Z])"));
    QString out = value;
    out.replace(camel, QStringLiteral("\\1 \\2"));
    out.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    return decisionTitleCase(out);
}

} // namespace

QString decisionTitleCase(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString spaced = text;
    spaced.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList words;
    for (const QString& w : spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.append(w.left(1).toUpper() + w.mid(1).toLower());
    return words.join(QLatin1Char(' '));
}

QString decisionImportanceWord(int relevanceScore)
{
    const int s = std::clamp(relevanceScore, 1, 10);
    if (s <= 3)
        return QStringLiteral("Low");
    if (s <= 6)
        return QStringLiteral("Medium");
    if (s <= 9)
        return QStringLiteral("High");
    return QStringLiteral("Urgent");
}

QString decisionPlacesSummary(const QStringList& labels)
{
    if (labels.size() <= 2)
        return labels.join(QStringLiteral(", "));
    return labels.mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" +%1 more").arg(labels.size() - 2);
}

QString decisionActionAutonomyPhrase(const DecisionAction& a)
{
    const std::optional<TellChoice> tell = a.tellChoice();
    if (!a.kind) {
        if (!a.onlyTellsOrIgnores)
            return decisionAutonomyWords(a);
        return a.ignoresOnly() ? QStringLiteral("Ignores it") : QStringLiteral("Only tells you");
    }
    switch (*a.kind) {
    case RuleActionKind::card:
        return tell == TellChoice::list ? QStringLiteral("Waits for your OK · in your list")
                                        : QStringLiteral("Waits for your OK · pushes you");
    case RuleActionKind::notice:
        if (tell == TellChoice::ignore)
            return QStringLiteral("Ignores it");
        if (tell == TellChoice::now)
            return QStringLiteral("Tells you right away");
        return QStringLiteral("Puts it on your list");
    case RuleActionKind::quiet:
        if (tell == TellChoice::now)
            return decisionAutonomyWords(a) + QStringLiteral(" · tells you");
        if (tell == TellChoice::list)
            return decisionAutonomyWords(a) + QStringLiteral(" · in your list");
        return decisionAutonomyWords(a);
    }
    return decisionAutonomyWords(a);
}

std::optional<QString> decisionActionAutonomyException(const DecisionAction& a)
{
    if (!a.kind) {
        if (!a.onlyTellsOrIgnores && !a.runsAlone)
            return std::nullopt;
        return decisionActionAutonomyPhrase(a);
    }
    if (*a.kind == RuleActionKind::quiet && !a.runsAlone) {
        const std::optional<TellChoice> tell = a.tellChoice();
        if (tell == TellChoice::now)
            return QStringLiteral("Tells you");
        if (tell == TellChoice::list)
            return QStringLiteral("In your list");
        return std::nullopt;
    }
    return decisionActionAutonomyPhrase(a);
}

std::optional<QString> decisionActionOutcomeLine(const std::optional<ActionOutcomes>& outcomes, const std::optional<QDateTime>& now)
{
    if (!outcomes || outcomes->isEmpty())
        return std::nullopt;
    QStringList parts;
    if (outcomes->done > 0)
        parts.append(QStringLiteral("done %1 %2").arg(outcomes->done).arg(outcomes->done == 1 ? QStringLiteral("time") : QStringLiteral("times")));
    if (outcomes->asking > 0)
        parts.append(QStringLiteral("%1 waiting for you").arg(outcomes->asking));
    if (outcomes->declined > 0)
        parts.append(QStringLiteral("%1 not done").arg(outcomes->declined));
    if (outcomes->lastAt)
        parts.append(QStringLiteral("last ") + (now ? formatRelativeTime(outcomes->lastAt, *now) : formatRelativeTime(outcomes->lastAt)));
    QString joined = parts.join(QStringLiteral(" · "));
    if (outcomes->windowDays)
        return QStringLiteral("In the last %1 days: ").arg(*outcomes->windowDays) + joined;
    if (!joined.isEmpty())
        joined[0] = joined.at(0).toUpper();
    return joined;
}

bool decisionCanSendOnItsOwn(const QList<DecisionAction>& actions)
{
    return std::any_of(actions.cbegin(), actions.cend(), [](const DecisionAction& a) { return a.requiresApproval == false; });
}

QString humanizeScopeTag(const QString& tag)
{
    const qsizetype colon = tag.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        QString spaced = tag;
        return decisionTitleCase(spaced.replace(QLatin1Char('.'), QLatin1Char(' ')));
    }
    const QString prefix = tag.left(colon);
    const QString rest = tag.mid(colon + 1);
    if (prefix == QLatin1StringView("tag"))
        return decisionTagLabel(rest.toLower());
    if (prefix == QLatin1StringView("keyword"))
        return QLatin1Char('"') + rest + QStringLiteral("\" mentions");
    if (prefix == QLatin1StringView("schema") || prefix == QLatin1StringView("bible"))
        return decisionSchemaName(rest);
    if (prefix == QLatin1StringView("goal"))
        return QStringLiteral("Goal-linked");
    if (prefix == QLatin1StringView("vendor"))
        return QStringLiteral("A connected account");
    if (prefix == QLatin1StringView("stream"))
        return QStringLiteral("A specific feed");
    if (rest.isEmpty())
        return decisionTitleCase(prefix);
    return decisionTitleCase(rest);
}

QList<int> autonomyBarOptions(const std::optional<int>& currentBar)
{
    QList<int> options{60, 70, 80, 90, 95};
    if (!currentBar || options.contains(*currentBar))
        return options;
    qsizetype nearest = 0;
    for (qsizetype i = 1; i < options.size(); ++i) {
        if (std::abs(options.at(i) - *currentBar) < std::abs(options.at(nearest) - *currentBar))
            nearest = i;
    }
    options[nearest] = *currentBar;
    return options;
}

QString decisionActionLabel(bool filtersOut)
{
    return filtersOut ? QStringLiteral("Filter these out quietly") : QStringLiteral("Watch quietly");
}

bool isFollowableDecisionRoute(const QString& route)
{
    if (route.startsWith(QLatin1Char('/'))) {
        if (route.startsWith(QLatin1StringView("//")) || route.contains(QLatin1StringView(".."))
            || route.contains(QLatin1Char('\\')))
            return false;
        static const QStringList prefixes{
            QStringLiteral("/pending-action/"), QStringLiteral("/decisions"), QStringLiteral("/home"),
            QStringLiteral("/calendar"), QStringLiteral("/pipeline"), QStringLiteral("/invoices"),
            QStringLiteral("/messaging"), QStringLiteral("/inbox"), QStringLiteral("/contacts/"),
            QStringLiteral("/chat"), QStringLiteral("/tasks/"), QStringLiteral("/deals/"), QStringLiteral("/leads/"),
            QStringLiteral("/tickets/"), QStringLiteral("/documents/"), QStringLiteral("/notes/"),
        };
        return std::any_of(prefixes.cbegin(), prefixes.cend(), [&route](const QString& p) {
            if (!route.startsWith(p))
                return false;
            if (p.endsWith(QLatin1Char('/')) || route.size() == p.size())
                return true;
            const QChar next = route.at(p.size());
            return next == QLatin1Char('/') || next == QLatin1Char('?') || next == QLatin1Char('#');
        });
    }
    const QUrl url(route, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1StringView("https") && !url.host().isEmpty();
}
