// The desktop shell around every signed-in page. Wide: the page top bar across the top; under it the
// 72-wide left rail, the 280-wide middle column of the current mode (collapsible), the main pane with
// the shell's pages (the floating composer over it) and the artifact panel slot; the console docks
// along the bottom; update and widget-failure toasts float on top. Narrow (or on "/switching" and under
// "/onboarding"): the page alone, the narrow form adding the composer pinned to the bottom and a status
// pill at the top right. The form follows the location and the window width. The composer shows only
// where `policyForRoute` (config/floating_composer_route_policy.h) of the location's path is not Never.
//
// `ArtifactPanelSessionGuard` (wide form only) restores the team and then the scope context after the first frame,
// closes an open artifact on sign-out and on a team switch, and on a route the panel does not survive writes
// "[SHELL] route change closes panel: path=…" to the file log and clears the active conversation.
//
// Hooks for what is not built yet: `ArtifactPanelHooks` (shown, open artifact, close, toggle, clear the active
// conversation, stored width, panel factory), `FloatingComposerHooks` (host factory, modal open),
// `DesktopContextShellHooks` (sign-in hook, narrow status pill, compact hot-key flag). `ArtifactPanelWidths` holds
// the panel's width rules (430 minimum, 0.45 / 0.75 of the window less 296).
#pragma once

#include "config/route_chrome.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AuthState;
class DebugConsole;
class DesktopMainPaneTopBar;
class LeftRail;
class QShortcut;
class QVariantAnimation;
class Router;
class TeamContextViewModel;
class ZoomProvider;
class ZoomScope;

// What the shell needs of the artifact side panel until the panel itself is built: each action may be
// left empty (the shell then does nothing for it).
struct ArtifactPanelHooks {
    std::function<bool()> isShown;
    std::function<bool()> hasOpenArtifact;            // an artifact is open (not merely loading or failed)
    std::function<void()> close;
    std::function<void()> toggleVisibility;
    std::function<void()> clearActiveConversation;    // "no active conversation"
    std::function<std::optional<double>()> storedWidth;
    std::function<void(double)> setWidth;
    std::function<QWidget*(double width, QWidget* parent)> panelFactory;
    static ArtifactPanelHooks& instance();
};

// The floating composer host over the main pane; none until the composer is built.
struct FloatingComposerHooks {
    std::function<QWidget*(QWidget* parent)> hostFactory;
    // A modal dialog is open (the page then loses the composer's padding).
    std::function<bool()> modalOpen;
    // Wraps the main pane's content (page and composer) in the target for dropped files; none: no target.
    std::function<QWidget*(QWidget* content, QWidget* parent)> dropRegionFactory;
    static FloatingComposerHooks& instance();
};

// The desktop-context service's pieces the shell calls: the sign-in hook and the compact status pill of
// the narrow form (none while the service is unavailable).
struct DesktopContextShellHooks {
    std::function<void()> onSignedIn;
    std::function<QWidget*(QWidget* parent)> statusPillFactory;
    static DesktopContextShellHooks& instance();
    // Set once the global compact hot key has been registered (no key is registered with the runner yet).
    static bool& compactHotkeyRegistered();
};

// The widths of the artifact panel for a window `windowWidth` wide.
struct ArtifactPanelWidths {
    static constexpr double kMinWidth = 430;
    static constexpr double kReserved = 296;
    static double available(double windowWidth);
    static double widest(double windowWidth);
    static double defaultWidth(double windowWidth);
    // `stored` (or the default) clamped to [430, widest].
    static double displayWidth(double windowWidth, std::optional<double> stored);
};

// Closes the artifact panel when the signed-in user, the current team or the conversation context
// changes; lives as long as the wide form. After its first frame it restores the team and then the scope
// context from storage.
class ArtifactPanelSessionGuard : public QObject {
    Q_OBJECT
public:
    explicit ArtifactPanelSessionGuard(QWidget* shell);
    ~ArtifactPanelSessionGuard() override;

    // Picks up the router and the team model of the shell's tree (called on every shell build).
    void refreshDependencies();
    int panelCloses() const { return closes_; }

private:
    void onAuthChanged();
    void onTeamChanged();
    void onRouteChanged();
    void closePanel();

    QPointer<QWidget> shell_;
    bool lastSignedIn_ = false;
    QPointer<Router> router_;
    QMetaObject::Connection routerLink_;
    QPointer<TeamContextViewModel> team_;
    QMetaObject::Connection teamLink_;
    std::optional<QString> lastLeaderId_;
    int closes_ = 0;
};

class DesktopShellV2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMiddleColumnWidth = 280;
    static constexpr int kCollapseMs = 200;
    enum class Form { Wide, PageOnly, Narrow };

    explicit DesktopShellV2(QWidget* navigator, QWidget* parent = nullptr);
    ~DesktopShellV2() override;

    static std::optional<ShellMode> modeForPath(const QString& path);
    // A new middle column for `mode`, or null (none and dashboard).
    static QWidget* middleColumnForMode(std::optional<ShellMode> mode);
    // The page's bottom padding under a composer measured `composerHeight` high: max(h - 28, 0) + 8, or
    // 88 before the composer has been measured.
    static int composerPagePadding(int composerHeight);

    // Rebuilds the form from the router's location and the window width (done on every navigation).
    void rebuild();

    Form form() const { return form_; }
    std::optional<ShellMode> mode() const { return mode_; }
    QWidget* middleColumn() const { return middle_; }
    // The clipping box of the middle column (its width animates between 0 and 280).
    QWidget* middleColumnBox() const { return middleBox_; }
    LeftRail* rail() const { return rail_; }
    DesktopMainPaneTopBar* topBar() const { return topBar_; }
    QWidget* mainPane() const { return mainPane_; }
    // The zoom around the main pane's content (the page and the composer); the rail, the middle column,
    // the top bar and the panel are never zoomed.
    ZoomScope* zoomScope() const { return zoom_; }
    QWidget* artifactPanelSlot() const { return panelSlot_; }
    QWidget* composerHost() const { return composer_; }
    QWidget* statusPill() const { return pill_; }
    DebugConsole* console() const { return console_; }
    ArtifactPanelSessionGuard* sessionGuard() const { return guard_; }
    QList<QShortcut*> shortcuts() const { return shortcuts_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Router* router() const;
    void follow();
    void applyCollapse(bool animate);
    void applyConsole();
    void layoutMainPane();
    void layoutPanelSlot();
    void setMiddleBoxWidth(int width);

    QWidget* navigator_;
    Form form_ = Form::Wide;
    std::optional<ShellMode> mode_;
    bool built_ = false;
    QString builtKey_;
    QPointer<Router> followed_;
    QMetaObject::Connection locationLink_;

    DesktopMainPaneTopBar* topBar_;
    LeftRail* rail_;
    QWidget* row_;
    QWidget* middleBox_;
    QPointer<QWidget> middle_;
    QWidget* mainPane_;
    ZoomScope* zoom_;
    QWidget* paneContent_;
    QPointer<ZoomProvider> zoomProvider_;
    QWidget* panelSlot_;
    QPointer<QWidget> panel_;
    QWidget* consoleSlot_;
    DebugConsole* console_ = nullptr;
    QPointer<QWidget> composer_;
    QPointer<QWidget> pill_;
    QVariantAnimation* collapse_;
    QPointer<ArtifactPanelSessionGuard> guard_;
    QList<QShortcut*> shortcuts_;
};
