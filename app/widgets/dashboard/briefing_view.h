// The body of the desktop home page once it has cards: a calm single column with the "Right now" card (the
// cards that need the user), one band per dashboard area with a compact row per card, the goals band
// "Where you stand", and, when the scope narrows the view, a disclosure that opens the whole-business band.
// A row expands in place into the card's window panel: "Today" shows the card's full tile (built by the
// page), the past windows the card's period reports.
//
// The view does no network or storage work of its own beyond the report fetches of its panels. It keeps
// only presentation state (the expanded row, the open bands) across `setParams`, and reads the dashboard
// configuration (labels, order, pins) afresh on every render without subscribing to it: the page decides
// when to render again.
//
//     DashboardBriefingViewParams params;
//     params.widgets = focusCards;                 // in the page's order
//     params.wholeBusinessWidgets = wholeBusiness;
//     params.onOpenRoute = [this](const QString& route) { openRoute(route); };
//     params.tileBuilder = [this](const HomeWidget& card) { return buildTile(card); };
//     auto* briefing = new DashboardBriefingView(std::move(params));
//     ...
//     briefing->setParams(next);                   // new cards; expanded row and open bands survive
#pragma once

#include "models/home_widget.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class BriefingWindowPanel;
struct BriefingRailEntry;
class DashboardConfigViewModel;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

struct DashboardBriefingViewParams {
    // The focus cards: every loaded card not marked whole-business, in the page's order.
    QList<HomeWidget> widgets;
    // The cards whose metadata `narrowing.state` is "whole_business".
    QList<HomeWidget> wholeBusinessWidgets;
    // While the page is still loading or refreshing its cards.
    bool loading = false;
    // Opens an app route or an outside link.
    std::function<void(const QString& route)> onOpenRoute;
    // The card's full tile (the page's tile with its actions and audio state); the view owns what it returns.
    std::function<QWidget*(const HomeWidget& card)> tileBuilder;
    // Told whenever the expanded row changes (none: every row closed).
    std::function<void(const std::optional<QString>& cardId)> onExpandedChanged;
    // The dashboard configuration to read; null: the live root model (DashboardConfigViewModel::live()).
    DashboardConfigViewModel* config = nullptr;
};

class DashboardBriefingView : public QWidget {
    Q_OBJECT
public:
    explicit DashboardBriefingView(DashboardBriefingViewParams params, QWidget* parent = nullptr);
    ~DashboardBriefingView() override;

    // New inputs; the presentation state survives and the view renders again.
    void setParams(DashboardBriefingViewParams params);
    // Renders again with the same inputs (the configuration changed, say).
    void refresh();
    const DashboardBriefingViewParams& params() const { return params_; }

    const std::optional<QString>& expandedId() const { return expandedId_; }
    bool wholeBusinessOpen() const { return wholeBusinessOpen_; }
    bool goalsOpen() const { return goalsOpen_; }

    // Expands the row of that card, or collapses it when it is the expanded one.
    void toggleExpanded(const QString& cardId);
    // What a need line's tap does: expands the card's row when it is on screen (never collapses), opens
    // the goals band for the goals card, and after the next frame scrolls the target into view.
    void revealCard(const HomeWidget& card);
    void setWholeBusinessOpen(bool open);
    void setGoalsOpen(bool open);

    QScrollArea* scrollArea() const { return scroll_; }
    // The rail row of a card currently on screen; null when none.
    QWidget* rowFor(const QString& cardId) const;
    // The goals band when one is shown.
    QWidget* goalsBand() const;
    // The window panel under the expanded row; null when no row is expanded (or its card is gone).
    BriefingWindowPanel* expandedPanel() const;
    // The column the view renders into (its children, top to bottom).
    QWidget* column() const { return column_; }

private:
    void render();
    void scrollToTarget(QPointer<QWidget> target);
    DashboardConfigViewModel* config() const;
    QWidget* buildBand(const QString& label, const QList<BriefingRailEntry>& entries);
    void setExpanded(std::optional<QString> id);

    DashboardBriefingViewParams params_;
    std::optional<QString> expandedId_;
    std::optional<QString> shownExpandedId_; // the expanded id of the last render, for the chevron's turn
    bool wholeBusinessOpen_ = false;
    bool goalsOpen_ = false;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    QWidget* body_ = nullptr;
    QHash<QString, QPointer<QWidget>> rows_;
    QPointer<QWidget> goalsBand_;
    QPointer<BriefingWindowPanel> panel_;
    QPointer<QVariantAnimation> scrollAnimation_;
};
