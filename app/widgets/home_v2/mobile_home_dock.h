// The bar across the top of the narrow home: five 48 px slots on a painted card surface whose lower edge dips
// 18 px in a soft curve under the middle, where the brand monogram breathes while the assistant works. Left to
// right: setup (the user's picture, else a glyph), working for (the current team's initial, a glyph for "Working
// for yourself", or an empty slot), the monogram, focus (the dashboard scope; it opens the scope sheet itself
// and is only visible while there are picks) and inbox.
//
// The dock only lays out and draws; every other action comes from the page. The light theme casts a soft shadow
// under the curved edge and draws no outline; the dark theme draws a 0.5-wide outline along the lower edge only.
//
// Geometry: top offset T = the top safe-area inset − 4 (not below 0; desktop windows have no inset, so 0),
// height T + 48 + 18, the monogram (52) 10 below T, the dip 128 wide and centred.
//
// Tests: tests/home_mobile/mobile_home_dock_test.cpp; shots in tests/screens/home_mobile_gallery.cpp.
#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class BreathingMonogram;
class ElegantIconButton;
class PressableWidget;
class ScopeContextViewModel;
class TeamContextViewModel;

struct MobileHomeDockParams {
    std::optional<QString> avatarUrl;
    std::function<void()> onSetup;
    std::function<void()> onInbox;
    std::function<void()> onWorkingFor;
    bool showWorkingFor = false;
    bool working = false;
    int topInset = 0; // the window's top safe-area inset
};

class MobileHomeDock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlot = 48;
    static constexpr int kDip = 18;
    static constexpr int kSide = 8;
    static constexpr int kMonogram = 52;

    // `scope`, `team` null: the view tree's root models (when there are any).
    explicit MobileHomeDock(MobileHomeDockParams params, QWidget* parent = nullptr,
                            ScopeContextViewModel* scope = nullptr, TeamContextViewModel* team = nullptr);

    void setParams(MobileHomeDockParams params);
    const MobileHomeDockParams& params() const { return params_; }

    static int topOf(int topInset) { return std::max(0, topInset - 4); }
    int dockHeight() const { return topOf(params_.topInset) + kSlot + kDip; }
    // The lower edge: straight, a 128-wide dip 18 deep under the middle, straight again.
    static QPainterPath edgePath(qreal width, qreal baseline);

    BreathingMonogram* monogram() const { return monogram_; }
    PressableWidget* setupSlot() const { return setup_; }
    PressableWidget* workingForSlot() const { return workingFor_; }
    ElegantIconButton* focusSlot() const { return focus_; }
    ElegantIconButton* inboxSlot() const { return inbox_; }
    // The focus slot's opacity (0 while there are no picks).
    qreal focusOpacity() const;

    // Opens the scope switcher sheet ("What you run").
    void openScopeSwitcherSheet();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildSlots();
    void syncFocus();
    void place();
    ScopeContextViewModel* scope() const;
    TeamContextViewModel* team() const;

    MobileHomeDockParams params_;
    QPointer<ScopeContextViewModel> scope_;
    QPointer<TeamContextViewModel> team_;
    PressableWidget* setup_ = nullptr;
    PressableWidget* workingFor_ = nullptr;
    BreathingMonogram* monogram_;
    ElegantIconButton* focus_ = nullptr;
    ElegantIconButton* inbox_ = nullptr;
    class AnimatedValue* focusFade_;
};
