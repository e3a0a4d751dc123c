#include "toolkit/fake_clock.h"

#include <QObject>
#include <QPointer>

#include <algorithm>

struct FakeClockEntry {
    qint64 due = 0;
    qint64 intervalMs = 0;
    quint64 sequence = 0;
    bool hasContext = false;
    QPointer<QObject> context;
    std::function<void()> callback;
    bool active = true;

    bool alive() const { return active && (!hasContext || context); }
};

namespace {

class FakeClockTimerControl : public ClockTimer::Control {
public:
    explicit FakeClockTimerControl(std::shared_ptr<FakeClockEntry> entry)
        : entry_(std::move(entry))
    {
    }
    void cancel() override
    {
        entry_->active = false;
        entry_->callback = {};
    }
    bool isActive() const override { return entry_->alive(); }

private:
    std::shared_ptr<FakeClockEntry> entry_;
};

} // namespace

FakeClock::FakeClock(const QDateTime& start)
    : wallBase_(start.isValid() ? start.toUTC() : QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC))
{
}

FakeClock::~FakeClock()
{
    for (const auto& entry : entries_) {
        entry->active = false;
        entry->callback = {};
    }
}

QDateTime FakeClock::now() const { return wallBase_.addMSecs(elapsed_ - wallBaseElapsed_); }

qint64 FakeClock::elapsedMs() const { return elapsed_; }

void FakeClock::setNow(const QDateTime& now)
{
    wallBase_ = now.toUTC();
    wallBaseElapsed_ = elapsed_;
}

int FakeClock::pendingTimerCount() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->alive(); }));
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = elapsed_ + std::max<qint64>(ms, 0);
    for (;;) {
        dropFinished();
        std::shared_ptr<FakeClockEntry> next;
        for (const auto& entry : entries_) {
            if (entry->due > target)
                continue;
            if (!next || entry->due < next->due || (entry->due == next->due && entry->sequence < next->sequence))
                next = entry;
        }
        if (!next)
            break;
        elapsed_ = std::max(elapsed_, next->due);
        const std::function<void()> callback = next->callback;
        if (next->intervalMs > 0) {
            next->due += next->intervalMs;
            next->sequence = nextSequence_++;
        } else {
            next->active = false;
            next->callback = {};
        }
        ClockTimer::Control::run(callback);
    }
    elapsed_ = std::max(elapsed_, target);
}

std::shared_ptr<ClockTimer::Control> FakeClock::schedule(qint64 delayMs, qint64 intervalMs, QObject* context,
                                                         std::function<void()> callback)
{
    auto entry = std::make_shared<FakeClockEntry>();
    entry->due = elapsed_ + delayMs;
    entry->intervalMs = intervalMs;
    entry->sequence = nextSequence_++;
    entry->hasContext = context != nullptr;
    entry->context = context;
    entry->callback = std::move(callback);
    entries_.push_back(entry);
    return std::make_shared<FakeClockTimerControl>(entry);
}

void FakeClock::dropFinished()
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->alive(); }),
                   entries_.end());
}
