#include "theme/page_transitions.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QEasingCurve pageLegacyStandardCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

bool pageSelectionExcluded(const QWidget* widget, const QWidget* root)
{
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        if (w->property("selectionExcluded").toBool())
            return true;
    }
    return false;
}

} // namespace

SelectionArea::SelectionArea(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_)
        layout->addWidget(child_);
    makeSelectable(this);
}

void SelectionArea::makeSelectable(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (pageSelectionExcluded(label, root))
            continue;
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
        label->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
}

bool SelectionArea::event(QEvent* event)
{
    // Labels added later (lists filling in) become selectable at the next layout pass or show.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        makeSelectable(this);
    return QWidget::event(event);
}

qreal PageTransitionMotion::opacityAt(qreal t) const
{
    if (!animated)
        return 1;
    switch (kind) {
    case PageTransition::Fade:
        return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
    case PageTransition::PlatformAware:
        switch (platform) {
        case TargetPlatform::android:
        case TargetPlatform::fuchsia:
            return std::clamp(t / 0.3, 0.0, 1.0);
        case TargetPlatform::iOS:
            return 1;
        case TargetPlatform::linux:
        case TargetPlatform::macOS:
        case TargetPlatform::windows:
            return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
        }
        return 1;
    case PageTransition::SlideFromLeft:
    case PageTransition::SlideFromRight:
        return 1;
    }
    return 1;
}

QPointF PageTransitionMotion::offsetAt(qreal t) const
{
    if (!animated)
        return QPointF(0, 0);
    const qreal eased = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
    switch (kind) {
    case PageTransition::SlideFromLeft:
        return QPointF(-(1 - eased), 0);
    case PageTransition::SlideFromRight:
        return QPointF(1 - eased, 0);
    case PageTransition::PlatformAware:
        if (platform == TargetPlatform::android || platform == TargetPlatform::fuchsia)
            return QPointF(1 - pageLegacyStandardCurve().valueForProgress(t), 0);
        if (platform == TargetPlatform::iOS)
            return QPointF(1 - eased, 0);
        return QPointF(0, 0);
    case PageTransition::Fade:
        return QPointF(0, 0);
    }
    return QPointF(0, 0);
}

QWidget* TransitionPage::build(QWidget* parent) const
{
    return PageTransitions::selectable(child ? child() : nullptr, parent);
}

QWidget* PageTransitions::selectable(QWidget* child, QWidget* parent) { return new SelectionArea(child, parent); }

PageTransitionMotion PageTransitions::motion(PageTransition kind, TargetPlatform platform)
{
    PageTransitionMotion m;
    m.kind = kind;
    m.platform = platform;
    m.forwardMs = kind == PageTransition::Fade ? 250 : 300;
    m.reverseMs = 300;
    return m;
}

TransitionPage PageTransitions::platformAware(const QString& key, PageContentBuilder child, TargetPlatform platform)
{
    return TransitionPage { key, std::move(child), motion(PageTransition::PlatformAware, platform) };
}

TransitionPage PageTransitions::fade(const QString& key, PageContentBuilder child)
{
    return TransitionPage { key, std::move(child), motion(PageTransition::Fade) };
}

TransitionPage PageTransitions::slideFromLeft(const QString& key, PageContentBuilder child)
{
    return TransitionPage { key, std::move(child), motion(PageTransition::SlideFromLeft) };
}

TransitionPage PageTransitions::slideFromRight(const QString& key, PageContentBuilder child)
{
    return TransitionPage { key, std::move(child), motion(PageTransition::SlideFromRight) };
}

PageTransitionMotion SelectablePageRoute::transition() const
{
    // The root view gives stock page routes the horizontal slide of the iOS style on the desktop too.
    return PageTransitions::motion(PageTransition::PlatformAware, TargetPlatform::iOS);
}

QWidget* SelectablePageRoute::build(QWidget* parent) const
{
    return PageTransitions::selectable(builder ? builder() : nullptr, parent);
}

QWidget* SelectableOverlayRoute::build(QWidget* parent) const
{
    return PageTransitions::selectable(builder ? builder() : nullptr, parent);
}
