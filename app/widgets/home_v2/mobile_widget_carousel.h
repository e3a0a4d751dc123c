// The body of the narrow home page: the page's cards as a deck (`buildDashboardDeck`) of tabs and pages. A
// strip of tab pills sits above a horizontally paged view (each page 0.92 of the width, so a sliver of the
// neighbours shows), dots below it count the pages of the current tab. The strip and the pages follow each
// other: a tap on a pill goes to the tab's first page (more than 2 pages away it jumps, nearer it slides over
// 280 ms), and a swipe that lands in another tab centres that tab's pill over 220 ms.
//
// Every rebuild keeps the place: the same card when it is still in the deck, else the same tab (the same index
// while that page still belongs to it, else the tab's last page), else the same index clamped. Pages are keyed
// by their deck id and built when first near the viewport; a page whose content did not change keeps its view
// (open sections, scroll offset) while the deck changes around it.
//
// Pages: the right-now page (`MobileRightNowCard`, or the all-clear card when the set is empty), an area's
// summary page (`MobileSectionSummaryCard`) and one card page per card hosting the card's `WidgetTile` at size
// large in the deck look. The meditating view of the loading state comes from `setLoadingViewFactory`.
//
// Pull to refresh: a wheel turned up (or a drag pulled down more than 60 px) on a page whose own scroll is
// at its top calls `onRefresh`, one run at a time; the horizontal page scroll and the tab strip never do.
//
// Keys: Left and Right on the carousel page through the deck; the pills are buttons.
//
// Tests: tests/home_mobile/mobile_widget_carousel_test.cpp; shots in tests/screens/home_mobile_gallery.cpp.
#pragma once

#include "models/home_widget.h"
#include "utils/dashboard_deck.h"
#include "utils/home_widget_ordering.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class DashboardConfigViewModel;
class MobileDeckPagedView;
class MobileDeckTabStrip;
class MobileDeckDots;
class MobileDeckRefreshSpinner;
class QLabel;
class QVBoxLayout;

// Reads a DashboardConfigViewModel through the ordering rules' view of a configuration.
class MobileDeckConfigView : public DashboardConfigView {
public:
    explicit MobileDeckConfigView(const DashboardConfigViewModel* model)
        : model_(model)
    {
    }
    bool isLoaded() const override;
    QList<VisibleShape> visibleCustomizations() const override;
    QStringList sectionOrder() const override;
    bool isSticky(const QString& shapeId) const override;
    QCoro::Task<bool> reorderVisible(QStringList shapeIds) override;

private:
    const DashboardConfigViewModel* model_;
};

struct MobileWidgetCarouselParams {
    QList<HomeWidget> widgets;   // every card the page holds, in the page's order
    QSet<QString> dismissingIds; // their tiles fade out
    QSet<QString> refreshingIds; // their tiles show the refreshing overlay
    bool loading = false;        // still loading and no card visible
    std::function<void(const HomeWidget&)> onWidgetTap;
    std::function<void(const QString& cardId, bool persistent)> onDismiss;
    std::function<void(const QString& route)> onOpenRoute;
    std::function<QCoro::Task<>()> onRefresh;
    std::function<QCoro::Task<>(HomeWidget)> onRefreshWidget;
};

class MobileWidgetCarousel : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kViewportFraction = 0.92;
    static constexpr int kJumpDistance = 2;     // farther targets are jumped to
    static constexpr int kPageSlideMs = 280;
    static constexpr int kRevealTabMs = 220;
    static constexpr int kPullThreshold = 60;
    static inline const QString kLoadingLine = QStringLiteral("Getting your dashboard ready…");
    static inline const QString kAllClearHeading = QStringLiteral("Nothing needs you right now");
    static inline const QString kAllClearHeadingHere = QStringLiteral("Nothing needs you here right now");
    static inline const QString kAllClearLine = QStringLiteral("Swipe to see how each part of the business is doing.");

    // The one loading view of the home dashboard (the meditating figure), installed by the app; without one the
    // meditating card is an empty deck card.
    using LoadingViewFactory = std::function<QWidget*()>;
    static void setLoadingViewFactory(LoadingViewFactory factory);

    // `config` null: the view tree's root model (else the live one).
    explicit MobileWidgetCarousel(MobileWidgetCarouselParams params, DashboardConfigViewModel* config = nullptr,
                                  QWidget* parent = nullptr);
    ~MobileWidgetCarousel() override;

    // A new set of parameters from the host: rebuilds the deck and keeps the place.
    void setParams(MobileWidgetCarouselParams params);
    const MobileWidgetCarouselParams& params() const { return params_; }

    const DashboardDeck& deck() const { return deck_; }
    int currentIndex() const { return currentIndex_; }
    std::optional<QString> activePageId() const { return activePageId_; }
    std::optional<QString> activeTabKey() const { return activeTabKey_; }
    // The page view's position in pages (fractional while sliding).
    qreal pagePosition() const;
    bool isSliding() const;
    // True when the carousel takes no space (no pages and not loading).
    bool isCollapsed() const;
    bool showsLoading() const;
    bool isRefreshing() const { return refreshing_; }

    void goToTab(const QString& tabKey);
    void goToPage(int index);
    // Runs onRefresh (one run at a time).
    void refresh();

    // Inspection (tests, gallery).
    QList<QWidget*> tabPills() const;
    // The widths of the dots shown (empty when the tab has one page).
    QList<int> dotWidths() const;
    // The built view of the page at `index`, or null while it is not built.
    QWidget* pageView(int index) const;
    // Preview rows a card page of height `pageHeight` fits.
    static int capForHeight(const HomeWidget& card, int pageHeight);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MobileDeckPagedView;
    QList<HomeWidget> visibleWidgets() const;
    void syncToDeck();
    void onScroll();
    void revealActiveTab();
    void rebuildChrome();
    void refreshDots();
    QWidget* buildPage(int index, int pageHeight);
    QString pageSignature(int index) const;
    void watchPullsOn(QWidget* root);
    DashboardConfigViewModel* config() const;

    MobileWidgetCarouselParams params_;
    QPointer<DashboardConfigViewModel> config_;
    DashboardConfigViewModel* ownConfig_ = nullptr;
    DashboardDeck deck_;
    int currentIndex_ = 0;
    std::optional<QString> activePageId_;
    std::optional<QString> activeTabKey_;
    bool refreshing_ = false;
    std::optional<int> pullStartY_;

    QVBoxLayout* layout_;
    MobileDeckTabStrip* tabs_;
    QLabel* loadingLine_;
    MobileDeckPagedView* pager_;
    QWidget* loadingPage_ = nullptr;
    MobileDeckDots* dots_;
    MobileDeckRefreshSpinner* spinner_ = nullptr;
};
