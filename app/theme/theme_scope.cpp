#include "theme/theme_scope.h"


ThemeScope::ThemeScope(ThemeRecord theme, QWidget* parent)
    : QWidget(parent)
    , theme_(std::move(theme))
{
    setPalette(theme_.palette());
}

void ThemeScope::setTheme(ThemeRecord theme)
{
    theme_ = std::move(theme);
    setPalette(theme_.palette());
    update();
    for (QWidget* child : findChildren<QWidget*>())
        child->update();
}
