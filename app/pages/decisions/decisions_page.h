// The list of the user's standing decisions ("/decisions", optional query `scope`): a command deck with
// the counts of each kind, the search, the status, place and sending filters, the never-send sheet and
// "Add a decision" (which seeds the floating composer rather than opening a form), then the rules grouped
// by area. What passes the filters and how the groups are ordered is decided in
// view_models/decisions/decisions_list_model; this page loads, draws and reacts.
//
// Body states: placeholders while loading; the shared error view with a retry after a failed or refused
// load (the rules shown before are kept for the deck); the empty state; the grouped list. Only the newest
// list load and the newest facets answer are applied, and nothing arrives after the page is gone. Every
// loaded rule is published as the screen's context ("decisions.list").
#pragma once

#include "models/decision.h"
#include "models/node_facets.h"
#include "toolkit/value_notifier.h"
#include "view_models/decisions/decisions_list_model.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AppScaffold;
class DecisionRuleRow;
class ElegantCommandDeck;
class QLabel;
class QVBoxLayout;
struct ElegantCommandDeckParams;

class DecisionsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlaceholderRows = 6;
    static const QString kAddDecisionSeed; // "I'd like to add a decision: "

    // `scopeLink`: the raw `scope` query parameter. `autoLoad`: load when first shown (galleries drive
    // the page themselves).
    explicit DecisionsPage(std::optional<QString> scopeLink = std::nullopt, bool autoLoad = true, QWidget* parent = nullptr);
    ~DecisionsPage() override;

    // "loading", "error", "empty", "filteredEmpty" or "list".
    QString stateName() const { return stateName_; }
    // The no-match line, "" while it is not shown.
    QString noMatchText() const;
    const QList<Decision>& decisions() const { return decisions_; }
    const DecisionsFilters& filters() const { return filters_; }
    const std::optional<NodeFacets>& facets() const { return facets_; }
    QList<DecisionGroup> groups() const;
    ElegantCommandDeck* deck() const { return deck_; }
    ValueNotifier<QString>& searchController() { return search_; }
    QList<DecisionRuleRow*> rows() const;
    bool canManage() const;

    void loadDecisions();
    void loadFacets();
    void setStatusFilter(std::optional<DecisionStatus> status);
    void setScopeFilter(std::optional<QString> scope);
    void setSendsAloneFilter(bool on);
    void toggleKind(int kind);
    void clearFilters();
    void summonAddDecisionChat();
    // Shows `decisions` as if a load had just answered (galleries).
    void showDecisions(QList<Decision> decisions, std::optional<NodeFacets> facets);

    // What the places dropdown's button says for `scope`.
    static QString scopeLabel(const std::optional<QString>& scope, const std::optional<NodeFacets>& facets);

    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ElegantCommandDeckParams deckParams();
    QWidget* buildBody();
    QWidget* buildList();
    void openDecision(const QString& id);
    bool controlsVisible() const;
    QList<Decision> filtered() const;

    std::shared_ptr<struct DecisionsPageCore> core_;
    QList<Decision> decisions_;
    bool loading_ = true;
    std::exception_ptr loadError_;
    bool hasAny_ = false;
    DecisionsFilters filters_;
    std::optional<QString> scopeLink_;
    std::optional<NodeFacets> facets_;
    quint64 facetsGeneration_ = 0;
    ValueNotifier<QString> search_;
    AppScaffold* scaffold_ = nullptr;
    ElegantCommandDeck* deck_ = nullptr;
    QLabel* noMatch_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QPointer<QWidget> body_;
    class DecisionsListContext* context_ = nullptr;
    QString stateName_;
    bool autoLoad_;
    bool started_ = false;
};
