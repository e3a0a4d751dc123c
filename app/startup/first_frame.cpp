#include "startup/first_frame.h"

#include "toolkit/frame_scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

struct FirstFrameState {
    QPointer<QWidget> window;
    bool watching = false;
    bool out = false;
    std::vector<std::function<void()>> waiting;
};

FirstFrameState& firstFrameState()
{
    static FirstFrameState state;
    return state;
}

void firstFrameRelease()
{
    FirstFrameState& state = firstFrameState();
    if (state.out)
        return;
    state.out = true;
    for (auto& work : std::exchange(state.waiting, {}))
        FrameScheduler::afterFrame(nullptr, std::move(work));
}

// Sees the window's first paint. The paint has been flushed once the event loop has taken up what was
// queued during it, so the release goes round the loop twice before the waiting work is queued.
class FirstFrameWatcher : public QObject {
public:
    explicit FirstFrameWatcher(QWidget* window)
        : QObject(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            FrameScheduler::afterFrame(nullptr, [] { FrameScheduler::afterFrame(nullptr, &firstFrameRelease); });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

void FirstFrame::watch(QWidget* window)
{
    FirstFrameState& state = firstFrameState();
    if (!window || state.watching)
        return;
    state.watching = true;
    state.window = window;
    window->installEventFilter(new FirstFrameWatcher(window));
    // A window that goes before it ever paints lets the work go.
    QObject::connect(window, &QObject::destroyed, qApp, [] { firstFrameRelease(); });
}

void FirstFrame::then(std::function<void()> work)
{
    if (!work)
        return;
    FirstFrameState& state = firstFrameState();
    if (!state.watching || state.out) {
        FrameScheduler::afterFrame(nullptr, std::move(work));
        return;
    }
    state.waiting.push_back(std::move(work));
}

bool FirstFrame::isOut()
{
    const FirstFrameState& state = firstFrameState();
    return !state.watching || state.out;
}
