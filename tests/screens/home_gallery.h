// What the home galleries share: a page in the card colour, a padded column with small captions, and one
// page saved under a theme-suffixed name. Header-only.
#pragma once

#include "widget_helpers.h"

#include "models/home/widget_visual.h"
#include "theme/app_theme.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>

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

// A status-strip row in `state` ("up", "down", "slow"; "unknown" has no uptime); `pattern` has one letter a
// day ('d' down, 's' slow, 'u' up, anything else no reading).
inline HomeWidgetStatusStripRow statusRow(const QString& label, const QString& kind, const QString& state, const QString& pattern,
    std::optional<QString> project = std::nullopt, std::optional<QString> projectLabel = std::nullopt)
{
    HomeWidgetStatusStripRow row;
    row.id = label;
    row.label = label;
    row.kind = kind;
    row.state = state;
    row.stateLabel = state == QLatin1String("up") ? QStringLiteral("Running") : state == QLatin1String("down") ? QStringLiteral("Down")
        : state == QLatin1String("slow")                                       ? QStringLiteral("Slow")
                                                                               : QStringLiteral("No reading");
    row.projectId = project;
    row.projectLabel = projectLabel;
    row.uptimePct = state == QLatin1String("unknown") ? std::optional<double>() : std::optional<double>(state == QLatin1String("up") ? 99.9 : 96.4);
    row.historyDays = int(pattern.size());
    for (QChar c : pattern) {
        HomeWidgetStatusDay day;
        day.s = c == QLatin1Char('d') ? QStringLiteral("down") : c == QLatin1Char('s') ? QStringLiteral("slow")
            : c == QLatin1Char('u')                                                   ? QStringLiteral("up")
                                                                                      : QStringLiteral("none");
        row.days.append(day);
    }
    return row;
}

} // namespace home_gallery
