// The decisions lane of a home card: the first waiting decision as the lead row, up to four more behind a
// fold, and how many the lane leaves out; with every line of wording around it. Pure functions of their
// arguments.
//
// `DecisionsLane::of(card)`: `first` (none without decisions), `next` (at most 4), `rest` = the card's
// decisionsTotal less the shown ones, never below 0. `foldLine(labelOf)`: "<n> more ready for <row>" when
// every folded decision is about the same card row as the first (and labelOf names it), else "<n> more".
// `rowOn` / `rowTitleOn`: the card's preview row an `about` pair points at. `decisionSubline` /
// `groupSubline`: the context line (row title, day words; the group adds its date). `statsTeaser` /
// `groupsTeaser`: the one-line stand-ins a folded section shows.
#pragma once

#include "models/decision_ref.h"
#include "models/home/preview_item.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

struct DecisionGroupRef;
struct HomeWidget;
struct HomeWidgetStat;

// (node, itemId), as DecisionRef::about holds it.
using DecisionAbout = std::pair<QString, QString>;

struct DecisionsLane {
    std::optional<DecisionRef> first;
    QList<DecisionRef> next;
    int rest = 0;

    static constexpr int kMaxNext = 4;

    static DecisionsLane of(const HomeWidget& card);
    // The lane of these parsed decisions when `total` wait in all.
    static DecisionsLane cut(const QList<DecisionRef>& decisions, int total);
    static const DecisionsLane& empty();

    bool isEmpty() const { return !first.has_value(); }
    static QString seeAllLine(int count);
    QString foldLine(const std::function<std::optional<QString>(const DecisionAbout& about)>& labelOf) const;
};

// "1 ready", else the count and " ready".
QString decisionsCountWords(int count);
// The first preview row whose item id, else whose own id, is the pair's item id.
std::optional<HomeWidgetPreviewItem> rowOn(const HomeWidget& card, const DecisionAbout& about);
std::optional<HomeWidgetPreviewItem> rowIn(const QList<HomeWidgetPreviewItem>& rows, const DecisionAbout& about);
std::optional<QString> rowTitleOn(const HomeWidget& card, const DecisionAbout& about);
// The row title and the day words, " · " between them; may be empty.
QString decisionSubline(const DecisionRef& decision, const HomeWidget& card);
// The row title, the date ("EEE d MMM") and the day words, the empty ones left out.
QString groupSubline(const DecisionGroupRef& group, const HomeWidget& card);
// "12 new leads · 3 calls": value and label of the stats that show something; none when none does.
std::optional<QString> statsTeaser(const QList<HomeWidgetStat>& stats);
// "Replies to send (4)", and "  ·  +2 more" when there are other groups. The list must not be empty.
QString groupsTeaser(const QList<DecisionGroupRef>& groups);
// The value shows nothing: empty, "0", "none", an em dash or "-" (trimmed, any case).
bool isEmptyStatValue(const QString& value);
