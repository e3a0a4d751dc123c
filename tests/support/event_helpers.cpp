#include "event_helpers.h"

#include "services/http/api_http_client.h"
#include "services/http/http_client.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace testing_kit {

namespace {

// Counts every event that reaches any object while installed on the application.
class EventCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent*) override
    {
        ++count;
        return false;
    }
};

} // namespace

bool drainEvents(int boundMs)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return true;
    EventCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    const auto done = [&counter](bool idle) {
        QCoreApplication::instance()->removeEventFilter(&counter);
        return idle;
    };
    QDeadlineTimer deadline(boundMs);
    // Two quiet passes in a row: a pass that handled nothing may still have let a socket or a timer
    // become ready for the next one.
    int quietPasses = 0;
    while (quietPasses < 2) {
        if (deadline.hasExpired())
            return done(false);
        const int before = counter.count;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool handled = dispatcher->processEvents(QEventLoop::AllEvents) || counter.count != before;
        quietPasses = handled ? 0 : quietPasses + 1;
    }
    return done(true);
}

AnswerWatch::AnswerWatch(QString path)
    : path_(std::move(path))
{
    connection_ = QObject::connect(ApiHttpClient::http().network(), &QNetworkAccessManager::finished,
                                   [this](QNetworkReply* reply) {
                                       if (reply->url().path().endsWith(path_))
                                           ++count_;
                                   });
}

AnswerWatch::~AnswerWatch()
{
    QObject::disconnect(connection_);
}

bool AnswerWatch::wait(int count, int boundMs)
{
    if (count_ < count) {
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto check = QObject::connect(ApiHttpClient::http().network(), &QNetworkAccessManager::finished, &loop,
                                            [this, count, &loop] {
                                                if (count_ >= count)
                                                    loop.quit();
                                            }, Qt::QueuedConnection);
        bound.start(boundMs);
        loop.exec();
        QObject::disconnect(check);
    }
    return count_ >= count && drainEvents();
}

FakeMotion::FakeMotion()
    : driver_(&clock_)
{
}

FakeMotion::~FakeMotion() = default;

void FakeMotion::advance(qint64 ms)
{
    drainEvents();
    // In frames, with a drain after each, so that an animation started by another's end (or by a
    // zero-time call) still gets the rest of the time.
    for (qint64 moved = 0; moved < ms;) {
        const qint64 step = std::min<qint64>(ClockAnimationDriver::kFrameMs, ms - moved);
        clock_.advance(step);
        moved += step;
        // Bounded short: a view that keeps asking for work (a playing video, a spinner on a real
        // timer) must not stretch each frame to the full bound.
        drainEvents(kFrameDrainMs);
    }
}

void settleAnimations()
{
    FakeMotion motion;
    motion.settle();
}

} // namespace testing_kit
