#include "view_models/decisions/decisions_list_model.h"

#include "services/decisions/decision_repository.h"
#include "utils/decision_display_utils.h"
#include "utils/figure_wording.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace decisions_list {

std::optional<QString> scopeKeyFromLink(const std::optional<QString>& link)
{
    const QString l = link.value_or(QString()).trimmed();
    if (l.isEmpty() || l == QLatin1StringView("subject") || l == QLatin1StringView("business"))
        return std::nullopt;
    if (l == QLatin1StringView("none") || l == QLatin1StringView("everywhere"))
        return QStringLiteral("none");
    if (l.startsWith(QLatin1StringView("msg:"))) {
        const QString rest = l.mid(4);
        if (rest == QLatin1StringView("all"))
            return QStringLiteral("messaging");
        if (rest.startsWith(QLatin1StringView("email")))
            return QStringLiteral("messaging.email");
        return QStringLiteral("messaging.dm");
    }
    if (l.startsWith(QLatin1StringView("engage:")))
        return QStringLiteral("reputation.comments");
    if (l.startsWith(QLatin1StringView("watch:")))
        return QStringLiteral("market");
    static const QRegularExpression path(QStringLiteral("^[a-z][a-z0-9-]*(\\.[a-z][a-z0-9-]*)*$"));
    if (path.match(l).hasMatch())
        return l;
    return std::nullopt;
}

int kindRank(const Decision& d)
{
    if (d.filtersOut == true)
        return 2;
    return d.actions.isEmpty() ? 1 : 0;
}

bool isPlaced(const Decision& d)
{
    return std::any_of(d.boundTo.cbegin(), d.boundTo.cend(), [](const QString& t) {
        return t.startsWith(QLatin1StringView("node:")) || t.startsWith(QLatin1StringView("stream:"));
    });
}

bool listensUnder(const Decision& d, const QString& key)
{
    return std::any_of(d.boundTo.cbegin(), d.boundTo.cend(), [&key](const QString& t) {
        if (!t.startsWith(QLatin1StringView("node:")))
            return false;
        const QString path = t.mid(5);
        return path == key || path.startsWith(key + QLatin1Char('.'));
    });
}

bool matchesFilters(const Decision& d, const DecisionsFilters& f)
{
    const QString search = f.search.trimmed().toLower();
    if (!search.isEmpty() && !d.condition.toLower().contains(search))
        return false;
    if (f.scope) {
        if (*f.scope == QLatin1StringView("none") ? isPlaced(d) : !listensUnder(d, *f.scope))
            return false;
    }
    if (f.sendsAlone && !decisionCanSendOnItsOwn(d.actions))
        return false;
    if (f.kind && kindRank(d) != *f.kind)
        return false;
    return true;
}

QList<DecisionGroup> areaGroups(const QList<Decision>& filtered, const std::optional<QString>& scope, const std::optional<NodeFacets>& facets)
{
    QHash<QString, QString> labels;
    for (const Decision& d : filtered) {
        for (const NodePlace& p : d.boundToPlaces)
            labels.insert(p.area, p.areaLabel);
    }
    const QString scopeArea = scope ? scope->section(QLatin1Char('.'), 0, 0) : QString();
    const auto inScope = [&scope, &scopeArea](const QString& key) {
        if (!scope)
            return true;
        if (*scope == QLatin1StringView("none"))
            return key.isEmpty();
        return key == scopeArea;
    };
    QList<DecisionGroup> groups;
    const auto groupFor = [&groups](const QString& key) -> DecisionGroup& {
        for (DecisionGroup& g : groups) {
            if (g.key == key)
                return g;
        }
        groups.append(DecisionGroup{key, QString(), {}});
        return groups.last();
    };
    for (const Decision& d : filtered) {
        QStringList keys;
        for (const NodePlace& p : d.boundToPlaces) {
            if (!keys.contains(p.area))
                keys.append(p.area);
        }
        if (keys.isEmpty())
            keys.append(isPlaced(d) ? QStringLiteral("~") : QString());
        keys.removeIf([&inScope](const QString& k) { return !inScope(k); });
        if (keys.isEmpty() && scope && *scope != QLatin1StringView("none"))
            keys.append(scopeArea);
        for (const QString& k : keys)
            groupFor(k).decisions.append(d);
    }
    QStringList areaOrder;
    if (facets) {
        for (const NodeFacet& f : facets->facets) {
            if (f.node.contains(QLatin1Char('.')))
                continue;
            if (!labels.contains(f.area))
                labels.insert(f.area, f.areaLabel);
            areaOrder.append(f.area);
        }
    }
    const auto rank = [&areaOrder](const QString& key) -> qsizetype {
        if (key.isEmpty())
            return areaOrder.size() + 3;
        if (key == QLatin1StringView("~"))
            return areaOrder.size() + 2;
        const qsizetype at = areaOrder.indexOf(key);
        return at >= 0 ? at : areaOrder.size() + 1;
    };
    const auto labelOf = [&labels](const QString& key) { return labels.value(key, key); };
    std::stable_sort(groups.begin(), groups.end(), [&](const DecisionGroup& a, const DecisionGroup& b) {
        const qsizetype ra = rank(a.key), rb = rank(b.key);
        if (ra != rb)
            return ra < rb;
        return labelOf(a.key) < labelOf(b.key);
    });
    for (DecisionGroup& g : groups) {
        if (g.key.isEmpty())
            g.label = QStringLiteral("Everywhere");
        else if (g.key == QLatin1StringView("~") || !labels.contains(g.key))
            g.label = QStringLiteral("Other places");
        else
            g.label = labels.value(g.key);
    }
    return groups;
}

QString doesFact(const Decision& d)
{
    QList<RuleActionStep> picked;
    for (const DecisionAction& a : d.actions) {
        if (!a.steps || a.steps->isEmpty())
            continue;
        RuleActionStep step = a.steps->first();
        for (const RuleActionStep& s : *a.steps) {
            if (!s.isTellMe()) {
                step = s;
                break;
            }
        }
        const QString label = step.label();
        if (std::none_of(picked.cbegin(), picked.cend(), [&label](const RuleActionStep& p) { return p.label() == label; }))
            picked.append(step);
    }
    const qsizetype count = d.actions.size();
    if (picked.isEmpty())
        return count == 1 ? QStringLiteral("Does 1 thing") : QStringLiteral("Does %1 things").arg(count);
    if (count == 1)
        return picked.first().label();
    return picked.first().label() + QStringLiteral(" +%1 more").arg(count - 1);
}

QStringList ruleFacts(const Decision& d, const std::optional<QString>& area, const std::optional<QDateTime>& now)
{
    QStringList facts;
    switch (d.status) {
    case DecisionStatus::PAUSED: facts.append(QStringLiteral("Paused")); break;
    case DecisionStatus::COMPLETED: facts.append(QStringLiteral("Completed")); break;
    case DecisionStatus::ARCHIVED: facts.append(QStringLiteral("Archived")); break;
    case DecisionStatus::ACTIVE: break;
    }
    if (d.filtersOut == true) {
        facts.append(QStringLiteral("Filters these out"));
    } else if (!d.actions.isEmpty()) {
        facts.append(doesFact(d));
        if (std::any_of(d.actions.cbegin(), d.actions.cend(), [](const DecisionAction& a) {
                return a.runsAlone && !a.onlyTellsOrIgnores && a.kind != RuleActionKind::notice;
            }))
            facts.append(QStringLiteral("Acts on its own"));
    } else {
        facts.append(decisionActionLabel(false));
    }
    if (area) {
        QStringList places;
        for (const NodePlace& p : d.boundToPlaces) {
            if (p.area == *area && p.node != *area)
                places.append(p.label);
        }
        if (!places.isEmpty())
            facts.append(decisionPlacesSummary(places));
    }
    if (d.lastTriggeredAt) {
        const QString when = now ? formatRelativeTime(d.lastTriggeredAt, *now) : formatRelativeTime(d.lastTriggeredAt);
        facts.append(QStringLiteral("Fired %1 %2, last %3")
                         .arg(d.triggerCount)
                         .arg(d.triggerCount == 1 ? QStringLiteral("time") : QStringLiteral("times"), when));
    }
    return facts;
}

} // namespace decisions_list

DecisionsLoader::DecisionsLoader(DecisionRepository& repository)
    : repository_(&repository)
{
}

QCoro::Task<DecisionsLoader::Outcome> DecisionsLoader::load(std::optional<DecisionStatus> status)
{
    const quint64 mine = ++generation_;
    DecisionRepository& repository = *repository_;
    Outcome outcome;
    QList<Decision> collected;
    QString error;
    std::exception_ptr failed;
    for (int page = 1; page <= 5 && collected.size() < 500; ++page) {
        std::optional<PaginatedResponse<Decision>> answer;
        try {
            const std::optional<QString> wireStatus = status ? std::optional<QString>(toWire(*status)) : std::nullopt;
            answer = co_await repository.getDecisions({page, 100}, wireStatus);
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
            if (error.isEmpty())
                error = QStringLiteral("failed");
            failed = std::current_exception();
        }
        ++outcome.requests;
        if (!error.isEmpty())
            break;
        collected.append(answer->items);
        if (answer->items.size() < 100)
            break;
    }
    outcome.applied = mine == generation_;
    if (!outcome.applied)
        co_return outcome;
    if (!error.isEmpty()) {
        outcome.error = error;
        outcome.failure = failed;
    } else
        outcome.decisions = collected;
    co_return outcome;
}
