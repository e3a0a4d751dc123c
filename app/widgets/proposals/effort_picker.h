// The effort levels of a poster or a deck as radio rows (title the label, description the trimmed cost
// line when not blank), the selected id marked. A tap on any row, the selected one too, reports that
// option's id; the picker stores nothing.
//
// `defaultEffort(current, options)`: none without options; `current` when an option has that id; else
// "medium" when offered; else the first option's id.
//
// Tests: tests/proposals/effort_picker_test.cpp.
#pragma once

#include "widgets/proposals/effort_option.h"

#include <QWidget>

#include <functional>
#include <optional>

class ElegantRadioRow;

class EffortPicker : public QWidget {
    Q_OBJECT
public:
    EffortPicker(QList<EffortOption> options, std::optional<QString> selectedId, std::function<void(const QString& id)> onChanged,
                 QWidget* parent = nullptr);

    static std::optional<QString> defaultEffort(const std::optional<QString>& current, const QList<EffortOption>& options);

    QList<ElegantRadioRow*> rows() const { return rows_; }

private:
    QList<ElegantRadioRow*> rows_;
};
