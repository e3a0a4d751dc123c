// The 52-high bar along the top of a page: it stands in for the system title bar (drag it to move the
// window, double click to maximize or restore) and holds the back button, the page title and the page's
// actions, leaving 138 at the right for the caption buttons.
//
// - PageTopBar: the bar itself, built directly by frames that are not the desktop shell.
// - DesktopMainPaneTopBar: the desktop shell's bar over the main pane; it shows the chrome of the page
//   on top (PageChromeRegistry) and adds the shell's own actions.
// - BareHelpChrome: the help hub's frame outside the signed-in area (decorative ground, bar, page).
// - TopBarArtifactPanel: what the bar's pane actions read of the artifact side panel.
//
// PageTopBar::mountedCount() counts the bars on screen; the caption overlay reads it through
// PageTopBarMountSeam and draws its own drag strip only while it is 0.
//
// `PageTopBar(PageTopBarParams{title, showBack, onBack, actions, backFallback, menuButtons, menuButtonsWidth})`:
// the 52-high bar (bottom border in `sidebarBorderColor`); the whole bar is the window's drag area (drag moves,
// double click maximizes or restores through `WindowManagement`); title "<title> | <app name>", cut to
// `titleMaxWidth(width, labels, labelsWidth)` (0..320); actions end 138 from the right. The bar takes over the
// action widgets. `PageTopBarBackButton::goBack(context, fallback)` is the default back (overlay pop, history back,
// fallback, pop).
//
// `PageTopBar::mountedCount()`: bars on screen (counted one frame after showing, released one frame after
// deletion). `PageTopBarMountSeam::mountedCount()` now returns it, so the caption overlay hides its drag strip
// while any bar is shown.
//
// `DesktopMainPaneTopBar`: the plain desktop frame (`ShellFrames`) now puts it over the shell's pages; it rebuilds
// one frame after `PageChromeRegistry::current()` changes and adds the conversation files button, the middle-column
// toggle, the document-panel toggle (unless `hidePaneToggles`) and help (a `go` to `helpHubLocationFor`). Page
// actions stay alive across rebuilds (parked, hidden).
//
// `BareHelpChrome(page, backFallback)`: the default `ShellFrames::bareHelpChrome()` (signal background, "Help" bar
// with `ThemeToggleAction` and `TerminalToggleAction`, console mount).
//
// Wide form: `DesktopMainPaneTopBar` across the top; under it `LeftRail` (its account slot is `UserAvatarSlot`,
// installed with `LeftRail::setAccountSlotFactory`; the update pill sits at the rail's foot), the middle column of
// the mode (`middleColumnForMode`: `AppSidebar`, `MenuListColumn` of the notifications / command-centre / settings
// sections, `SetupMenuColumn`, `ScopeMenuColumn`; none for the dashboard and unknown locations) in a box whose
// width animates 280 ↔ 0 with `ShellChromeState::middleColumnCollapsed()`, the main pane (the pages, the floating
// composer host over them) and the artifact panel slot; the `DebugConsole` docks under the work area while
// `ShellChromeState::consoleVisible()` is on. `UpdateToastObserver`, `UpdateProgressCard` and
// `WidgetFailureToastObserver` are the top layers.
//
// "/switching" and locations under "/onboarding" show the page alone; under 840 wide the narrow form shows the
// page, the composer host pinned to the bottom and the status pill at the top right.
//
// Shortcuts (wide form only): Ctrl+` console, Ctrl+, "/settings/accounts", Ctrl+. artifact panel, Ctrl+Shift+D
// theme cycle, Ctrl+Shift+R consumed.
#pragma once

#include "theme/pressable_widget.h"
#include "shell/page_chrome.h"
#include "shell/window_management.h"
#include "toolkit/value_notifier.h"
#include "theme/orlo_tokens.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantIconButton;
class QHBoxLayout;
class QLabel;

struct PageTopBarParams {
    std::optional<QString> title;          // shown as "<title> | <app name>"
    bool showBack = false;                 // false: a 32-wide gap keeps the title in place
    std::function<void()> onBack;          // replaces the default back behaviour
    QList<QPointer<QWidget>> actions;      // at the right, before the caption buttons; the bar takes them
    QString backFallback = QStringLiteral("/dashboard");
    QPointer<QWidget> menuButtons;         // the caption bar's menu labels; the bar takes them
    int menuButtonsWidth = 0;
};

// The bar's back button: 32 x 32, arrow glyph, card colour on hover.
class PageTopBarBackButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 32;
    static constexpr char16_t kGlyph = 57416;

    PageTopBarBackButton(std::function<void()> onBack, QString fallback, QWidget* parent = nullptr);

    // The default back behaviour from `context`: an overlay over the shell page pops; else the history
    // goes back; else the fallback when the router cannot pop; else the router pops.
    static void goBack(QWidget* context, const QString& fallback);

    Q_INVOKABLE void activate() { trigger(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;

private:
    std::function<void()> onBack_;
    QString fallback_;
};

// Counts its widget in PageTopBar::mountedCount() from the first frame after it is shown until after
// the frame in which it goes away.
class PageTopBarMountSignal : public QObject {
    Q_OBJECT
public:
    explicit PageTopBarMountSignal(QWidget* watched);
    ~PageTopBarMountSignal() override;

    bool isCounted() const { return counted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool counted_ = false;
    bool scheduled_ = false;
};

class PageTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    static constexpr int kLeftInset = OrloSpacing::kLg;
    static constexpr int kActionsRightInset = 138;
    static constexpr int kGap = OrloSpacing::kMd;
    static constexpr int kMaxTitleWidth = 320;

    explicit PageTopBar(PageTopBarParams params, QWidget* parent = nullptr);

    // Top bars on screen, process-wide; starts at 0.
    static ValueNotifier<int>& mountedCount();
    // The title's width limit on a bar `barWidth` wide, held in 0..320.
    static int titleMaxWidth(int barWidth, bool hasMenuButtons, int menuButtonsWidth);
    // "<title> | <app name>"; empty without a title.
    static QString titleText(const std::optional<QString>& title);

    const PageTopBarParams& params() const { return params_; }
    PageTopBarBackButton* backButton() const { return back_; }
    QLabel* titleLabel() const { return title_; }
    QWidget* actionsRow() const { return actionsRow_; }
    PageTopBarMountSignal* mountSignal() const { return mount_; }
    // The window facility the drag area uses (tests install a recording one through WindowManagement).
    WindowManagement* windowManagement();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layOut();
    void refreshColors();

    PageTopBarParams params_;
    PageTopBarBackButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* actionsRow_ = nullptr;
    PageTopBarMountSignal* mount_;
    WindowManagement* wm_ = nullptr;
    WindowDragGesture drag_;
};

// What the top bar reads of the artifact side panel: the conversation the pane shows, whether an
// artifact is open and whether the panel is visible. The panel's controller writes these and installs
// its own visibility toggle; until then the toggle flips `panelVisible`.
class TopBarArtifactPanel {
public:
    TopBarArtifactPanel() = delete;
    static ValueNotifier<QString>& activeConversationId();
    static ValueNotifier<bool>& artifactOpen();
    static ValueNotifier<bool>& panelVisible();
    static std::function<void()>& toggleVisibility();
    static void runToggleVisibility();
    // Makes the conversation files button for a conversation id and a popup width. The conversation
    // files popup installs itself here; until then a dimmed stand-in button is shown.
    using FilesButtonFactory = std::function<QWidget*(const QString& conversationId, int popupWidth)>;
    static FilesButtonFactory& filesButtonFactory();
    static void resetForTesting();
};

// The desktop shell's bar across the main pane.
class DesktopMainPaneTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilesPopupWidth = 320;
    static constexpr char16_t kHideListGlyph = 57884;
    static constexpr char16_t kShowListGlyph = 57885;
    static constexpr char16_t kHidePanelGlyph = 58418;
    static constexpr char16_t kShowPanelGlyph = 58420;

    explicit DesktopMainPaneTopBar(QWidget* parent = nullptr);

    PageTopBar* bar() const { return bar_; }
    // Rebuilds now from the chrome in force (the bar itself rebuilds one frame after a change).
    void rebuild();
    int rebuildCount() const { return rebuilds_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    QList<QPointer<QWidget>> shellActions(const PageChrome& chrome);

    QPointer<PageTopBar> bar_;
    QList<QPointer<QWidget>> pageActions_;
    bool listening_ = false;
    bool scheduled_ = false;
    int rebuilds_ = 0;
};

// The help hub's frame outside the signed-in area: the decorative ground, a "Help" top bar with the
// theme and console toggles whose back button falls back to `backFallback`, the page below it, and
// the in-app console over everything.
class BareHelpChrome : public QWidget {
    Q_OBJECT
public:
    BareHelpChrome(QWidget* page, QString backFallback, QWidget* parent = nullptr);
    PageTopBar* bar() const { return bar_; }

private:
    PageTopBar* bar_;
};
