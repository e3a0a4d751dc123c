// The notice above a newly started chat that the assistant can be wrong. It grows in from its bottom
// edge and fades in (320 ms), and 30 s after it was first shown it shrinks and fades away for good; while
// hidden it takes no space. It has no close control and does not react to the pointer.
//
// The chat body passes `noticeVisible` true for a chat opened without a conversation id and keeps it for
// the life of that view. A banner made visible starts fully shown. Turning the notice off before the
// 30 s hides it and cancels the timer; turning it on again shows it and starts a fresh 30 s. Once the
// timer has hidden it, it stays hidden whatever the input becomes.
//
// Timers run on a `Clock` (tests pass a FakeClock; the animation follows `FakeMotion`).
// Shots: `chat_warning_banner_{light,dark}`.
#pragma once

#include "toolkit/clock.h"

#include <QString>
#include <QWidget>

class AnimatedValue;
class QTextLayout;

class ChatWarningBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 320;
    static constexpr qint64 kAutoHideMs = 30'000;
    static constexpr qreal kRadius = 14;

    explicit ChatWarningBanner(bool noticeVisible, QWidget* parent = nullptr, Clock* clock = nullptr);

    // The brand's name and " AI may make mistakes. Please double-check its output."
    static QString noticeText();

    bool noticeVisible() const { return visibleInput_; }
    // New input from the owner (see above).
    void setNoticeVisible(bool visible);

    bool isDismissed() const { return dismissed_; }
    bool isTimerRunning() const { return timer_.isActive(); }
    // The controller, 0 hidden .. 1 shown, and the same through the current curve.
    qreal progress() const;
    qreal curvedProgress() const;
    // The banner's full height at `width` (what it takes when shown).
    int fullHeightForWidth(int width) const;
    // The notice box inside the banner, at full height.
    QRectF boxRect(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void armTimer();
    void runForward();
    void runBackward();
    void progressChanged();
    qreal textWidth(int width) const;
    void layOutText(QTextLayout& layout, qreal width) const;

    Clock* clock_;
    bool visibleInput_;
    bool dismissed_ = false;
    bool showing_;
    bool armedOnce_ = false;
    ClockTimer timer_;
    AnimatedValue* controller_;
};
