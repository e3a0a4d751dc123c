// Reading and grouping the decisions list at 50 and at 500 rules (places over four areas, a tenth
// unplaced, some with steps and outcomes), timed in alternating rounds so that both sizes see the same
// machine state; prints the median time per rule of each size and their ratio, which should stay at
// most 1.3.
#include "models/decision.h"
#include "models/node_facets.h"
#include "view_models/decisions/decisions_list_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char* const kBenchAreas[] = {"messaging", "reputation", "market", "operations"};

QJsonArray benchRules(int count)
{
    const QDateTime base = QDateTime::fromString(QStringLiteral("2026-03-01T08:00:00Z"), Qt::ISODate);
    QJsonArray rules;
    for (int i = 0; i < count; ++i) {
        const QString area = QString::fromLatin1(kBenchAreas[i % 4]);
        const QString node = QStringLiteral("%1.place%2").arg(area).arg(i % 7);
        QJsonObject rule{{"id", QStringLiteral("r%1").arg(i)}, {"condition", QStringLiteral("When message %1 arrives").arg(i)},
                         {"status", i % 11 ? "ACTIVE" : "PAUSED"}, {"relevanceScore", 1 + i % 10}, {"triggerCount", i % 5},
                         {"createdAt", base.addSecs(-60 * i).toString(Qt::ISODateWithMs)},
                         {"lastTriggeredAt", base.addSecs(-30 * i).toString(Qt::ISODateWithMs)},
                         {"actions", QJsonArray{QJsonObject{{"id", QStringLiteral("a%1").arg(i)}, {"prose", "Reply"},
                                                            {"pairs", QJsonArray{QJsonObject{{"verb", "send"}, {"thing", "email"}}}},
                                                            {"outcomes", QJsonObject{{"done", i % 9}}}}}}};
        if (i % 10 != 9) {
            rule.insert("boundTo", QJsonArray{QStringLiteral("node:") + node});
            rule.insert("boundToPlaces", QJsonArray{QJsonObject{{"node", node}, {"label", QStringLiteral("Place %1").arg(i % 7)},
                                                                {"area", area}, {"areaLabel", area.toUpper()}}});
        }
        rules.append(rule);
    }
    return rules;
}

NodeFacets benchFacets()
{
    NodeFacets facets;
    for (const char* area : kBenchAreas)
        facets.facets.append(NodeFacet{QString::fromLatin1(area), QString::fromLatin1(area), QString::fromLatin1(area),
                                       QString::fromLatin1(area).toUpper(), 10});
    return facets;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Nanoseconds per rule of reading, filtering, grouping and the facts of every row, over `repeats` runs.
double nsPerRule(const QJsonArray& raw, const NodeFacets& facets, int repeats, qsizetype& sink)
{
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-02T08:00:00Z"), Qt::ISODate);
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < repeats; ++r) {
        QList<Decision> decisions;
        decisions.reserve(raw.size());
        for (const QJsonValue& v : raw)
            decisions.append(*Decision::fromJson(v.toObject(), nullptr, now));
        DecisionsFilters filters;
        filters.search = QStringLiteral("message");
        QList<Decision> shown;
        for (const Decision& d : decisions) {
            if (decisions_list::matchesFilters(d, filters))
                shown.append(d);
        }
        const QList<DecisionGroup> groups = decisions_list::areaGroups(shown, std::nullopt, facets);
        for (const DecisionGroup& g : groups) {
            for (const Decision& d : g.decisions)
                sink += decisions_list::ruleFacts(d, g.key, now).size();
        }
    }
    return double(timer.nsecsElapsed()) / (double(repeats) * raw.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QJsonArray small = benchRules(50);
    const QJsonArray large = benchRules(500);
    const NodeFacets facets = benchFacets();
    qsizetype sink = 0;
    nsPerRule(small, facets, 20, sink);
    nsPerRule(large, facets, 2, sink);
    std::vector<double> smallNs, largeNs;
    for (int round = 0; round < 15; ++round) {
        smallNs.push_back(nsPerRule(small, facets, 20, sink));
        largeNs.push_back(nsPerRule(large, facets, 2, sink));
    }
    const double s = median(smallNs), l = median(largeNs);
    const double ratio = l / s;
    std::printf("decisions_bench: reading and grouping, median per rule: 50 rules %.0f ns, 500 rules %.0f ns, ratio %.2f (%s 1.3) [%lld]\n",
                s, l, ratio, ratio <= 1.3 ? "within" : "above", static_cast<long long>(sink));
    return 0;
}
