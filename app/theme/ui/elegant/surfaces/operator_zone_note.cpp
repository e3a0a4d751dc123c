#include "theme/ui/elegant/surfaces/operator_zone_note.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_theme.h"
#include "theme/ui/responsive/width_band.h"
#include "toolkit/frame_scheduler.h"
#include "utils/operator_zone.h"

#include <QCoroTask>
#include <QVBoxLayout>

namespace {

QCoro::Task<> zoneNoteEnsureRead()
{
    co_await OperatorZone::instance().ensureRead();
}

} // namespace

OperatorZoneNote::OperatorZoneNote(OperatorZoneNoteParams params, QWidget* parent)
    : QWidget(parent)
    , params_(params)
    , layout_(new QVBoxLayout(this))
{
    layout_->setSpacing(0);
    label_ = new ThemedLabel(QString::fromUtf8(kText), [](const QWidget*) { return AppTheme::caption(); },
        [](const QWidget* context) { return AppTheme::txtTertiary(context); });
    label_->setWordWrap(true);
    holder_ = params_.inBand ? static_cast<QWidget*>(new WidthBand(label_)) : label_;
    layout_->addWidget(holder_);
    connect(&OperatorZone::instance(), &ChangeNotifier::changed, this, &OperatorZoneNote::refresh);
    refresh();
    FrameScheduler::afterFrame(this, [] { zoneNoteEnsureRead(); });
}

void OperatorZoneNote::refresh()
{
    const OperatorZone& zone = OperatorZone::instance();
    showing_ = zone.isLoaded() && !zone.isChosen();
    holder_->setVisible(showing_);
    if (!showing_) {
        layout_->setContentsMargins(0, 0, 0, 0);
    } else if (params_.inBand) {
        layout_->setContentsMargins(WidthBand::pageBlockInsets(this, params_.bottom, OrloSpacing::kLg, params_.top));
    } else {
        layout_->setContentsMargins(0, params_.top, 0, params_.bottom);
    }
    updateGeometry();
}

bool OperatorZoneNote::event(QEvent* event)
{
    // The side insets of a banded note depend on the window's width class.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        refresh();
    return QWidget::event(event);
}
