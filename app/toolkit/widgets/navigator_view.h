// A stack of keyed pages that shows the top one and animates the change: the page coming on top plays its
// transition's motion forward over the page underneath, a leaving top page plays its own backward. The
// motion (durations, opacity and offset along the route animation) comes from ToolkitStyle. Pages below
// the top stay alive (hidden) so that they come back as they were.
#pragma once

#include "toolkit/route.h"
#include "toolkit/toolkit_style.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QVariantAnimation;

struct NavigatorItem {
    QString key;
    PageTransition transition = PageTransition::PlatformAware;
    std::function<QWidget*()> build; // called once, when the key first appears
};

class NavigatorView : public QWidget {
    Q_OBJECT
public:
    // The transition duration that follows the motion's own forward and reverse durations.
    static constexpr int kMotionDuration = -1;

    explicit NavigatorView(QWidget* parent = nullptr);

    // Makes `items` the stack (bottom first): keeps the pages of known keys, builds new ones, deletes
    // the ones that left, and animates when the top page changes.
    void setItems(const std::vector<NavigatorItem>& items);

    QWidget* page(const QString& key) const;
    QWidget* currentPage() const;
    QStringList keys() const;

    // kMotionDuration (the default) plays each transition for its motion's duration; zero shows changes
    // at once (tests); any other value plays both ways for that long.
    void setTransitionDuration(int milliseconds) { duration_ = milliseconds; }
    int transitionDuration() const { return duration_; }
    // Whether a transition is under way (running or paused).
    bool isTransitioning() const;
    // Jumps to the end of a running transition.
    void finishTransition();

signals:
    void transitionFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PageSlot {
        QString key;
        PageTransition transition = PageTransition::PlatformAware;
        QPointer<QWidget> widget;
    };

    QWidget* buildPage(const NavigatorItem& item);
    // Applies the linear progress (0..1) of the running transition.
    void applyProgress(qreal progress);
    QWidget* movingPage() const { return forward_ ? to_.data() : from_.data(); }
    void settle();

    std::vector<PageSlot> pages_;
    QVariantAnimation* animation_ = nullptr;
    QPointer<QWidget> from_;
    QPointer<QWidget> to_;
    bool forward_ = true;
    PageMotionCurves motion_;
    std::vector<QPointer<QWidget>> retired_;
    int duration_ = kMotionDuration;
};
