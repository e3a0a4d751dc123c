#include "widgets/home_v2/widget_digest_sheet.h"

#include "models/home/briefing_card_readers.h"
#include "services/dashboard/activity_report_api.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"
#include "toolkit/error_hooks.h"
#include "widgets/home_v2/period_report_card.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace {

// The sheet sized itself to the body when it opened; once the report's state changed it lays itself out
// again, so it grows or shrinks with the content.
void digestSheetRefit(QWidget* body)
{
    for (QWidget* up = body; up; up = up->parentWidget()) {
        if (up->layout())
            up->layout()->invalidate();
        QCoreApplication::postEvent(up, new QEvent(QEvent::LayoutRequest));
    }
}

} // namespace

WidgetDigestSheetBody::WidgetDigestSheetBody(HomeWidget widget, BriefingTimeWindow window, QColor accent,
                                             QWidget* parent)
    : QWidget(parent)
    , widget_(std::move(widget))
    , window_(window)
{
    setObjectName(QStringLiteral("widgetDigestSheetBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    PeriodReportCardParams params;
    params.window = window_;
    params.accent = accent;
    params.load = load_;
    params.retry = [this] { reload(); };
    params.cardTitle = widget_.title;
    params.subjectName = readSubjectName(widget_).value_or(QString());
    card_ = new PeriodReportCard(std::move(params), this);
    column->addWidget(card_);
    reload();
}

void WidgetDigestSheetBody::reload()
{
    setLoad({ ReportLoadStatus::loading, std::nullopt });
    ErrorHooks::guardDetached(fetch(QPointer<WidgetDigestSheetBody>(this), widget_, window_, ++generation_));
}

void WidgetDigestSheetBody::setLoad(ReportLoad load)
{
    load_ = std::move(load);
    card_->setLoad(load_);
    digestSheetRefit(this);
}

QCoro::Task<> WidgetDigestSheetBody::fetch(QPointer<WidgetDigestSheetBody> self, HomeWidget widget,
                                           BriefingTimeWindow window, quint64 generation)
{
    const ApiResult<PeriodActivityReport> result = co_await fetchModuleActivityReport(std::move(widget), window);
    // Gone with its sheet, or a newer load has started meanwhile.
    if (!self || self->generation_ != generation)
        co_return;
    self->setLoad(result.ok() ? ReportLoad { ReportLoadStatus::loaded, result.value() }
                              : ReportLoad { ReportLoadStatus::error, std::nullopt });
}

QCoro::Task<> showWidgetDigestSheet(QColor accent, QWidget* context, HomeWidget widget, BriefingTimeWindow window)
{
    auto* body = new WidgetDigestSheetBody(std::move(widget), window, accent);
    ElegantSheetOptions options;
    options.scrollable = true;
    co_await showElegantSheet(body, context, label(window), std::move(options));
}
