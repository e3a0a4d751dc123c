// The recent-conversations column beside the conversation pages: 280 wide on the sidebar background with
// a border on its right edge; a search field (while shown), the "Recents" header with new chat, search,
// source filter and refresh, and the list of conversations (placeholder rows while the first page
// loads, "No conversations yet" when there is none). A tap opens a conversation, a right click offers
// "Delete". Its state and every rule of loading live in AppSidebarState.
//
// `AppSidebar`: the 280-wide column of recent conversations for the desktop shell to place beside the conversation
// pages (keep it alive while the column is collapsed: its timers run on). It takes no inputs; `AppSidebar(parent,
// AppSidebarState::Deps{clock, lifecycle, router, showError})` is for tests, `setRouter(router)` overrides
// `Router::of`. It navigates with `router->go` ("/conversation/<id>", "/unified-home", "/dashboard" after deleting
// the open one). Parts for tests: `rows()`, `placeholderCount()`, `emptyLabel()`, `loadingMoreRow()`,
// `filterPopup()`, `filterBadge()`, `searchField()`; `filterPopupOrigin(buttonRect, windowHeight)` is the popup's
// placement rule.
#pragma once

#include "shell/app_sidebar_state.h"
#include "toolkit/value_notifier.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class CircularLoader;
class ElegantIconButton;
class PageSearchField;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class Router;

class AppSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kFilterPopupWidth = 240;

    // `deps` are for tests (a fake clock, an own lifecycle); the shell passes none.
    explicit AppSidebar(QWidget* parent = nullptr, AppSidebarState::Deps deps = {});
    ~AppSidebar() override;

    AppSidebarState& state() const { return *state_; }
    // The router the column navigates with; absent: the one of its window (Router::of).
    void setRouter(Router* router);
    Router* router() const;

    // Where the filter popup's top-left corner goes, in window coordinates, for a filter button at
    // `button` (window coordinates) in a window `windowHeight` high.
    static QPoint filterPopupOrigin(const QRect& button, int windowHeight);

    // Parts, for tests and shots.
    PageSearchField* searchField() const { return search_; }
    ElegantIconButton* filterButton() const { return filter_; }
    QWidget* filterBadge() const;
    QWidget* refreshSpinner() const;
    QScrollArea* listArea() const { return list_; }
    // The row widgets now shown (one per conversation).
    QList<QWidget*> rows() const;
    QWidget* loadingMoreRow() const;
    QLabel* emptyLabel() const { return empty_; }
    int placeholderCount() const;
    // The open filter popup (its dropdown panel), or null.
    QWidget* filterPopup() const;
    // Toggles the filter popup under the filter button.
    void showFilterPopup();
    // Opens the row menu of `conversation` at `windowPoint` and, when "Delete" is chosen and confirmed,
    // deletes it.
    QCoro::Task<> showConversationContextMenu(Conversation conversation, QPointF windowPoint);
    // Draws what the state holds now (normally after the current event).
    void rebuildNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRebuild();
    // The row is still shown: the column lives and still lists the conversation.
    bool listsConversation(const QString& id) const;
    void rebuildHeader();
    void rebuildBody();
    void placeBadge();
    void openConversation(const QString& id);
    void go(const QString& location);
    void watchRouter();
    void seeLocation();

    AppSidebarState* state_;
    QPointer<Router> router_;
    bool explicitRouter_ = false;
    bool started_ = false;
    bool rebuildQueued_ = false;
    QPointer<Router> watchedRouter_;
    QMetaObject::Connection locationLink_;
    ValueNotifier<QString> searchText_;

    QVBoxLayout* column_;
    QWidget* searchBox_;
    PageSearchField* search_;
    ElegantIconButton* newChat_;
    ElegantIconButton* searchToggle_;
    ElegantIconButton* filter_;
    ElegantIconButton* refresh_;
    CircularLoader* refreshSpinner_;
    QWidget* header_;
    QWidget* badge_;
    QWidget* skeleton_;
    QLabel* empty_;
    QScrollArea* list_;
    QWidget* listContent_ = nullptr;
    QPointer<QWidget> popup_; // the popup's layer over the window
};
