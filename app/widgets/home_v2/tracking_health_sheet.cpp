#include "widgets/home_v2/tracking_health_sheet.h"

TrackingHealthSheet::TrackingHealthSheet(TrackingHealthRequest request, QWidget* parent)
    : QWidget(parent), request_(std::move(request))
{
}

TrackingHealthSheet::~TrackingHealthSheet() = default;

bool TrackingHealthSheet::isBroken() const
{
    return request_.severity == QLatin1String("broken");
}

QString TrackingHealthSheet::headline() const
{
    return {};
}

void TrackingHealthSheet::acknowledge() { }

QCoro::Task<> TrackingHealthSheet::pause()
{
    co_return;
}

QCoro::Task<> TrackingHealthSheet::reportBroken()
{
    co_return;
}

void TrackingHealthSheet::refresh() { }

QCoro::Task<std::optional<TrackingHealthDecision>> showTrackingHealthSheet(QWidget*, TrackingHealthRequest)
{
    co_return std::nullopt;
}
