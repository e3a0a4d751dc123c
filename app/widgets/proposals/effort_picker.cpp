#include "widgets/proposals/effort_picker.h"

#include "theme/ui/elegant/fields/elegant_radio_row.h"

#include <QButtonGroup>
#include <QVBoxLayout>

EffortPicker::EffortPicker(QList<EffortOption> options, std::optional<QString> selectedId, std::function<void(const QString& id)> onChanged,
                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("effortPicker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Arrow keys move along the rows.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (const EffortOption& option : options) {
        ElegantRadioRowParams params;
        params.label = option.label;
        params.selected = selectedId && *selectedId == option.id;
        const QString cost = option.costLine.trimmed();
        if (!cost.isEmpty())
            params.description = cost;
        const QString id = option.id;
        params.onTap = [onChanged, id] {
            if (onChanged)
                onChanged(id);
        };
        auto* row = new ElegantRadioRow(params);
        row->setObjectName(QStringLiteral("effortRow_") + id);
        group->addButton(row);
        layout->addWidget(row);
        rows_.append(row);
    }
}

std::optional<QString> EffortPicker::defaultEffort(const std::optional<QString>& current, const QList<EffortOption>& options)
{
    if (options.isEmpty())
        return std::nullopt;
    const auto has = [&options](const QString& id) {
        return std::any_of(options.begin(), options.end(), [&id](const EffortOption& option) { return option.id == id; });
    };
    if (current && has(*current))
        return current;
    if (has(QStringLiteral("medium")))
        return QStringLiteral("medium");
    return options.first().id;
}
