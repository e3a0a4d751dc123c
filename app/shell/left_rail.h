// The desktop shell's 72-wide rail of mode icons: the dashboard, conversation and notifications modes at
// the top; setup, command centre and settings, the screen-awareness chip, the update pill, the
// environment badge (outside production) and the account avatar at the foot. The item of the current
// location's mode is highlighted; a tap goes to the mode's page.
//
// `LeftRail(LeftRailOptions{environment, onAvatarTap})`: the 72-wide strip for the desktop shell; follows the
// router's location (`setRouter` for tests, else `Router::of`) and highlights the icon of
// `ShellModes::modeForPath`. `ShellModeRoute::iconAsset/tooltip/target(mode)`. Hooks for other features:
// `LeftRail::setAccountSlotFactory(fn)` (the account menu's avatar slot; until then `LeftRailAccountAvatar` stands
// in, with initials and display name from the cached user), `setAvatarTapAction(fn)` (what a tap on that stand-in
// opens) and `setDesktopContextChipFactory(fn)` (the screen-awareness chip; none = unavailable). `LeftRailEnvBadge`
// shows "LOCAL"/"DEV" (tooltip "DEV build"), never in production.
#pragma once

#include "config/env_config.h"
#include "config/route_chrome.h"
#include "theme/pressable_widget.h"
#include "toolkit/router.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Router;

// What the rail shows for each mode: tooltip, icon asset and target location ("What you run" has no rail
// item but the same three).
struct ShellModeRoute {
    static QString iconAsset(ShellMode mode);
    static QString tooltip(ShellMode mode);
    static QString target(ShellMode mode);
};

// One mode icon: a 32 square, tinted while selected or hovered.
class LeftRailIcon : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 32;

    LeftRailIcon(ShellMode mode, bool selected, QWidget* parent = nullptr);

    ShellMode mode() const { return mode_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    void setRouter(Router* router) { router_ = router; }
    // The icon's side: 28 for the brand monogram, 20 for the others.
    int iconSide() const;
    QColor fillColor() const;

    QSize sizeHint() const override { return { kSide, kSide }; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    ShellMode mode_;
    bool selected_;
    QPointer<Router> router_;
};

// The short name of a build's environment on the accent colour ("LOCAL", "DEV"; never shown in production).
class LeftRailEnvBadge : public QWidget {
    Q_OBJECT
public:
    explicit LeftRailEnvBadge(Environment environment, QWidget* parent = nullptr);

    QString text() const;
    // The badge's tooltip: the environment's name followed by " build".
    QString tooltip() const;
    static bool shownFor(Environment environment) { return environment != Environment::Production; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Environment environment_;
};

// The stand-in for the account slot until the account menu installs its own: the signed-in user's
// initials in a 32 circle with the display name as tooltip; a tap runs the rail's avatar action.
class LeftRailAccountAvatar : public PressableWidget {
    Q_OBJECT
public:
    explicit LeftRailAccountAvatar(std::function<void(QWidget* context)> onTap, QWidget* parent = nullptr);

    // From the cached user: the trimmed name, else the e-mail address, else "Account".
    static QString displayName();
    // The name's initials, else the address's first letter in upper case, else "?".
    static QString initials();

    QSize sizeHint() const override { return { 44, 44 }; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QWidget*)> onTap_;
};

struct LeftRailOptions {
    // The build's environment by default.
    std::optional<Environment> environment;
    // Run by a tap on the account avatar (the account menu opens from here); empty: the process-wide
    // action of setAvatarTapAction.
    std::function<void(QWidget* context)> onAvatarTap;
};

class LeftRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 72;

    explicit LeftRail(LeftRailOptions options = {}, QWidget* parent = nullptr);

    // The router whose location the rail follows (default: the router above the rail).
    void setRouter(Router* router);

    // The modes that have a rail item, top to bottom.
    static QList<ShellMode> railModes();
    QList<LeftRailIcon*> icons() const { return icons_; }
    LeftRailIcon* icon(ShellMode mode) const;
    std::optional<ShellMode> selectedMode() const;
    LeftRailEnvBadge* envBadge() const { return envBadge_; }
    QWidget* accountSlot() const { return accountSlot_; }

    // The account slot the account menu provides; until one is installed the rail shows its own avatar.
    static void setAccountSlotFactory(std::function<QWidget*(QWidget* parent)> factory);
    // What a tap on the rail's own avatar runs when the rail was given no onAvatarTap.
    static void setAvatarTapAction(std::function<void(QWidget* context)> action);
    // The screen-awareness chip in its rail form; none while desktop capture is unavailable.
    static void setDesktopContextChipFactory(std::function<QWidget*(QWidget* parent)> factory);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Router* router() const;
    void follow(Router* router);
    void refreshSelection();

    LeftRailOptions options_;
    QList<LeftRailIcon*> icons_;
    LeftRailEnvBadge* envBadge_ = nullptr;
    QWidget* accountSlot_ = nullptr;
    QPointer<Router> router_;
    QPointer<Router> followed_;
    QMetaObject::Connection locationConnection_;
};
