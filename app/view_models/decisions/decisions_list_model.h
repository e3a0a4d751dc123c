// What the decisions page shows, decided without widgets: the scope key a link asks for, which loaded
// rules pass the filters, the area groups they are listed under and in what order, each rule's facts
// line, and the load of up to five pages of 100 rules. Loads carry a generation: the answer of a load
// that a newer one replaced is dropped, and a failed load keeps the rules already shown and reports
// the error (never "no decisions").
#pragma once

#include "models/decision.h"
#include "models/node_facets.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <exception>
#include <optional>

class DecisionRepository;

struct DecisionsFilters {
    std::optional<DecisionStatus> status; // sent with every load
    std::optional<QString> scope;         // a node path or "none"
    bool sendsAlone = false;
    std::optional<int> kind;              // 0 act for you, 1 keep watch, 2 filter out noise
    QString search;

    bool anySet() const { return status || scope || sendsAlone || kind; }
};

struct DecisionGroup {
    QString key;   // an area, "~" (placed, no area) or "" (unplaced)
    QString label;
    QList<Decision> decisions;
};

namespace decisions_list {
std::optional<QString> scopeKeyFromLink(const std::optional<QString>& link);
int kindRank(const Decision& d);
bool isPlaced(const Decision& d);
bool listensUnder(const Decision& d, const QString& key);
bool matchesFilters(const Decision& d, const DecisionsFilters& filters);
QList<DecisionGroup> areaGroups(const QList<Decision>& filtered, const std::optional<QString>& scope,
                                const std::optional<NodeFacets>& facets);
QString doesFact(const Decision& d);
QStringList ruleFacts(const Decision& d, const std::optional<QString>& area, const std::optional<QDateTime>& now = std::nullopt);
} // namespace decisions_list

// The page's loads. `load` reads up to 5 pages of 100 with the status filter; only the newest load's
// outcome is kept.
class DecisionsLoader {
public:
    explicit DecisionsLoader(DecisionRepository& repository);

    struct Outcome {
        bool applied = false; // false: a newer load replaced this one
        std::optional<QList<Decision>> decisions;
        QString error;        // set when the load failed
        std::exception_ptr failure; // the failure itself, for the error view
        int requests = 0;
    };
    QCoro::Task<Outcome> load(std::optional<DecisionStatus> status);

private:
    DecisionRepository* repository_;
    quint64 generation_ = 0;
};
