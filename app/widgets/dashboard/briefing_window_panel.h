// The panel under an expanded briefing row: four window tabs ("Today", "Yesterday", "Last week", "Last
// month"). Today shows the card's full tile as the page builds it; a past window shows the card's period
// report, fetched the first time its tab is chosen and kept while the panel lives. Each window has its own
// load, so a fetch still running when the user switches tabs finishes into its own window. A failed window
// is fetched again when its tab is chosen again or its error line is tapped; a loading or loaded one never
// is. An answer that arrives after the panel is gone changes nothing.
#pragma once

#include "models/briefing_time_window.h"
#include "models/home/period_activity_report.h"
#include "models/home_widget.h"
#include "theme/pressable_widget.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PeriodReportCard;
class QVariantAnimation;
class QVBoxLayout;

// One window tab: a pill, filled with the accent at 10 % when selected; tappable also when selected.
class BriefingTabChip : public PressableWidget {
    Q_OBJECT
public:
    BriefingTabChip(QString label, QColor accent, std::function<void()> onTap, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QString label() const { return label_; }
    QSize sizeHint() const override;

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return height() / 2.0; }

private:
    QString label_;
    QColor accent_;
    std::function<void()> onTap_;
    bool selected_ = false;
    qreal fill_ = 0; // the selected fill's share, animated over 200 ms
    QVariantAnimation* fillAnimation_ = nullptr;
};

class BriefingWindowPanel : public QWidget {
    Q_OBJECT
public:
    using TileBuilder = std::function<QWidget*(const HomeWidget& card)>;

    BriefingWindowPanel(HomeWidget card, TileBuilder tileBuilder, QWidget* parent = nullptr);

    // The card as the page holds it now (same id): Today's tile is built again from it.
    void setCard(HomeWidget card);
    const HomeWidget& card() const { return card_; }
    BriefingTimeWindow active() const { return active_; }
    // Chooses a window: shown at once, its report fetched when it has none yet (or failed).
    void select(BriefingTimeWindow window);
    // The load of a past window; none before its first fetch starts.
    std::optional<ReportLoad> loadOf(BriefingTimeWindow window) const;

    QList<BriefingTabChip*> chips() const { return chips_; }
    // The report card shown for a past window; null on Today.
    PeriodReportCard* reportCard() const;
    // The tile shown on Today; null otherwise.
    QWidget* tile() const { return tile_; }

private:
    void ensureLoaded(BriefingTimeWindow window);
    static QCoro::Task<> fetch(QPointer<BriefingWindowPanel> self, HomeWidget card, BriefingTimeWindow window);
    void showBody();
    QColor accent() const;

    HomeWidget card_;
    TileBuilder tileBuilder_;
    BriefingTimeWindow active_ = BriefingTimeWindow::today;
    std::optional<QString> subjectName_;
    QMap<BriefingTimeWindow, ReportLoad> loads_;
    QList<BriefingTabChip*> chips_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> tile_;
    QPointer<PeriodReportCard> report_;
};
