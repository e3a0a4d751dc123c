// A stack of keyed pages that shows the top one and animates the change: a horizontal slide (or a fade)
// forward when a new page comes on top, backward when the top page leaves. Pages below the top stay
// alive (hidden) so that they come back as they were.
#pragma once

#include "toolkit/route.h"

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
    static constexpr int kDefaultTransitionMs = 250;

    explicit NavigatorView(QWidget* parent = nullptr);

    // Makes `items` the stack (bottom first): keeps the pages of known keys, builds new ones, deletes
    // the ones that left, and animates when the top page changes.
    void setItems(const std::vector<NavigatorItem>& items);

    QWidget* page(const QString& key) const;
    QWidget* currentPage() const;
    QStringList keys() const;

    // Zero shows changes at once (tests).
    void setTransitionDuration(int milliseconds) { duration_ = milliseconds; }
    int transitionDuration() const { return duration_; }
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
    void applyProgress(qreal progress);
    void settle();

    std::vector<PageSlot> pages_;
    QVariantAnimation* animation_ = nullptr;
    QPointer<QWidget> from_;
    QPointer<QWidget> to_;
    bool forward_ = true;
    PageTransition transition_ = PageTransition::PlatformAware;
    std::vector<QPointer<QWidget>> retired_;
    int duration_ = kDefaultTransitionMs;
};
