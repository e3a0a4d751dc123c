#include "toolkit/frame_scheduler.h"

#include "toolkit/log_categories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <exception>

void FrameScheduler::afterFrame(QObject* context, std::function<void()> callback)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !callback)
        return;
    // Posted to the application object so that it runs on the UI thread; the guard skips it when the
    // context died in between.
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QMetaObject::invokeMethod(
        app,
        [guard, hasContext, callback = std::move(callback)] {
            if (hasContext && !guard)
                return;
            try {
                callback();
            } catch (const std::exception& error) {
                qCCritical(lcToolkit) << "afterFrame callback threw:" << error.what();
            } catch (...) {
                qCCritical(lcToolkit) << "afterFrame callback threw an unknown exception";
            }
        },
        Qt::QueuedConnection);
}

int& FrameScheduler::buildDepth()
{
    static int depth = 0;
    return depth;
}
