// The summary page that opens a business area of the mobile home deck: the area's name and card count, one
// row per card (tapping goes to that card's page), and two folding sections in the assistant's voice,
// "What I am seeing" (the area's read lines, open at first) and "What I would do next" (waiting decisions
// and urgent suggestions, at most three rows, then a link to the cards that hold the rest). Opening a
// section scrolls its header to the top after 240 ms. Drawn in the deck look inside a deck card frame.
//
// The wording is worked out by plain functions: `summaryKicker`, `summaryNextTeaser`, `summaryMoreText` and
// `summaryHiddenOnCards`.
#pragma once

#include "models/home/area_digest.h"
#include "models/home_widget.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class MobileDeckContentCard;
class AnimatedValue;
class Clock;
class ClockTimer;
class QVBoxLayout;
class TileSectionHeader;

struct MobileSectionSummaryParams {
    QString title;
    QString tabKey;
    QList<HomeWidget> widgets;
    std::function<void(const HomeWidget&)> onOpenCard;
    std::function<void(const QString& route)> onOpenRoute;
};

// "1 card", "3 cards" (shown in capitals).
QString summaryKicker(int cards);
// One suggestion and nothing waiting: its title; otherwise the waiting total plus the suggestions, then
// " to review".
QString summaryNextTeaser(const DashboardAreaDigest& digest);
// "4 more on their cards", or "1 more on Leads" when every hidden item is on one card.
QString summaryMoreText(int count, const std::optional<QString>& cardTitle);

// What the actions section leaves to the cards: the hidden items' cards in order (waiting first) and
// their count (waiting counts plus hidden suggestions).
struct SummaryHiddenOnCards {
    QList<HomeWidget> cards;
    int count = 0;
    // The card's title when every hidden item is on the first one's card.
    std::optional<QString> singleCardTitle() const;
};
SummaryHiddenOnCards summaryHiddenOnCards(const DashboardAreaDigest& digest);

class MobileSectionSummaryCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRevealMs = 240;
    static constexpr int kScrollMs = 220;
    static constexpr int kFoldMs = 220;
    static constexpr qreal kQuietOpacity = 0.55;

    explicit MobileSectionSummaryCard(MobileSectionSummaryParams params, QWidget* parent = nullptr);
    // The clock of the reveal timer (tests pass a fake clock; null: the system's).
    static void setClock(Clock* clock);
    ~MobileSectionSummaryCard() override;

    const DashboardAreaDigest& digest() const { return digest_; }
    bool seeingOpen() const { return seeingOpen_; }
    bool nextOpen() const { return nextOpen_; }
    void toggleSeeing();
    void toggleNext();
    bool revealPending() const;

    MobileDeckContentCard* frame() const { return frame_; }
    QList<QWidget*> summaryRows() const { return rows_; }
    // Whether row `index` shows its detail line now.
    bool rowShowsDetail(int index) const;
    TileSectionHeader* seeingHeader() const;
    TileSectionHeader* nextHeader() const;
    // The rows of the open actions section (pointer rows, then the more link when any).
    QList<QWidget*> actionRows() const { return actionRows_; }
    QWidget* moreLink() const { return moreLink_; }
    // The header scrolled to the top by the last reveal (nullptr before any).
    QWidget* lastRevealed() const { return revealed_; }

private:
    enum class Section { none, seeing, next };
    // Rebuilds the page; `folding` names the section whose body grows in (opened) or shrinks away (closed).
    void rebuild(Section folding = Section::none);
    void reveal(TileSectionHeader* header);

    MobileSectionSummaryParams params_;
    DashboardAreaDigest digest_;
    bool seeingOpen_ = true;
    bool nextOpen_ = false;
    MobileDeckContentCard* frame_ = nullptr;
    QWidget* content_ = nullptr;
    QList<QWidget*> rows_;
    QList<bool> rowDetail_;
    QPointer<TileSectionHeader> seeingHeader_;
    QPointer<TileSectionHeader> nextHeader_;
    QPointer<QWidget> seeingBody_;
    QPointer<QWidget> nextBody_;
    QList<QWidget*> actionRows_;
    QWidget* moreLink_ = nullptr;
    std::unique_ptr<ClockTimer> revealTimer_;
    QPointer<QWidget> revealed_;
    AnimatedValue* scrollAnimation_ = nullptr;
};
