// The controls around the desktop home page's cards and its three whole-body states:
//
// - `makeEditWidgetsButton(onTap)`: icon button (18) "Customize dashboard".
// - `DashboardRefreshButton`: icon button (18) whose refresh glyph turns one full turn every 900 ms while spinning;
//   spinning it is disabled with the tooltip "Refreshing…" and ignores presses, otherwise "Refresh dashboard".
//   Stopping returns the glyph to its start.
// - `DashboardOverflowMenu`: icon button (18) "More dashboard options" opening an anchored popup: "Reset to default"
//   (value "reset") and, only while the active workspace is a demo, "Why Quenby" (value "why-quenby", opens the pitch
//   document in the artifact panel).
// - `ScopeSwitcherChip`: follows the tree's `ScopeContextViewModel`; takes no space without picks. Otherwise a row
//   (insets 24 left and right, 12 on top) of the chip ("Everything you run", "Focused on <label>" or "Focused") with a
//   chevron, opening the switcher popup (280 wide), the "Manage what you run" button (to "/profile/operates-subjects")
//   and, with accounts not filed under a place, the unassigned-accounts link (opens the assign places sheet).
// - `DashboardCompiling` (the centred `MeditatingLoading`), `DashboardError(message)`, `DashboardEmpty`.
// - `resetDashboard(page, config, refresh)`: asks "Reset dashboard?"; on consent resets the configuration to the seed,
//   drops the orchestrator's module data held in memory and runs `refresh`; a refusal toasts the model's error message,
//   else "Couldn't reset dashboard".
//
// Tests: `tests/home_pages/home_page_chrome_test.cpp`; shots in the home pages gallery.
#pragma once

#include "theme/pressable_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class DashboardConfigViewModel;
class ElegantIconButton;
class ElegantToneChip;
class QHBoxLayout;
class QVariantAnimation;
class ScopeContextViewModel;
class TeamContextViewModel;
template <typename T>
struct ElegantPopupItem;

ElegantIconButton* makeEditWidgetsButton(std::function<void()> onTap, QWidget* parent = nullptr);

class DashboardRefreshButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 900;
    static constexpr qreal kGlyphSize = 18;

    explicit DashboardRefreshButton(std::function<void()> onRefresh, bool spinning = false, QWidget* parent = nullptr);

    void setSpinning(bool spinning);
    bool isSpinning() const { return spinning_; }
    bool isTurning() const;
    // The glyph's rotation now, in degrees.
    qreal angle() const;

    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override { return !spinning_; }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override { return focusRingRect().height() / 2; }

private:
    std::function<void()> onRefresh_;
    bool spinning_ = false;
    QVariantAnimation* spin_;
};

class DashboardOverflowMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kReset = "reset";
    static constexpr const char* kWhyQuenby = "why-quenby";

    // `team` null: the tree's team context, read when the menu opens.
    explicit DashboardOverflowMenu(std::function<void()> onReset, TeamContextViewModel* team = nullptr,
                                   QWidget* parent = nullptr);

    ElegantIconButton* button() const { return button_; }
    static QList<ElegantPopupItem<QString>> items(bool demoWorkspace);
    void open();
    void choose(const QString& value);

private:
    std::function<void()> onReset_;
    QPointer<TeamContextViewModel> team_;
    ElegantIconButton* button_;
};

class ScopeSwitcherChip : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kEverything = "__everything__";
    static constexpr const char* kAddAnother = "__add_another__";
    static constexpr const char* kManageRoute = "/profile/operates-subjects";
    static constexpr qreal kMenuWidth = 280;

    // `scope` null: the tree's scope context, found once the chip is shown.
    explicit ScopeSwitcherChip(ScopeContextViewModel* scope = nullptr, QWidget* parent = nullptr);

    // "Everything you run", "Focused on <label>" or "Focused".
    static QString chipLabel(const ScopeContextViewModel& scope);
    static QList<ElegantPopupItem<QString>> switcherItems(const ScopeContextViewModel& scope);

    ScopeContextViewModel* scope() const { return scope_; }
    QWidget* chipTarget() const { return chip_; }
    ElegantToneChip* chip() const;
    QWidget* manageButton() const;
    QWidget* unassignedLink() const { return link_; }
    void openSwitcher();
    void choose(const QString& value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void attach(ScopeContextViewModel* scope);
    void rebuild();
    void navigate(const QString& location);

    QPointer<ScopeContextViewModel> scope_;
    QHBoxLayout* row_;
    QPointer<QWidget> chip_;
    QPointer<ElegantIconButton> manage_;
    QPointer<QWidget> link_;
};

class DashboardCompiling : public QWidget {
    Q_OBJECT
public:
    explicit DashboardCompiling(QWidget* parent = nullptr);
};

class DashboardError : public QWidget {
    Q_OBJECT
public:
    explicit DashboardError(const QString& message, QWidget* parent = nullptr);
    QString message() const { return message_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString message_;
};

class DashboardEmpty : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Quiet for now";
    static constexpr const char* kLine
        = "I'll surface things here as I learn what to track. Tell me what's on your plate to get started.";

    explicit DashboardEmpty(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The reset of the overflow menu. `page` is the page the confirmation is shown over and whose life the steps check.
QCoro::Task<> resetDashboard(QWidget* page, DashboardConfigViewModel* config, std::function<void()> refresh);
