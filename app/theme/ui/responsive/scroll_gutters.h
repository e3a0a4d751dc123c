// Lets the mouse wheel scroll a page even when the pointer is in the empty gutter beside its band: a
// wheel that nothing under the pointer took is passed to the first scroll area inside the child.
//
// `ScrollGutters(child)` forwards a wheel that nothing took (the band's gutters) to the first scroll area below.
// `TwoColumnFlow(children, fullWidthIndices, 880, 16)`, `TransparencyBackdrop(child, onDark)`, `ZoomScope(child)`
// (`follow(ZoomProvider*)` or `setFactor`; at z ≠ 1 the child is shown through a QGraphicsView proxy, at 1 it is a
// plain child), `BandAuditor` (pass-through).
#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

class ScrollGutters : public QWidget {
    Q_OBJECT
public:
    explicit ScrollGutters(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

    // The first scroll area under `root`, breadth first (children before grandchildren, in child order).
    static QAbstractScrollArea* findDescendantScrollable(QWidget* root);
    // Scrolls the child's first scroll area by `delta` (positive: down) unless the pointer at `globalPos`
    // is over that scroll area itself. True when the offset moved.
    bool forwardFromGutter(const QPoint& globalPos, qreal delta);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<QWidget> child_;
};
