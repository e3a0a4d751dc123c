// Applies the user's zoom factor to a pane: the child is laid out in W / z by H / z and shown scaled by z
// so that it fills W by H again. Below the scope the width classes are sorted by the zoomed width W / z;
// the window's own width (ResponsiveUtils::windowWidth) is not affected. At z = 1 the child is an
// ordinary child of the scope.
#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;
class ZoomProvider;

class ZoomScope : public QWidget {
    Q_OBJECT
public:
    explicit ZoomScope(QWidget* child, QWidget* parent = nullptr);
    ~ZoomScope() override;

    // Follows `provider`'s factor from now on (rebuilds the scale whenever it changes).
    void follow(ZoomProvider* provider);
    double factor() const { return factor_; }
    void setFactor(double factor);

    QWidget* child() const { return child_; }
    // Whether the child is currently shown through the scaling view.
    bool isScaled() const;
    // The size the child is laid out at for the scope's current size.
    QSize childLayoutSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();

    QPointer<QWidget> child_;
    QPointer<ZoomProvider> provider_;
    QGraphicsView* view_ = nullptr;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsProxyWidget* proxy_ = nullptr;
    double factor_ = 1.0;
};

// Wraps the main pane's page and passes it through unchanged.
class BandAuditor : public QWidget {
    Q_OBJECT
public:
    explicit BandAuditor(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }

private:
    QPointer<QWidget> child_;
};
