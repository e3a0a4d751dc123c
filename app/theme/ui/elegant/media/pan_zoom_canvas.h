// A picture or drawing the user can zoom (wheel, pinch) and pan (drag), clipped to the canvas. Inside a
// selectable page, a drag that starts on selectable text still pans once it moves past its slop, so the
// page's text selection does not swallow every drag; clicks and short presses behave as usual.
//
// `PanZoomCanvas(child, minScale, maxScale)`: wheel/pinch zoom around the pointer, drag to pan, clipped, no gap
// beyond the edges; inside a `SelectionArea` a primary drag that starts on selectable text still pans once past 1
// px (touch: 18 px, only when zoomed). `tapped()` for a click that did not pan.
#pragma once

#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class PanZoomCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMouseSlop = 1.0;
    static constexpr qreal kTouchSlop = 18.0;

    // `child` is fitted to the canvas and scaled with it; callers use 0.8..2.5 for pictures and 0.5..6
    // for large drawings.
    explicit PanZoomCanvas(QWidget* child, qreal minScale = 0.8, qreal maxScale = 2.5, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    void setScaleRange(qreal minScale, qreal maxScale);
    qreal minScale() const { return minScale_; }
    qreal maxScale() const { return maxScale_; }

    qreal scale() const { return scale_; }
    // The child's top-left corner in canvas coordinates.
    QPointF offset() const { return offset_; }
    // True when the current scale is above 1.
    bool isZoomed() const { return scale_ > 1.0; }
    // Zooms by `factor` keeping `focus` (canvas coordinates) in place; the scale stays within the range.
    void zoomBy(qreal factor, QPointF focus);
    // Moves the content by `delta`, kept so that no gap opens beyond its edges.
    void panBy(QPointF delta);
    void resetTransform();

    // Whether an enclosing selectable area exists (looked up again when the canvas moves in the tree).
    bool isInsideSelection() const { return insideSelection_; }
    // Pointers being watched between their press and their release.
    int trackedCount() const { return static_cast<int>(tracked_.size()); }
    bool isPanning() const { return panning_; }

signals:
    // A primary press and release that neither panned nor zoomed.
    void tapped();
    void transformChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Tracked {
        QPointF down;
        qreal slop = kMouseSlop;
    };

    void applyGeometry();
    void clampOffset();
    void watchSubtree(QObject* root);
    void refreshSelectionContext();
    // The rule for a press that a descendant takes: watch it when it may become a pan.
    void handleDown(QMouseEvent* event, QPointF at);
    int pointerId(const QMouseEvent* event) const;

    QPointer<QWidget> child_;
    qreal minScale_;
    qreal maxScale_;
    qreal scale_ = 1.0;
    QPointF offset_;
    bool insideSelection_ = false;
    QHash<int, Tracked> tracked_;
    // Own drag (presses nothing below took, or a press taken over from a descendant).
    bool pressed_ = false;
    bool panning_ = false;
    bool movedPastSlop_ = false;
    QPointF pressAt_;
    QPointF lastAt_;
    QPointer<QWidget> stolenFrom_;
};
