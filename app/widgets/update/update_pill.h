// The left rail's update pill: shown while an update is available, a tinted square with the version icon
// and a dot (red for a required update). A click, Space or Enter downloads the update; the progress card
// follows it.
#pragma once

#include "theme/pressable_widget.h"
#include "view_models/update/update_notice_state.h"

class UpdatePill : public PressableWidget {
    Q_OBJECT
public:
    explicit UpdatePill(QWidget* parent = nullptr);

    static constexpr int kSide = 40;

    const UpdatePillState& state() const { return state_; }
    // The dot's colour, from the tokens.
    QColor dotColor() const;
    // The square's tint: stronger while the pointer is over it.
    QColor fillColor() const;

    QSize sizeHint() const override;

protected:
    void trigger() override;
    qreal focusRingRadius() const override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();

    UpdatePillState state_;
};
