// "Ask me before acting" for one action of a rule: a switch saying whether Orlo asks before it carries the
// action out and, when it does not, the chips of the minimum confidence at which it may act alone.
//
// The control is stateless: it shows its params and reports changes through `onChanged(asks, bar)` (bar is
// none when asking is turned on); the host saves and hands back new params. Locked (no switch input, no
// confidence chips) while Orlo is reading the action's steps or the action has none picked.
// Tests: `tests/decision_edit/`; gallery `decision_edit_gallery`.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantSwitch;
class ThemedLabel;
class QVBoxLayout;

struct RuleAutonomyControlsParams {
    bool asks = true;
    std::optional<QString> reasonLine;   // replaces the sub-line and hides the confidence choice
    bool reading = false;
    bool needsSteps = false;
    std::optional<QString> error;        // a refusal, shown under the switch
    std::optional<int> bar;              // minimum confidence in percent
    bool reachesOut = false;
    std::function<void(bool asks, std::optional<int> bar)> onChanged;
    bool enabled = true;
};

class RuleAutonomyControls : public QWidget {
    Q_OBJECT
public:
    explicit RuleAutonomyControls(RuleAutonomyControlsParams params = {}, QWidget* parent = nullptr);

    const RuleAutonomyControlsParams& params() const { return params_; }
    void setParams(RuleAutonomyControlsParams params);

    bool locked() const { return params_.reading || params_.needsSteps; }
    // The sub-line under the title, as the params decide it.
    static QString subLine(const RuleAutonomyControlsParams& params);
    ElegantSwitch* autonomySwitch() const { return switch_; }
    QString switchTooltip() const;

    static constexpr const char* kTitle = "Ask me before acting";

private:
    void rebuild();

    RuleAutonomyControlsParams params_;
    QVBoxLayout* column_;
    ElegantSwitch* switch_ = nullptr;
};
