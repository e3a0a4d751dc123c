// The round monogram badge a list page puts in its command deck when the assistant has a reading of the
// page: a 32 by 32 paper circle with an accent rim and a softly breathing accent glow (wider while the
// reading is open) inside a 44 by 44 tap target. Tapping it asks the host to toggle its open flag.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>

#include <functional>

class AnimatedValue;
class ElegantDelayedTooltip;
class ShadowCaster;
struct BoxShadow;

struct OrloReadingBadgeParams {
    bool active = false;                 // the reading is open
    std::function<void()> onTap {};        // hosts toggle their open flag
    QString tooltip = QStringLiteral("See what I'm seeing");
};

class OrloReadingBadge : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kTarget = 44;
    static constexpr int kCircle = 32;
    static constexpr int kPadding = 3;
    static constexpr int kPulseMs = 1900;   // one way; a full breath is twice this

    explicit OrloReadingBadge(OrloReadingBadgeParams params, QWidget* parent = nullptr);

    const OrloReadingBadgeParams& params() const { return params_; }
    void setParams(OrloReadingBadgeParams params);

    // The pulse p in 0..1 now: it rises over 1.9 s and falls over 1.9 s, without end.
    qreal pulse() const;
    static qreal pulseAt(qreal loopValue);   // 0..2 of the repeating clock -> 0..1..0
    // The glow for a pulse value and state: the accent at 0.08 + 0.12 p, blur 14, spread 3 / 1.
    static BoxShadow glowFor(qreal pulse, bool active);
    QRectF circleRect() const;
    ElegantDelayedTooltip* tooltipHelper() const { return tooltip_; }

    Q_INVOKABLE void activate();
    QSize sizeHint() const override;

protected:
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshGlow();

    OrloReadingBadgeParams params_;
    AnimatedValue* pulse_;
    ShadowCaster* glow_;
    ElegantDelayedTooltip* tooltip_;
};
