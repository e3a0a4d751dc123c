// The hover tooltip of the kit's figures: once the pointer has rested on the host for the delay, a small
// bubble with the text appears under the pointer; leaving, pressing or hiding the host takes it away.
// A blank text shows nothing.
#pragma once

#include "toolkit/clock.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

class FigureTooltip : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDelayMs = 500;

    FigureTooltip(QWidget* host, int delayMs = kDefaultDelayMs);
    ~FigureTooltip() override;

    void setText(const QString& text);
    QString text() const { return text_; }
    // True when a hover would show something (the text, trimmed, is not empty).
    bool isActive() const { return !text_.trimmed().isEmpty(); }
    int delayMs() const { return delayMs_; }
    // A further test made when the pointer comes in (e.g. "only on a wide window"); none: always.
    void setCondition(std::function<bool()> condition) { condition_ = std::move(condition); }
    // True when a hover now would show the bubble.
    bool wouldShow() const { return isActive() && (!condition_ || condition_()); }
    bool isShown() const;
    // The bubble while shown (nullptr otherwise).
    QWidget* bubble() const;

    // The clock every figure tooltip waits on (nullptr: the system clock); tests pass a FakeClock.
    static void setClock(Clock* clock);
    static Clock& clock();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arm(const QPoint& globalPos);
    void show();
    void hide();

    QWidget* host_;
    int delayMs_;
    QString text_;
    std::function<bool()> condition_;
    QPoint anchor_;
    ClockTimer timer_;
    QPointer<QWidget> bubble_;
};
