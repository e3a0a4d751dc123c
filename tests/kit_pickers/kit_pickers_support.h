// Helpers of the picker tests: collecting the result of an opener that is not awaited, and reaching the
// open dialogs.
#pragma once

#include "task_outcome.h"

#include "theme/ui/elegant/pickers/list_picker.h"
#include "toolkit/widgets/overlay_host.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <stdexcept>

template <typename T>
using KitPickersOutcome = TaskOutcome<T>;

template <typename T>
std::shared_ptr<KitPickersOutcome<T>> kitPickersStart(QCoro::Task<T> task)
{
    return startTaskOutcome(std::move(task));
}

inline QWidget* kitPickersTop(QWidget* window) { return OverlayHost::of(window)->topContent(); }

inline ElegantListPicker* kitPickersList(QWidget* window) { return qobject_cast<ElegantListPicker*>(kitPickersTop(window)); }

inline QStringList kitPickersRowTitles(ElegantListPicker* picker)
{
    QStringList titles;
    for (ElegantPickerRow* row : picker->rows())
        titles.append(row->title());
    return titles;
}

// The titles of the rows that carry the check mark.
inline QStringList kitPickersMarked(ElegantListPicker* picker)
{
    QStringList titles;
    for (ElegantPickerRow* row : picker->rows()) {
        if (row->isCurrent())
            titles.append(row->title());
    }
    return titles;
}
