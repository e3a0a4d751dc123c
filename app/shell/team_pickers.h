// The views that let the user see and change the workspace they work in. All of them start the change
// through TeamSwitch (team_switching.h) and never change the team context themselves; each reads the
// team context's current leader on every refresh, so an open picker re-marks the current entry at once.
//
// - TeamSwitcherPanel: the compact searchable list beside the rail's account menu.
// - TeamSwitchModal: the "Switch workspace" sheet's content on the phone home, with larger cards.
// - TeamPill: the phone home's pill naming the current workspace.
// - TeamPersonRow and AccountInitialsAvatar: one selectable person row and the round initials badge,
//   shared with the account menu.
//
// Pickers: `TeamSwitcherPanel`, `TeamSwitchModal` (content of the "Switch workspace" sheet; owns its scroll area),
// `TeamPill`, `TeamPersonRow`, `AccountInitialsAvatar`, `filterTeamMemberships`. Choosing closes the enclosing
// overlay, then starts the switch.
//
// Tests: `tests/shell_team/`.
//
// `followTeamContext(owner, followed, onChange)`: re-points a widget at the team context of its tree and tells
// whether it changed; used by the team pickers, the team pill and the account menu.
#pragma once

#include "models/session/session_context.h"
#include "theme/pressable_widget.h"
#include "toolkit/value_notifier.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PageSearchField;
class QScrollArea;
class QVBoxLayout;
class ShadowCaster;
class TeamContextViewModel;

// A circle of `size` with the initials centred: filled (primary text colour, initials in the card colour)
// or not (secondary background, hairline border, initials in the primary text colour).
class AccountInitialsAvatar : public QWidget {
    Q_OBJECT
public:
    AccountInitialsAvatar(QString initials, bool filled, qreal size, QWidget* parent = nullptr);

    // 0.39 × size, held in 8..14.
    static qreal fontSizeFor(qreal size);
    const QString& initials() const { return initials_; }
    bool isFilled() const { return filled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString initials_;
    bool filled_;
    qreal size_;
};

struct TeamPersonRowParams {
    QString title;
    QString subtitle;
    QString initials;
    bool selected = false;
    std::function<void()> onTap; // empty: the row cannot be tapped
};

// One selectable person row: avatar, title over subtitle, a selection mark when selected.
class TeamPersonRow : public PressableWidget {
    Q_OBJECT
public:
    explicit TeamPersonRow(TeamPersonRowParams params, QWidget* parent = nullptr);

    const TeamPersonRowParams& params() const { return params_; }
    bool isTappable() const { return bool(params_.onTap); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return isTappable(); }
    void trigger() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TeamPersonRowParams params_;
    AccountInitialsAvatar* avatar_;
    bool pointerOver_ = false;
};

// The team context of `widget`'s tree, or null.
TeamContextViewModel* teamPickerContextOf(const QWidget* widget);
// Points `followed` at the team context of `owner`'s tree. When that is another one, drops the old
// one's connections to `owner`, runs `onChange` on every change of the new one and returns true (the
// owner then refreshes); returns false when it is the same.
bool followTeamContext(QWidget* owner, QPointer<TeamContextViewModel>& followed, std::function<void()> onChange);
// As followTeamContext, for owners that rebuild: a burst of changes runs `rebuild` once, after the frame
// (`queued` is the owner's flag for it); a new context rebuilds at once.
void followTeamContextRebuilding(QWidget* owner, QPointer<TeamContextViewModel>& followed, bool& queued,
                                 std::function<void()> rebuild);
// The query's filter shared by the panel and the modal: trimmed, lower case; empty keeps all in order;
// otherwise a membership stays when its name or e-mail address contains the query (any case).
QList<SessionTeamMembership> filterTeamMemberships(const QList<SessionTeamMembership>& memberships, const QString& query);

struct TeamSwitcherPanelParams {
    QList<SessionTeamMembership> memberships;
    QString ownDisplayName;   // for the initials of the own-workspace row
    bool showOwnRow = false;  // the user has an own workspace
    bool autofocus = false;
};

class TeamSwitcherPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kMaxHeight = 452;

    explicit TeamSwitcherPanel(TeamSwitcherPanelParams params, QWidget* parent = nullptr);

    // The trimmed leader name, else the trimmed part of the e-mail address before "@", else "someone".
    static QString leaderDisplayName(const SessionTeamMembership& membership);
    // "Search workspaces" without memberships, else "Search 1 workspace" / "Search N workspaces".
    static QString searchHint(int membershipCount);

    PageSearchField* searchField() const { return search_; }
    ValueNotifier<QString>& query() { return query_; }
    // The rows now shown, own-workspace row first when present.
    QList<TeamPersonRow*> rows() const;
    // The centred text shown when no membership passes the filter, or empty.
    QString emptyText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void follow();
    void rebuild();
    void choose(std::optional<SessionTeamMembership> membership);

    TeamSwitcherPanelParams params_;
    ValueNotifier<QString> query_;
    PageSearchField* search_;
    QScrollArea* scroll_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    QString emptyText_;
    QPointer<TeamContextViewModel> followed_;
    bool focused_ = false;
    ShadowCaster* shadow_;
};

class TeamSwitchModal : public QWidget {
    Q_OBJECT
public:
    explicit TeamSwitchModal(QList<SessionTeamMembership> memberships, QWidget* parent = nullptr);

    PageSearchField* searchField() const { return search_; }
    ValueNotifier<QString>& query() { return query_; }
    // The team cards now shown (object name "TeamSwitchCard"), then the own-workspace card.
    QList<QWidget*> cards() const;
    QWidget* ownWorkspaceCard() const { return ownCard_; }
    QString emptyText() const;
    // The scroll area that carries the list (the sheet scrolls with it).
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void follow();
    void rebuild();
    void choose(std::optional<SessionTeamMembership> membership);

    QList<SessionTeamMembership> memberships_;
    ValueNotifier<QString> query_;
    PageSearchField* search_;
    QScrollArea* scroll_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    QWidget* ownCard_ = nullptr;
    QString emptyText_;
    QPointer<TeamContextViewModel> followed_;
};

// The pill naming the current workspace; invisible (zero size) when there is nothing to switch between.
class TeamPill : public PressableWidget {
    Q_OBJECT
public:
    explicit TeamPill(std::function<void()> onTap, QWidget* parent = nullptr);

    // What the pill shows now.
    QString label() const;
    bool showsChevron() const;
    bool isEmpty() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool acceptsPress() const override { return bool(onTap_) && !isEmpty(); }
    void trigger() override;

private:
    QList<SessionTeamMembership> memberships() const;
    void follow();

    std::function<void()> onTap_;
    QPointer<TeamContextViewModel> followed_;
    ShadowCaster* shadow_;
};
