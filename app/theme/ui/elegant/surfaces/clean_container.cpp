#include "theme/ui/elegant/surfaces/clean_container.h"

#include "theme/app_theme.h"
#include "theme/shadow_caster.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

CleanContainer::CleanContainer(CleanContainerParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , layout_(new QVBoxLayout(this))
{
    layout_->setSpacing(0);
    refresh();
}

void CleanContainer::setParams(CleanContainerParams params)
{
    params_ = std::move(params);
    refresh();
}

void CleanContainer::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    delete child_;
    child_ = child;
    if (child_)
        layout_->addWidget(child_);
}

void CleanContainer::refresh()
{
    layout_->setContentsMargins(params_.padding.value_or(QMargins()));
    if (params_.width)
        setFixedWidth(*params_.width);
    if (!shadow_ && parentWidget())
        shadow_ = new ShadowCaster(this);
    if (shadow_)
        shadow_->setShadows(AppTheme::shadowThemed(this), params_.radius);
    update();
}

void CleanContainer::paintEvent(QPaintEvent*)
{
    CleanCardOptions options;
    options.backgroundColor = params_.backgroundColor;
    options.borderColor = params_.borderColor;
    options.borderRadius = params_.radius;
    options.borderWidth = params_.borderWidth;
    BoxDecoration decoration = AppTheme::cleanCardDecorationThemed(this, options);
    decoration.shadows.clear(); // drawn outside the box by the shadow caster
    QPainter painter(this);
    BoxPainter::paint(painter, QRectF(rect()), decoration);
    if (shadow_)
        shadow_->setShadows(AppTheme::shadowThemed(this), params_.radius); // follows the theme in force
}

bool CleanContainer::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        refresh();
    return handled;
}
