#include "widgets/add_widget_entry_point.h"

QSize addWidgetPanelSize(QSize window)
{
    return window;
}

AddWidgetEntryPoint::AddWidgetEntryPoint(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), onDone_(std::move(onDone))
{
}

QCoro::Task<> showAddWidgetChatModal(QWidget*, std::function<void()>)
{
    co_return;
}
