// The frame nearly every signed-in page builds itself in.
//
// On an expanded window (media width from 840) it hands its title, actions and back handler to the
// desktop top bar through a PageScaffold and lays out, top to bottom, the intro card, the breadcrumb
// trail, the big page heading and the body (centred in the content band unless `fullWidthBody`). On a
// narrower window it draws its own app bar (back or cancel-selection, title, actions, page help) over
// the intro card's one-line form and the body. Either way the page's title and help are published
// through a PageInfoBinder.
//
//     AppScaffoldParams params;
//     params.title = "Decisions";
//     params.introCard = new PageIntroCard({...});
//     params.body = list;
//     auto* page = new AppScaffold(std::move(params));
//
// The scaffold takes over `body`, `introCard`, `floatingActionButton` and `actions`, and moves them
// between the wide and narrow frames as the window changes; nothing else is kept between rebuilds.
//
// `AppScaffold(AppScaffoldParams{title, body, heading, breadcrumbs, introCard, floatingActionButton, actions,
// onBack, maxWidth, scrollable (default true), fullWidthBody, selectionMode, onCancelSelection, hideHelp})`: the
// frame of signed-in pages. It takes over `body`, `introCard`, the floating button and the actions and moves them
// between layouts; `setParams` is the page's rebuild (views not handed again are deleted). Always a
// `PageInfoBinder` (title, `pageHelpFromIntro(introCard)`). Expanded (media width ≥ 840): a `PageScaffold` with
// {title, actions, showBack true, onBack} for the desktop top bar, then intro card, `ElegantBreadcrumbs` (16 above,
// content band `maxWidth`), `ElegantPageTitle(heading)` (8 under a trail, else 16) and the body — unchanged with
// `fullWidthBody`, else `AppScaffoldCenteredBody` (a scroll view around a `WidthBand`, or `ScrollGutters` around it
// when not `scrollable`). Narrow: its own 56-high app bar (back or "Cancel selection", title at 17/600, actions,
// `PageHelpAction` unless hidden / selecting / on "/help…"), the intro card's `PageIntroPhoneLine` (kept for the
// page's life: it spends the first visit when made), then the body (scrolling with the composer clearance below
// when `scrollable`). All over `SignalBackground`. The frame is built when the layout is known (a parent, a size or
// being shown), never before. Default back: `AppScaffold::defaultBack(context)` (pop, else
// `RoleBasedNavigation::getHomeRouteSync`). Pure rules: `leadingFor`, `showsHelpAction`, `headingTopGap`,
// `appBarTitleStyle`.
#pragma once

#include "theme/text_style.h"
#include "theme/ui/elegant/surfaces/elegant_breadcrumbs.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "shell/page_scaffold.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PageInfoBinder;
class QVBoxLayout;

struct AppScaffoldParams {
    QString title;                              // app bar title, desktop chrome title, published title
    QWidget* body = nullptr;
    std::optional<QString> heading;             // big in-page title on wide windows
    QList<ElegantCrumb> breadcrumbs;            // trail on wide windows
    QWidget* introCard = nullptr;               // normally a PageIntroCard
    QWidget* floatingActionButton = nullptr;
    QList<QWidget*> actions;                    // top-bar actions
    std::function<void()> onBack;               // replaces the default back
    std::optional<int> maxWidth;                // widest content band
    bool scrollable = true;                     // the body scrolls as a whole inside the frame
    bool fullWidthBody = false;                 // wide windows: the body unchanged, no centred band
    bool selectionMode = false;
    std::function<void()> onCancelSelection;
    bool hideHelp = false;                      // no help action in the narrow app bar
};

// The wide body: takes all the space it gets; with `scrollable` a vertical scroll view (owned for the
// body's life) around a WidthBand of the child, else ScrollGutters around that band so that a wheel in
// the empty side gutters reaches the page's own scrollable.
class AppScaffoldCenteredBody : public QWidget {
    Q_OBJECT
public:
    AppScaffoldCenteredBody(QWidget* child, std::optional<int> maxWidth, bool scrollable, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return scroll_; }
    // The child when it is taken back (the body leaves; the child stays alive).
    QWidget* takeChild();

private:
    QPointer<QWidget> child_;
    QScrollArea* scroll_ = nullptr;
};

class AppScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAppBarHeight = 56;

    explicit AppScaffold(AppScaffoldParams params, QWidget* parent = nullptr);
    ~AppScaffold() override;

    // The page's rebuild. Views handed before and not handed again are deleted.
    void setParams(AppScaffoldParams params);
    const AppScaffoldParams& params() const { return params_; }

    bool isWideLayout() const { return wide_; }
    void setVisible(bool visible) override;

    // The narrow app bar's rules, pure.
    enum class Leading { back, cancelSelection };
    static Leading leadingFor(bool selectionMode, bool hasCancelSelection);
    static bool showsHelpAction(bool hideHelp, bool selectionMode, const QString& currentRoutePath);
    // The heading's top gap: 8 under a breadcrumb trail, else 16.
    static int headingTopGap(bool hasBreadcrumbs);
    // The app bar title's style (17, weight 600 as adjusted for dark mode, spacing 0.2, line height 1.6).
    static TextStyle appBarTitleStyle(const QWidget* context);

    // The default back: one page back when the router can, else the user's home route.
    static void defaultBack(QWidget* context);

    // Parts, for the page and for tests (null when not in the current layout).
    PageInfoBinder* infoBinder() const { return binder_; }
    PageScaffold* pageScaffold() const { return pageScaffold_; }
    QWidget* appBar() const { return appBar_; }
    ElegantIconButton* leadingButton() const { return leading_; }
    ThemedLabel* appBarTitle() const { return appBarTitle_; }
    QWidget* helpAction() const { return help_; }
    QWidget* introLine() const { return introLine_; }
    ElegantBreadcrumbs* breadcrumbs() const { return crumbs_; }
    ElegantPageTitle* headingBlock() const { return heading_; }
    AppScaffoldCenteredBody* centeredBody() const { return centered_; }
    QScrollArea* narrowScrollArea() const { return narrowScroll_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void resolve(bool force = false);
    void rebuild();
    void park();
    void parkWidget(QWidget* widget);
    void buildWide(QVBoxLayout* host);
    void buildNarrow(QVBoxLayout* host);
    QWidget* withFloatingButton(QWidget* content);
    void publishInfo();
    void runBack();

    AppScaffoldParams params_;
    bool wide_ = false;
    bool built_ = false;
    QWidget* holder_;
    QVBoxLayout* holderLayout_;
    QWidget* parking_;
    PageInfoBinder* binder_;
    QPointer<QWidget> frame_;
    QList<QPointer<QWidget>> chromeActions_;
    QPointer<PageScaffold> pageScaffold_;
    QPointer<QWidget> appBar_;
    QPointer<ElegantIconButton> leading_;
    QPointer<ThemedLabel> appBarTitle_;
    QPointer<QWidget> help_;
    QPointer<QWidget> introLine_;
    QPointer<class PageIntroPhoneLine> phoneLine_;
    QPointer<QWidget> phoneLineCard_;
    QPointer<ElegantBreadcrumbs> crumbs_;
    QPointer<ElegantPageTitle> heading_;
    QPointer<AppScaffoldCenteredBody> centered_;
    QPointer<QScrollArea> narrowScroll_;
    QPointer<QWidget> narrowScrollContent_;
};
