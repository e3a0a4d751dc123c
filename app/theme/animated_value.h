// A number that moves to new targets over a fixed duration and curve; controls repaint on changed().
//
// Animations use `AnimatedValue` (Qt animation timer); toasts run on the injectable clock
// (`ToastQueue::instance().setClock(&fake)`) and live in `OverlayHost::toastLayer()`, beside the root view, so they
// survive `RootView::restart()`.
#pragma once

#include <QEasingCurve>
#include <QObject>

class QVariantAnimation;

class AnimatedValue : public QObject {
    Q_OBJECT
public:
    AnimatedValue(qreal initial, int durationMs, QEasingCurve curve, QObject* parent = nullptr);

    qreal value() const { return value_; }
    qreal target() const { return target_; }
    bool isRunning() const;

    // Moves from the current value to `target` (nothing happens when it is already the target).
    void animateTo(qreal target);
    // Sets the value at once, stopping any motion.
    void jumpTo(qreal value);
    // Runs from `from` to `to` again and again, restarting at `from` (a repeating clock), until stop().
    void loop(qreal from, qreal to);
    void stop();
    void setDuration(int durationMs);

signals:
    void changed();
    void finished();

private:
    qreal value_;
    qreal target_;
    QVariantAnimation* animation_;
};
