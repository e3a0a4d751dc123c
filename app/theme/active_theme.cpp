#include "theme/active_theme.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/page_transitions.h"
#include "toolkit/toolkit_style.h"

#include <QApplication>
#include <QFont>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// The design system's modal looks: dialogs and sheets dim the page with black at 54 %, dialogs keep 24 px
// from the window's edges, sheets are at most 640 wide, popups open 4 px from their anchor.
OverlayStyle activeThemeOverlayStyle()
{
    OverlayStyle style;
    style.barrierColor = ColorMath::withAlpha(OrloTokens::color(OrloColor::shadowInk, false), 0.54);
    style.dialogMargin = OrloSpacing::kXxl;
    style.sheetMaxWidth = 640;
    style.popupGap = OrloSpacing::kXs;
    return style;
}

// Route table transitions as PageTransitions gives them for the platform of the theme in force.
PageMotionCurves activeThemePageMotion(PageTransition kind)
{
    const PageTransitionMotion motion = PageTransitions::motion(kind, ActiveTheme::instance().current().platform);
    PageMotionCurves curves;
    curves.forwardMs = motion.forwardMs;
    curves.reverseMs = motion.reverseMs;
    // Only a motion that fades carries an opacity (a page with one is drawn through an opacity effect).
    if (motion.opacityAt(0) < 1)
        curves.opacityAt = [motion](qreal t) { return motion.opacityAt(t); };
    if (!motion.offsetAt(0).isNull())
        curves.offsetAt = [motion](qreal t) { return motion.offsetAt(t); };
    return curves;
}

} // namespace

ActiveTheme& ActiveTheme::instance()
{
    static ActiveTheme* theme = new ActiveTheme;
    return *theme;
}

ActiveTheme::ActiveTheme()
    : from_(AppTheme::lightTheme())
    , target_(from_)
    , current_(from_)
    , animation_(new QVariantAnimation(this))
{
    animation_->setDuration(kTransitionMs);
    animation_->setEasingCurve(QEasingCurve::Linear);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        const bool crossed = current_.isDark() != (t < 0.5 ? from_ : target_).isDark();
        current_ = t >= 1.0 ? target_ : from_.lerp(target_, t);
        applyCurrent(crossed);
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        current_ = target_;
        applyCurrent(true);
    });
}

bool ActiveTheme::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

void ActiveTheme::setTheme(const ThemeRecord& theme, bool animate)
{
    animation_->stop();
    from_ = current_;
    target_ = theme;
    if (!animate) {
        current_ = target_;
        applyCurrent(true);
        return;
    }
    animation_->start();
}

void ActiveTheme::setDark(bool dark, bool animate)
{
    setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(), animate);
}

void ActiveTheme::install()
{
    ToolkitStyle::setOverlay(activeThemeOverlayStyle());
    ToolkitStyle::setPageMotion(activeThemePageMotion);
    applyCurrent(true);
}

void ActiveTheme::applyCurrent(bool paletteToo)
{
    if (paletteToo && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setPalette(current_.palette());
        AppFonts::ensureLoaded();
        QFont font = QApplication::font();
        if (font.family() != current_.fontFamily) {
            font.setFamily(current_.fontFamily);
            QApplication::setFont(font);
        }
    }
    // Kit controls paint from tokens in paintEvent: a repaint re-resolves every token they show.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->isVisible())
                widget->update();
        }
    }
    notifyListeners();
}
