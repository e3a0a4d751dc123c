// The layout of a page that watches a place through live sources: a subtitle line with a status chip,
// the stage, a rail of chips that switch the source (only with more than one source), a footer card and
// an inspector, in one scrolling column. The page owns the data and the selection and calls setParams()
// whenever either changes; the scaffold only arranges what it is given.
//
// `ViewEnvironmentScaffold(ViewEnvironmentScaffoldParams{subtitle, statusChip, railItems, selectedId, onSelect,
// stage, stageFooter, inspector, padding})`, `setParams(...)` on every change (chips are kept by id so the 120 ms
// selection change animates; the same stage widget handed again stays in place). `EnvironmentRailItem`,
// `EnvironmentRailChip`, `EnvironmentViewMode`.
#pragma once

#include "theme/ui/elegant/figures/elegant_tone.h"

#include "theme/pressable_widget.h"

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AnimatedValue;
class ElegantToneChip;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class ShadowCaster;

struct EnvironmentRailItem {
    QString id;
    QString label;
    QString detail;
    ElegantTone tone = ElegantTone::neutral;
};

// The view mode an environment page keeps and toggles; the scaffold does not read it.
enum class EnvironmentViewMode { standard, wide };

struct ViewEnvironmentScaffoldParams {
    QString subtitle;
    ElegantToneChip* statusChip = nullptr;
    QList<EnvironmentRailItem> railItems;
    QString selectedId;
    std::function<void(const QString& id)> onSelect;
    // The scaffold takes these; handing the same widget again keeps it in place.
    QWidget* stage = nullptr;
    QWidget* stageFooter = nullptr;
    QWidget* inspector = nullptr;
    QMargins padding;
};

// One source in the rail: a tone dot, the label over the detail; the selected chip is filled and lifted.
class EnvironmentRailChip : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 120;
    static constexpr int kMaxWidth = 240;

    EnvironmentRailChip(EnvironmentRailItem item, bool selected, QWidget* parent = nullptr);

    const EnvironmentRailItem& item() const { return item_; }
    void setItem(const EnvironmentRailItem& item);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected, bool animate);
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    // 0 for a chip at rest, 1 for a selected one; in between while it changes.
    qreal selection() const;
    bool isAnimating() const;
    int labelWeight() const;
    QColor fillColor() const;
    QColor labelColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override;

private:
    EnvironmentRailItem item_;
    bool selected_;
    AnimatedValue* selection_;
    ShadowCaster* shadow_;
    std::function<void()> onTap_;
};

class ViewEnvironmentScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRailHeight = 62;

    explicit ViewEnvironmentScaffold(ViewEnvironmentScaffoldParams params, QWidget* parent = nullptr);

    void setParams(ViewEnvironmentScaffoldParams params);
    const ViewEnvironmentScaffoldParams& params() const { return params_; }

    bool hasRail() const;
    QList<EnvironmentRailChip*> railChips() const;
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* subtitleRow() const { return subtitleRow_; }
    // The subtitle as painted into its row's current width.
    QString shownSubtitle() const;

private:
    void rebuild(const ViewEnvironmentScaffoldParams& previous);
    void applyPalette();

    ViewEnvironmentScaffoldParams params_;
    QScrollArea* scroll_;
    QVBoxLayout* column_;
    QWidget* subtitleRow_;
    QWidget* stageSlot_;
    QWidget* railBlock_;
    QScrollArea* railScroll_;
    QHBoxLayout* railRow_;
    QWidget* footerSlot_;
    QWidget* inspectorSlot_;
    QList<QPointer<EnvironmentRailChip>> chips_;
};
