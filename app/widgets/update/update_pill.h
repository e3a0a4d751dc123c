// The left rail's update pill: shown while an update is available, a tinted square with the version icon
// and a dot (red for a required update). A click downloads the update; the progress card follows it.
#pragma once

#include "view_models/update/update_notice_state.h"

#include <QWidget>

class UpdatePill : public QWidget {
    Q_OBJECT
public:
    explicit UpdatePill(QWidget* parent = nullptr);

    static constexpr int kSide = 40;

    const UpdatePillState& state() const { return state_; }
    bool isHovered() const { return hovered_; }
    // The dot's colour, from the tokens.
    QColor dotColor() const;
    // The square's tint: stronger while the pointer is over it.
    QColor fillColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();

    UpdatePillState state_;
    bool hovered_ = false;
};
