// The account avatar at the foot of the desktop left rail and the account menu it opens: who is signed
// in, the workspace they work for (with the team switcher panel beside the menu), a way back to their
// own workspace, and sign-out. Also the two small toolbar toggles of the theme and the in-app console.
//
// `UserAvatarSlot` (for the left rail's foot): own initials or the acting leader's with a small ring and "For
// <first word>", right tooltip, opens `AccountMenu` beside the rail (84 left, 16 below, 5 % barrier).
// `AccountMenu(AccountMenuParams)`: identity, `AccountWorkingForRow` (toggles the `TeamSwitcherPanel`; search
// focused only from the keyboard), "Switch back to yourself", "Sign out" (`confirmSignOut`, then "/login";
// `UserAvatarSlot::signOutFlow()` for tests). `AccountIdentity` holds the naming rules.
//
// `ThemeToggleAction` (cycles `ThemeProvider`) and `TerminalToggleAction` (`assets/icons/terminal.svg`, follows
// `ShellChromeState::consoleVisible`).
//
// Tests: `tests/shell_topbar/`; shots `main_pane_top_bar_*`, `bare_help_frame_*`, `account_menu_*`.
#pragma once

#include "models/session/session_context.h"
#include "models/session/user.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/orlo_tokens.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class AccountInitialsAvatar;
class QLabel;
class TeamContextViewModel;
class TeamSwitcherPanel;
class ThemeProvider;
enum class SignOutOutcome;

// Who the slot and the menu name, read from the session layer's cached user.
class AccountIdentity {
public:
    AccountIdentity() = delete;
    // The trimmed name when not blank; else the e-mail address as stored; "Account" without one.
    static QString displayName(const std::optional<User>& user);
    // The name's initials when not blank; else the address's first character upper-cased; else "?".
    static QString initials(const std::optional<User>& user);
    static QString email(const std::optional<User>& user);
    // The leader's display name of the current team; none while the user works for themselves.
    static std::optional<QString> actingName(const std::optional<SessionTeamMembership>& team);
    // The first word of a name split at runs of white space.
    static QString firstWord(const QString& name);
};

// Cycles the theme mode (system, light, dark); the tooltip names the mode in force.
class ThemeToggleAction : public ElegantIconButton {
    Q_OBJECT
public:
    explicit ThemeToggleAction(QWidget* parent = nullptr);
    static QString tooltipFor(int themeMode);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    ThemeProvider* provider() const;
    QPointer<ThemeProvider> watched_;
};

// Shows or hides the in-app console; on while the console is visible.
class TerminalToggleAction : public ElegantIconButton {
    Q_OBJECT
public:
    explicit TerminalToggleAction(QWidget* parent = nullptr);

private:
    void refresh();
};

// One row of the account menu: a 16 icon and a label, 40 high.
class AccountMenuRow : public PressableWidget {
    Q_OBJECT
public:
    AccountMenuRow(char16_t icon, QString label, QColor labelColor, std::optional<QColor> iconColor,
                   std::function<void()> onTap, QWidget* parent = nullptr);
    const QString& label() const { return label_; }
    QSize sizeHint() const override;
    Q_INVOKABLE void activate() { trigger(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;

private:
    char16_t icon_;
    QString label_;
    QColor labelColor_;
    std::optional<QColor> iconColor_;
    std::function<void()> onTap_;
};

// "Working for" with the current workspace; activating it opens or closes the switcher panel.
class AccountWorkingForRow : public PressableWidget {
    Q_OBJECT
public:
    AccountWorkingForRow(std::optional<SessionTeamMembership> team, QString ownInitials, bool switcherOpen,
                         std::function<void()> onPointerDown, std::function<void()> onPointerCancel,
                         std::function<void()> onActivated, QWidget* parent = nullptr);
    QString name() const;
    AccountInitialsAvatar* avatar() const { return avatar_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void trigger() override;

private:
    std::optional<SessionTeamMembership> team_;
    bool switcherOpen_;
    std::function<void()> onPointerDown_;
    std::function<void()> onPointerCancel_;
    std::function<void()> onActivated_;
    AccountInitialsAvatar* avatar_;
    bool pointerDown_ = false;
};

struct AccountMenuParams {
    QString displayName;
    QString email;
    QList<SessionTeamMembership> memberships;
    bool hasOwnWorkspace = true;
    std::function<void()> onSignOut;
};

// The menu itself: the identity card and, while the switcher is open, the team switcher panel 8 to its
// right, both aligned at the bottom.
class AccountMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 280;
    static constexpr int kPanelGap = OrloSpacing::kSm;

    explicit AccountMenu(AccountMenuParams params, QWidget* parent = nullptr);

    bool isSwitcherOpen() const { return switcherOpen_; }
    bool autofocus() const { return autofocus_; }
    QWidget* card() const { return card_; }
    TeamSwitcherPanel* switcher() const { return panel_; }
    AccountWorkingForRow* workingForRow() const { return workingFor_; }
    QList<AccountMenuRow*> rows() const;
    QStringList rowLabels() const;
    int dividerCount() const;
    QSize sizeHint() const override;

    // The row's three actions.
    void pointerDown() { pointerPressed_ = true; }
    void pointerCancelled() { pointerPressed_ = false; }
    void toggleSwitcher();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();

    AccountMenuParams params_;
    bool switcherOpen_ = false;
    bool autofocus_ = false;
    bool pointerPressed_ = false;
    QWidget* card_ = nullptr;
    TeamSwitcherPanel* panel_ = nullptr;
    AccountWorkingForRow* workingFor_ = nullptr;
    QPointer<TeamContextViewModel> followed_;
    bool rebuildQueued_ = false;
};

// The account avatar: own initials, or the acting leader's with the own initials in a small ring and
// "For <first word>" below. A tap opens the account menu beside the rail.
class UserAvatarSlot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 72;
    static constexpr int kAvatarBox = 44;

    explicit UserAvatarSlot(QWidget* parent = nullptr);

    bool isActing() const { return acting_.has_value(); }
    QString caption() const;
    QString accessibleLabel() const;
    QWidget* face() const { return face_; }
    QWidget* tooltipHost() const { return tooltip_; }

    // Opens the account menu; finishes when it closes.
    QCoro::Task<> openMenu();
    // The menu now open, or null.
    AccountMenu* openMenuWidget() const { return menu_; }
    // The sign-out flow (tests replace it); by default the confirmation flow of the session layer.
    using SignOutFlow = std::function<QCoro::Task<SignOutOutcome>(QWidget* context)>;
    static SignOutFlow& signOutFlow();
    // Closes the menu and runs the sign-out flow; goes to "/login" unless it was cancelled.
    QCoro::Task<> handleSignOut();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    std::optional<QString> acting_;
    QWidget* tooltip_ = nullptr;
    QWidget* face_ = nullptr;
    QPointer<AccountMenu> menu_;
    QPointer<TeamContextViewModel> followed_;
    bool rebuildQueued_ = false;
};
