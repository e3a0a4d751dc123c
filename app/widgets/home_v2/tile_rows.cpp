#include "widgets/home_v2/tile_rows.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/widget_tile_choices.h"

#include <QVBoxLayout>

namespace {

using OpenRoute = std::function<void(const QString& route)>;

QLabel* tileRowLine(const QString& text, QWidget* parent)
{
    auto* label = new ThemedLabel(
        text, [](const QWidget*) { return AppTheme::plainText(16, 400, 1.55).withLetterSpacing(0.2); },
        [](const QWidget* context) { return AppTheme::txtBody(context); }, parent);
    label->setWordWrap(true);
    return label;
}

ElegantRowActionParams chipParams(const QString& label, const QString& route, const OpenRoute& onOpenRoute)
{
    ElegantRowActionParams params;
    params.label = label;
    if (onOpenRoute)
        params.onPressed = [onOpenRoute, route] { onOpenRoute(route); };
    return params;
}

QWidget* tileChipWrap(QWidget* parent, ElegantWrapLayout** layout)
{
    auto* wrap = new QWidget(parent);
    auto* flow = new ElegantWrapLayout(wrap, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setEndAlignedLines(true);
    *layout = flow;
    return wrap;
}

} // namespace

TileUnhandledRow::TileUnhandledRow(WidgetUnhandledRow row, std::function<void(const QString& route)> onOpenRoute,
                                   QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(12);
    column->addWidget(tileRowLine(row.line, this));
    ElegantWrapLayout* flow = nullptr;
    QWidget* wrap = tileChipWrap(this, &flow);
    for (const WidgetLink& item : row.items) {
        auto* chip = ElegantRowAction::quiet(chipParams(item.label, item.route, onOpenRoute), wrap);
        flow->addWidget(chip);
        chips_.append(chip);
    }
    auto* setup = ElegantRowAction::primary(chipParams(row.setupLabel, row.setupRoute, onOpenRoute), wrap);
    flow->addWidget(setup);
    chips_.append(setup);
    column->addWidget(wrap);
}

TileCoveredRow::TileCoveredRow(WidgetCoveredRow row, std::function<void(const QString& route)> onOpenRoute,
                               QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(12);
    column->addWidget(tileRowLine(row.line, this));
    if (row.covers.isEmpty() && row.items.isEmpty())
        return;
    ElegantWrapLayout* flow = nullptr;
    QWidget* wrap = tileChipWrap(this, &flow);
    for (const WidgetLink& rule : row.covers) {
        auto* chip = ElegantRowAction::quiet(chipParams(widgetCoveredRuleLabel(rule.label), rule.route, onOpenRoute), wrap);
        flow->addWidget(chip);
        chips_.append(chip);
    }
    for (const WidgetLink& item : row.items) {
        auto* chip = ElegantRowAction::quiet(chipParams(item.label, item.route, onOpenRoute), wrap);
        flow->addWidget(chip);
        chips_.append(chip);
    }
    column->addWidget(wrap);
}
