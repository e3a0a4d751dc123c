// The lane at the foot of a rich home card that says what the card wants from the user now: ready lines,
// decision groups, the lead decision and the card's suggested actions. One lead item shows in full; the
// rest folds behind one disclosure line ("3 more", "2 more ready for Acme", "1 more suggestion"); a
// "See all" link opens the card's decisions page when the server holds more than the card carries; the
// lead suggestion can be put aside ("Not now"), which hides it at once and brings it back when the server
// does not take the dismissal.
//
// The decision rows themselves are built by the card from its decisions lane; the lane gets them as row
// factories with their counts (`SuggestedActionsLaneParams`), and owns the expanded-decision value that
// lets one decision row of the lane be open at a time. The lane's inputs and wording are in
// `suggested_actions_lane_model.h`.
#pragma once

#include "models/home/widget_signals.h"
#include "theme/pressable_widget.h"
#include "widgets/pending_action/decision_expansion_scope.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class TileDisclosureLine;

struct SuggestedActionsLaneParams {
    // Ready lines: the shown ones, the folded ones and the remainder count.
    int readyShown = 0;
    int readyFolded = 0;
    int readyRemainder = 0;
    std::function<QWidget*(int index, bool folded)> readyRow;
    // Decision groups and the groups' remainder.
    int groupCount = 0;
    int groupsRemainder = 0;
    std::function<QWidget*(int index)> groupRow;
    // The lead decision and the further ones (pending-action ids), with the decisions lane's remainder.
    bool hasLeadDecision = false;
    std::function<QWidget*()> leadDecisionRow;
    QStringList furtherDecisionIds;
    std::function<QWidget*(int index)> furtherDecisionRow;
    // The decisions lane's own fold line for further decisions without chips.
    std::function<QString()> decisionsFoldLine;
    int decisionsRest = 0;
    int decisionsTotal = 0;
    std::optional<QString> decisionsRoute;

    QList<SuggestedAction> suggestions;
    std::optional<QString> forParty;
    std::optional<int> forCount;
    bool primary = false;
    std::function<void(const QString& route)> onOpenRoute;
    std::function<void()> onRefresh;
    // Tells the server a suggestion was put aside; true when it took it.
    std::function<QCoro::Task<bool>(QString dismissId, QString shapeId)> dismiss;
    // True when the user works inside a team that does not see the whole business (read at each build).
    std::function<bool()> narrowed;
};

class SuggestedActionsLane : public QWidget {
    Q_OBJECT
public:
    explicit SuggestedActionsLane(SuggestedActionsLaneParams params, QWidget* parent = nullptr);
    ~SuggestedActionsLane() override;

    // The card rebuilt with new data under the same key: folds, dismissals and the expanded decision stay.
    void setParams(SuggestedActionsLaneParams params);

    bool isMainFoldOpen() const { return mainOpen_; }
    bool isReadyFoldOpen() const { return readyOpen_; }
    const QSet<QString>& dismissed() const { return dismissed_; }
    DecisionExpansionValue* expandedDecision() const { return expanded_; }
    QList<SuggestedAction> shownSuggestions() const;
    QList<SuggestedAction> chips() const;
    // The main fold's line, none when it is not shown.
    std::optional<QString> foldLine() const;

    void toggleMainFold();
    void toggleReadyFold();
    QCoro::Task<> dismissSuggestion(SuggestedAction action);

    TileDisclosureLine* mainFoldLine() const { return mainLine_; }
    TileDisclosureLine* readyFoldLine() const { return readyLine_; }
    // The lead suggestion's tile, its action and its "Not now" button.
    QWidget* leadTile() const { return leadTile_; }
    QWidget* leadAction() const { return leadAction_; }
    QWidget* notNowButton() const { return notNow_; }
    QList<QWidget*> chipViews() const { return chipViews_; }
    // The "See all" links shown, by their text.
    QStringList linkTexts() const;
    QWidget* linkFor(const QString& text) const;

private:
    void rebuild();
    bool leadIsSuggestion() const;
    QWidget* makeLink(const QString& text);
    QWidget* makeSuggestionTile(const SuggestedAction& action);
    QWidget* makeChip(const SuggestedAction& action);

    SuggestedActionsLaneParams params_;
    bool mainOpen_ = false;
    bool readyOpen_ = false;
    QSet<QString> dismissed_;
    DecisionExpansionValue* expanded_;
    QWidget* content_ = nullptr;
    TileDisclosureLine* mainLine_ = nullptr;
    TileDisclosureLine* readyLine_ = nullptr;
    QWidget* leadTile_ = nullptr;
    QWidget* leadAction_ = nullptr;
    QWidget* notNow_ = nullptr;
    QList<QWidget*> chipViews_;
    QList<QWidget*> links_;
};

// The card's primary button: the label in white on the warm diagonal gradient.
class LaneActionButton : public PressableWidget {
    Q_OBJECT
public:
    LaneActionButton(const QString& label, std::function<void()> onPressed, QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isEnabledButton() const { return static_cast<bool>(onPressed_); }
    Q_INVOKABLE void activate();

    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override { return isEnabledButton(); }
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    std::function<void()> onPressed_;
};
