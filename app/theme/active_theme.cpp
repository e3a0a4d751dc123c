#include "theme/active_theme.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QFont>
#include <QVariantAnimation>
#include <QWidget>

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

void ActiveTheme::install() { applyCurrent(true); }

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
