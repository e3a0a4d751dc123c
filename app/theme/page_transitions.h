// Page factories with their transition animations, and the routes for pages pushed by screens and for
// full-screen overlays. Every page is wrapped in a SelectionArea so its text can be selected and copied.
#pragma once

#include "theme/theme_record.h"
#include "toolkit/route.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

// Makes the text of its child selectable with the mouse (with the platform's copy menu). A widget with the
// property "selectionExcluded" set to true, and everything under it, stays outside the selection.
class SelectionArea : public QWidget {
    Q_OBJECT
public:
    explicit SelectionArea(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }
    // Applies the selection to every text label now under `root` (called again whenever labels are added).
    static void makeSelectable(QWidget* root);

protected:
    bool event(QEvent* event) override;

private:
    QWidget* child_;
};

// How an incoming page of a transition kind looks at route animation value t (0..1); a reverse runs the
// same from 1 to 0. `animated` false shows the page at once (overlay routes without their own animation).
struct PageTransitionMotion {
    PageTransition kind = PageTransition::Fade;
    bool animated = true;
    TargetPlatform platform = TargetPlatform::windows;
    int forwardMs = 300;
    int reverseMs = 300;

    qreal opacityAt(qreal t) const;
    // Offset as a fraction of the page size ((−1, 0) is one page width to the left).
    QPointF offsetAt(qreal t) const;
};

using PageContentBuilder = std::function<QWidget*()>;

// A page of the route table: the key, the builder of its content and its transition. The previous page
// stays alive under it; it is opaque, not a full-screen dialog, has no barrier and may be popped.
struct TransitionPage {
    QString key;
    PageContentBuilder child;
    PageTransitionMotion transition;
    bool opaque = true;
    bool maintainState = true;
    bool fullscreenDialog = false;
    bool barrierDismissible = false;
    bool canPop = true;

    // Builds the content inside a SelectionArea.
    QWidget* build(QWidget* parent = nullptr) const;
};

class PageTransitions {
public:
    PageTransitions() = delete;

    static QWidget* selectable(QWidget* child, QWidget* parent = nullptr);
    // Durations and curves of a route table transition kind on `platform`.
    static PageTransitionMotion motion(PageTransition kind, TargetPlatform platform = TargetPlatform::windows);
    static TransitionPage platformAware(const QString& key, PageContentBuilder child, TargetPlatform platform = TargetPlatform::windows);
    static TransitionPage fade(const QString& key, PageContentBuilder child);
    static TransitionPage slideFromLeft(const QString& key, PageContentBuilder child);
    static TransitionPage slideFromRight(const QString& key, PageContentBuilder child);
};

struct RouteSettings {
    QString name;
    QVariant arguments;
};

// A page pushed by a screen; its transition is the theme's page transition (a horizontal slide).
struct SelectablePageRoute {
    PageContentBuilder builder;
    bool fullscreenDialog = false;
    RouteSettings settings;

    PageTransitionMotion transition() const;
    QWidget* build(QWidget* parent = nullptr) const;
};

// A full-screen overlay route (image viewers, the camera stage).
struct SelectableOverlayRoute {
    bool opaque = false;
    PageContentBuilder builder;
    std::optional<QColor> barrierColor;
    bool barrierDismissible = false;
    int transitionMs = 300;
    int reverseTransitionMs = 300;
    // Applies the animation value t to the shown page; absent: shown without animation.
    std::function<void(QWidget* page, qreal t)> transitionsBuilder;

    QWidget* build(QWidget* parent = nullptr) const;
};
