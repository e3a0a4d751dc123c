// What the card galleries share: a plain page in the theme's background, JSON written with single quotes,
// and one card saved in both themes. Header-only.
#pragma once

#include "event_helpers.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace card_gallery {

// A plain page that holds one card.
class Page : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
    }
};

// The object of `text`, written with single quotes for readability.
inline QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

struct Shot {
    QString name;
    int height;
    std::function<QWidget*()> make;
};

// Saves the card `shot` makes on a page 560 wide, once per theme ("<name>_light", "<name>_dark").
inline void saveInBothThemes(const Shot& shot)
{
    for (const bool dark : { false, true }) {
        ActiveTheme::instance().setDark(dark, false);
        Page page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(shot.make());
        column->addStretch(1);
        QVERIFY(testing_kit::showAt(&page, QSize(560, shot.height)));
        testing_kit::drainEvents();
        testing_kit::settleAnimations();
        testing_kit::saveShot(&page, shot.name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
    }
}

} // namespace card_gallery
