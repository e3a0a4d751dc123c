// The veil over a home card while its host refreshes it: the card's body at 45 % opacity, taking no
// input (neither pointer nor keyboard), under a box in the secondary text colour whose opacity breathes
// between 0.04 and 0.12 (ease in and out, 900 ms each way) for as long as the overlay lives.
//
// The host wraps the card's body in it while the card is refreshing and takes the body back with
// `takeChild()` when the refresh ends. The breathing runs on the given clock.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class Clock;
class ClockTimer;

class RefreshingOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHalfCycleMs = 900;
    static constexpr qreal kChildOpacity = 0.45;
    static constexpr qreal kVeilLow = 0.04;
    static constexpr qreal kVeilHigh = 0.12;

    // `radius`: the card's corner radius (24 in the deck presentation, 8 elsewhere).
    RefreshingOverlay(QWidget* child, qreal radius, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~RefreshingOverlay() override;

    QWidget* child() const { return child_; }
    // Gives the body back, enabled and opaque again; the overlay then shows nothing.
    QWidget* takeChild();
    qreal radius() const { return radius_; }

    // The veil's opacity now, and `elapsedMs` after the overlay started.
    qreal veilOpacity() const;
    static qreal veilOpacityAt(qint64 elapsedMs);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Veil;

    QPointer<QWidget> child_;
    qreal radius_;
    Clock* clock_;
    qint64 startedMs_ = 0;
    Veil* veil_ = nullptr;
    std::unique_ptr<ClockTimer> ticker_;
};
