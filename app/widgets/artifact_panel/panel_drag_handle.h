// The 8 px strip between the chat and the artifact panel: dragging it resizes the panel, a double click
// closes it. The host (the shell's panel slot) turns each movement into a new width and says whether a drag
// is under way (`setDragging`). The strip is active while hovered or dragging: then a full-height 1 px rule
// in the medium border colour and a 4 by 48 px grip in the secondary text colour fade in over 150 ms; an
// idle strip shows only the window's background, yet still drags. The pointer takes the column-resize shape.
#pragma once

#include <QWidget>

#include <functional>

class AnimatedValue;

// The panel's width after a drag step of `dx` (positive to the right) from `current` in a window
// `windowWidth` wide: the current width less the step, kept between 430 and the widest the window allows.
double draggedPanelWidth(double current, double dx, double windowWidth);

struct ArtifactPanelDragHandleHooks {
    std::function<void(double dx)> onDragUpdate;  // horizontal movement of one step, positive to the right
    std::function<void()> onDragStart;
    std::function<void()> onDragEnd;
    std::function<void()> onDoubleClick;         // optional
};

class ArtifactPanelDragHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 8;
    static constexpr int kFadeMs = 150;

    explicit ArtifactPanelDragHandle(ArtifactPanelDragHandleHooks hooks, QWidget* parent = nullptr);

    void setDragging(bool dragging);
    bool isDragging() const { return dragging_; }
    bool isHovered() const { return hovered_; }
    bool isActive() const { return hovered_ || dragging_; }
    // The rule's and grip's opacity now (0 idle, 1 once active and faded in).
    qreal markOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void sync();

    ArtifactPanelDragHandleHooks hooks_;
    AnimatedValue* opacity_;
    bool hovered_ = false;
    bool dragging_ = false;
    bool pressed_ = false;
    double lastX_ = 0;
};
