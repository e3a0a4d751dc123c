// What the home galleries share: a page in the card colour, a padded column with small captions, and one
// page saved under a theme-suffixed name. Header-only.
#pragma once

#include "widget_helpers.h"

#include "theme/app_theme.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace home_gallery {

// A page filled with the card background.
class Ground : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bgCard(this));
    }
};

// A column on `page` with even `margin` all round and `spacing` between its items.
inline QVBoxLayout* column(QWidget* page, int margin, int spacing)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    return column;
}

// A small tertiary caption above a shot's section.
inline QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(label));
    label->setPalette(palette);
    label->setFont(AppTheme::plainText(11, 600).font());
    return label;
}

// Shows `page` at `size` and saves it as "<name>_light" or "<name>_dark".
inline void save(QWidget* page, QSize size, const QString& name, bool dark)
{
    QVERIFY(testing_kit::showAt(page, size));
    testing_kit::saveShot(page, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
}

} // namespace home_gallery
