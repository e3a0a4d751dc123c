// One toast on screen: enters (220 ms, ease-out cubic, fading in and sliding 40 %), stays until its
// duration has passed since it was first shown, then leaves the same way and is taken out of the queue.
#pragma once

#include "theme/text_style.h"
#include "theme/toast.h"
#include "toolkit/clock.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ShadowCaster;

// Where the parts of the standard card sit for a card width; a plain computation.
struct ToastCardMetrics {
    int height = 0;
    QRectF badge;
    QRectF close;
    QRectF title;
    QStringList titleLines;
    QRectF message;
    QStringList messageLines;
    QList<QRectF> actions;

    static ToastCardMetrics measure(const ToastItem& item, int width);
    // Width the card would like on a wide window, before the 280..380 limits.
    static int preferredWidth(const ToastItem& item);
};

class PressableArea;

class AnimatedToast : public QWidget {
    Q_OBJECT
public:
    AnimatedToast(std::shared_ptr<ToastItem> item, QWidget* layer);
    ~AnimatedToast() override;

    const std::shared_ptr<ToastItem>& item() const { return item_; }
    // Entry progress 0..1 (eased).
    qreal progress() const;
    bool isLeaving() const { return leaving_; }
    int preferredHeight(int width) const;
    int preferredWidth() const;
    // The resting rectangle from the stack; the card draws itself offset by its slide.
    void setBaseGeometry(const QRect& rect, bool wide);

    // Starts the entry animation and the duration timer (once; the stack calls it when it adds the card).
    void start();
    // Starts leaving (timer end, close button, an action). A second call changes nothing.
    void dismiss();

    QRectF closeButtonRect() const { return metrics_.close; }
    QList<QRectF> actionRects() const { return metrics_.actions; }

    // The close button and the action buttons over the painted card (none for a built card).
    PressableArea* closeButton() const { return closeButton_; }
    QList<PressableArea*> actionButtons() const { return actionButtons_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void runAction(int index);
    void animate(int direction);
    void tick();
    void applyFrame();

    std::shared_ptr<ToastItem> item_;
    QPointer<QWidget> content_; // builder content
    ShadowCaster* shadow_ = nullptr;
    ToastCardMetrics metrics_;
    QRect base_;
    bool wide_ = true;
    bool started_ = false;
    bool leaving_ = false;
    qreal controller_ = 0;       // linear 0..1
    qreal controllerFrom_ = 0;
    qint64 animStart_ = 0;
    int direction_ = 0;
    ClockTimer ticker_;
    ClockTimer finisher_;     // lands the last frame exactly at the animation's end
    ClockTimer lifetime_;
    PressableArea* closeButton_ = nullptr;
    QList<PressableArea*> actionButtons_;
};

// The queue's on-screen entry: lives in one toast layer and dies with it.
class ToastStack : public QObject {
    Q_OBJECT
public:
    explicit ToastStack(QWidget* layer);

    QWidget* layer() const { return layer_; }
    // Adds cards for new items, drops cards of removed ones and places them all.
    void rebuild(const QList<std::shared_ptr<ToastItem>>& items);
    QList<AnimatedToast*> cards() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void watchKeepClear();

    QWidget* layer_;
    QList<QPointer<AnimatedToast>> cards_;
    QList<QPointer<QWidget>> watched_;
};
