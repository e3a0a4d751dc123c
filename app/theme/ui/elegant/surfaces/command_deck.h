// The header card of list pages: the page's figures, its search, its filter dropdowns, a row of icon
// actions (some opening popup menus) and optional views before and after the control cluster, folded
// into the width the card gets. The page owns every value shown; the deck keeps only which rows the user
// opened and the anchors that keep its fields and menus attached across rebuilds.
//
//     auto* deck = new ElegantCommandDeck({
//         .stats = { DeckStat::count(openCount, "Open"), DeckStat::count(doneCount, "Done", {}, hasMore) },
//         .searchController = &query_, .searchHint = QStringLiteral("Search tasks"),
//         .filters = { statusDropdown() }, .filtersActive = status_ != "all",
//         .actions = { { .icon = 0xE14A, .tooltip = "Reload", .onTap = [this] { reload(); } } },
//         .trailing = addButton });
//
// After a change of its own data the page hands new params over with setParams(); the deck rebuilds
// after the current event, keeping the view state.
#pragma once

#include "theme/ui/elegant/lists/list_controls.h"
#include "toolkit/value_notifier.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class DeckHeightClip;
class ElegantCard;
class FocusNode;
class PageSearchField;
class QVBoxLayout;

// One figure of the data strip.
struct DeckStat {
    QString value {};                      // as shown: a compact count, a sum, or "—"
    QString label {};
    std::optional<QString> exact {};       // tooltip when it differs from `value`
    std::optional<QColor> color {};        // absent: primary text
    std::function<void()> onTap {};        // makes the figure a button
    std::optional<QString> key {};         // object name of the figure's button (only with onTap)

    // A count: the compact form (with "+" when `more`), and the exact grouped form as the tooltip
    // when the rounded count is 10,000 or more in size.
    static DeckStat count(double n, QString label, std::optional<QColor> color = std::nullopt, bool more = false,
                          std::function<void()> onTap = {});
};

// One icon button of the cluster.
struct DeckIconAction {
    char16_t icon = 0;
    QString tooltip {};
    std::function<void()> onTap {};
    bool enabled = true;
    bool dot = false;
    std::optional<QColor> dotColor {};
    bool active = false;
    std::optional<QList<ElegantPopupItem<QVariant>>> menu {};   // a press opens it instead of running onTap
    std::function<void(const QVariant&)> onMenuSelected {};
};

struct ElegantCommandDeckParams {
    QList<DeckStat> stats {};
    QWidget* hero = nullptr;                              // the deck takes the views it is given
    ValueNotifier<QString>* searchController = nullptr;   // owned by the page; the deck only listens
    std::optional<QString> searchHint {};
    QPointer<FocusNode> searchFocusNode {};
    bool searchInline = false;
    QList<ListControlsDropdown> filters {};
    bool filtersActive = false;
    QList<DeckIconAction> actions {};
    QWidget* trailing = nullptr;
    QWidget* leading = nullptr;
    bool attached = false;
};

class ElegantCommandDeck : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t kSearchGlyph = 0xE151;
    static constexpr char16_t kFilterGlyph = 0xE0DC;
    // On a desktop window the card follows a change of its content's height over this time (ease-out
    // cubic), its top edge staying in place.
    static constexpr int kResizeMs = 200;

    // How the deck folds for the current window and card width (recomputed on every build).
    struct Plan {
        bool expanded = false;
        bool bare = false;
        bool stacked = false;
        bool searchInRow = false;
        bool searchRow = false;
        bool filterRow = false;
        bool hasCluster = false;
        bool innerBelow800 = false;
        bool innerBelow1120 = false;
        bool operator==(const Plan&) const = default;
    };

    explicit ElegantCommandDeck(ElegantCommandDeckParams params = {}, QWidget* parent = nullptr);
    ~ElegantCommandDeck() override;

    const ElegantCommandDeckParams& params() const { return params_; }
    // A rebuild by the page; the view state is kept. Takes effect after the current event.
    void setParams(ElegantCommandDeckParams params);

    Plan plan() const { return plan_; }
    bool isSearchOpened() const { return searchOpened_; }
    bool isFiltersOpened() const { return filtersOpened_; }
    QString searchFieldKey() const { return searchFieldKey_; }
    QString filterRowKey() const { return filterRowKey_; }
    // The anchor key of the menu of action `index`, once it was made.
    std::optional<QString> menuAnchor(int index) const;
    ElegantCard* card() const { return card_; }
    // The inner width of the card the last build used.
    int innerWidth() const;
    // The open filter sheet's body, while one is open.
    QWidget* filterSheet() const { return filterSheet_; }
    // The popup an action opened last.
    ElegantPopupHandle openMenu() const { return menu_; }

    // What the search and "Filter" buttons do.
    void toggleSearch();
    void pressFilter();
    // Builds now instead of after the current event.
    void rebuildNow();

    static int stripFigureWidth(int available, int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Plan computePlan(int inner) const;
    void scheduleRebuild();
    void rebuild();
    void park(QWidget* widget);
    void listenTo(ValueNotifier<QString>* controller);
    void bindFocus(PageSearchField* field);
    void applyWidths();
    QWidget* iconButton(const DeckIconAction& action, int index);
    QList<QWidget*> controlWidgets(bool withSearchField);
    QWidget* joined(const QList<QWidget*>& items, bool withLeading, bool openingGap);
    QWidget* desktopStrip();
    QWidget* phoneStrip();
    PageSearchField* inlineSearch();
    PageSearchField* compactSearch();
    ElegantListControls* filterControls(bool alwaysWrap);
    void openFilterSheet();

    ElegantCommandDeckParams params_;
    Plan plan_;
    bool built_ = false;
    bool rebuildPending_ = false;
    bool animateNext_ = false;          // the next build follows a change by the page or the user
    bool searchOpened_ = false;
    bool filtersOpened_ = false;
    QString searchFieldKey_;
    QString filterRowKey_;
    QHash<int, QString> menuAnchors_;
    QPointer<ValueNotifier<QString>> listened_;
    QMetaObject::Connection listenLink_;

    QWidget* parking_;
    QVBoxLayout* outer_;
    ElegantCard* card_;
    DeckHeightClip* clip_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    QPointer<QWidget> content_;
    QPointer<PageSearchField> inlineSearch_;
    QPointer<PageSearchField> compactSearch_;
    QPointer<ElegantListControls> searchRowControls_;
    QPointer<ElegantListControls> filterControls_;
    QPointer<QWidget> sizedSearch_;     // the inline search held at min(searchWidth, 0.4 × W)
    QList<QPointer<QWidget>> stripFigures_;
    QPointer<QWidget> filterSheet_;
    ElegantPopupHandle menu_;
};
