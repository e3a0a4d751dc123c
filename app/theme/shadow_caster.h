// Draws a widget's box shadows outside its own rectangle: a sibling laid just under the widget, kept on
// its geometry, painting the shadows around the widget's rounded box. The widget itself keeps its size.
//
// Shadows are drawn outside a control by a `ShadowCaster` sibling stacked just under it, so controls keep their
// exact size; grab the parent to see them.
#pragma once

#include "theme/box_decoration.h"

#include <QPointer>
#include <QWidget>

class ShadowCaster : public QWidget {
    Q_OBJECT
public:
    // Follows `target` (moves, resizes, shows, hides and re-parents with it) and dies with it.
    explicit ShadowCaster(QWidget* target);

    void setShadows(const QList<BoxShadow>& shadows, qreal radius);
    // The target's box inside the target (default: its whole rectangle).
    void setBoxInsets(const QMarginsF& insets);
    // Fades the shadows with the widget (0..1).
    void setOpacity(qreal opacity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> target_;
    QList<BoxShadow> shadows_;
    qreal radius_ = 0;
    QMarginsF insets_;
    qreal opacity_ = 1;
};
