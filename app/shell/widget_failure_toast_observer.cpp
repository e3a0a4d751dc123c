#include "shell/widget_failure_toast_observer.h"

#include "services/shell/widget_failure_bus.h"
#include "theme/toast.h"
#include "toolkit/frame_scheduler.h"

#include <QPointer>

WidgetFailureToastObserver::WidgetFailureToastObserver(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("widgetFailureToastObserver"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
}

WidgetFailureToastObserver::~WidgetFailureToastObserver()
{
    if (subscription_)
        WidgetFailureBus::instance().cancel(subscription_);
}

void WidgetFailureToastObserver::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (subscription_)
        return;
    subscription_ = WidgetFailureBus::instance().listen(this, [this](const WidgetFailure& failure) {
        // After the current frame, and only while the observer is still there.
        FrameScheduler::afterFrame(this, [this, failure] {
            ToastOptions options;
            options.message = failure.message;
            options.variant = ToastVariant::warning;
            options.durationMs = kToastDurationMs;
            showToast(this, failure.displayName() + QStringLiteral(" could not load"), options);
        });
    });
}
