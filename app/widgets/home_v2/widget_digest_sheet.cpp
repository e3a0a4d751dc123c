#include "widgets/home_v2/widget_digest_sheet.h"

#include "models/home_widget.h"

QCoro::Task<> showWidgetDigestSheet(QColor, QWidget*, HomeWidget, BriefingTimeWindow)
{
    co_return;
}
